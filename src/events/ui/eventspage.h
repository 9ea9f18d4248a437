#pragma once
// The "События" page: the events table with its tool bar (logging, automatic
// scrolling, save, clear) and the key-copy menu. It installs itself as the
// exchange's event handler.

#include "appcontext.h"
#include "eventfeed.h"
#include "eventtablemodel.h"

#include <QPointer>
#include <QWidget>

class QMenu;
class QTableView;
class QToolButton;

namespace kesta {

class ComExchange;

class EventsPage : public QWidget
{
    Q_OBJECT
public:
    explicit EventsPage(AppContext &ctx, QWidget *parent = nullptr);
    ~EventsPage() override;

    EventTableModel *model() const { return m_model; }
    EventFeed *feed() const { return m_feed; }

    // Tool bar actions.
    void toggleLogging();    // logging to the events file on/off, after the button's state
    void toggleAutoScroll(); // automatic scrolling on/off
    void saveTable();        // the table into a CSV file
    void clearTable();
    // Key copy menu entry.
    void copyKeyNumber();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onRowsAppended(int first, int last);
    // Widens every column to its content (the rows on screen and the header).
    void fitColumns();

    AppContext &m_ctx;
    QPointer<ComExchange> m_exchange;
    EventTableModel *m_model;
    EventFeed *m_feed;
    QTableView *m_table;
    QToolButton *m_logButton;
    QToolButton *m_scrollButton;
    QToolButton *m_saveButton;
    QToolButton *m_clearButton;
    QMenu *m_keyMenu;
};

} // namespace kesta
