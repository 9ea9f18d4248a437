#pragma once
// The strip of system messages: one line per entry, 13 px high, drawn in the
// line's colour with black text; the selection is not highlighted. A
// double-click or Ctrl+C copies the selected line. A line wider than the
// strip shows whole as its tooltip, and the strip scrolls sideways as far as
// the widest line shown so far.
//
// Lines share one height and are only appended (and dropped from the top),
// so the view lays out nothing: a row's place is its number times the line
// height, and a new line costs the same however long the log is.

#include <QAbstractItemView>

namespace kesta {

class SysLogModel;

class SysEventView : public QAbstractItemView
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

    QRect visualRect(const QModelIndex &index) const override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint &point) const override;

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override;
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex &index) const override;
    void setSelection(const QRect &rect, QItemSelectionModel::SelectionFlags command) override;
    QRegion visualRegionForSelection(const QItemSelection &selection) const override;
    void updateGeometries() override;
    void rowsInserted(const QModelIndex &parent, int start, int end) override;

    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void SysEventDblClick();
    int rows() const;
    int topRow() const;
    // Lines the strip shows whole.
    int visibleRows() const;
    // Scroll ranges and the strip brought up to date once control is back in
    // the event loop, however many lines came meanwhile; toNewest: then
    // scrolled to the newest line.
    void refreshSoon(bool toNewest);
    SysLogModel *m_log = nullptr;
    bool m_refreshPending = false;
    bool m_scrollPending = false;
    int m_widest = 0;
};

} // namespace kesta
