#pragma once
// The debug console's packet trace view: draws the lines of a TraceLog in
// their styles, only those in sight. Lines arriving in a burst are shown with
// one update; after each update the view follows the newest line. Lines can
// be selected with the mouse (Shift extends) and copied as plain text.

#include "tracelog.h"

#include <QAbstractScrollArea>
#include <QElapsedTimer>
#include <QFont>
#include <QFontMetrics>
#include <QRawFont>
#include <QTimer>
#include <array>

class QPainter;

namespace kesta {

class TraceView : public QAbstractScrollArea
{
    Q_OBJECT
public:
    static constexpr int kMaxLines = 20000;
    // How long lines are gathered before the view shows them, and the least
    // time between two updates while lines keep coming.
    static constexpr int kBatchMs = 10;
    static constexpr int kMinUpdateMs = 50;

    explicit TraceView(QWidget *parent = nullptr);

    // One trace line (`trace`'s arguments), shown with the next update.
    void addTrace(const QString &packet, const QString &label, kesta::TraceDir dir);
    // Shows what has arrived now.
    void flush();
    // Empties the view.
    void clearTrace();
    // The trace as plain text, each line followed by "\n".
    QString traceText() const { return m_log.plainText(); }

    const TraceLog &log() const { return m_log; }
    int lineCount() const { return m_log.count(); }
    // Lines added since the view was made (cleared ones included).
    qint64 linesAdded() const { return m_added; }
    // Updates the view has made for arriving lines.
    qint64 updates() const { return m_updates; }
    // Index of the first line in sight.
    int firstVisibleLine() const;
    int visibleLines() const;

    void selectAll();
    // The selected lines as plain text, each followed by "\n".
    QString selectedText() const;
    void copy() const;

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void changeEvent(QEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void contextMenuEvent(QContextMenuEvent *e) override;

private:
    void applyBatch();
    void updateFonts();
    void updateScrollBars();
    // Line number (in the log's numbering) under a point of the viewport.
    qint64 lineNumberAt(int y) const;
    bool hasSelection() const { return m_anchor >= 0; }

    TraceLog m_log{kMaxLines};
    QTimer m_timer;
    QElapsedTimer m_sinceUpdate;
    qint64 m_added = 0;
    qint64 m_updates = 0;
    qint64 m_anchor = -1;
    qint64 m_cursor = -1;
    // Glyphs of the printable ASCII characters in one font, so that trace
    // text (hex digits, labels) is drawn without shaping it first.
    struct AsciiGlyphs
    {
        QRawFont raw;
        std::array<quint32, 128> index{};
        std::array<qreal, 128> advance{};
    };
    // Draws one run at x on the baseline; returns the x after it.
    qreal drawRun(QPainter &p, qreal x, int baseline, const StyledRun &run) const;

    // Plain, bold, underlined, bold and underlined.
    std::array<QFont, 4> m_fonts;
    std::array<AsciiGlyphs, 2> m_glyphs; // plain, bold
    std::array<QFontMetrics, 4> m_metrics{QFontMetrics(QFont()), QFontMetrics(QFont()), QFontMetrics(QFont()),
                                          QFontMetrics(QFont())};
    int m_lineHeight = 1;
    int m_charWidth = 1;
};

} // namespace kesta
