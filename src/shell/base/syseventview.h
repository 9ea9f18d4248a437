#pragma once
// The strip of system messages: one line per entry, 13 px high, drawn in the
// line's colour with black text; the selection is not highlighted. A
// double-click or Ctrl+C copies the selected line. A line wider than the
// strip shows whole as its tooltip, and the strip scrolls sideways as far as
// the widest line shown so far.

#include <QListView>

namespace kesta {

class SysLogModel;

class SysEventView : public QListView
{
    Q_OBJECT
public:
    static constexpr int kLineHeight = 13;

    explicit SysEventView(QWidget *parent = nullptr);
    void setLog(SysLogModel *model);

    // Copies the selected line to the clipboard; false when none is selected.
    bool copySelected();

    // Width of the widest line drawn so far, in pixels.
    int widestLine() const { return m_widest; }
    // A line of this width was drawn.
    void lineShown(int width);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void SysEventDblClick();
    void relayoutForWidest();
    SysLogModel *m_log = nullptr;
    bool m_scrollPending = false;
    int m_widest = 0;
    int m_laidOutWidth = 0; // the widest line when the lines were last laid out
};

} // namespace kesta
