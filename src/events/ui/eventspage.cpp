/*
 * Builds the events page around an EventTableModel that an EventFeed fills: the feed is given the
 * model, the log, the events file path and a name lookup, takes each eventReceived from the
 * exchange and reports the rows it appended. On that report the page fits the columns to the first
 * rows of an empty table and, with automatic scrolling on, selects and shows the last row. The
 * tool bar switches the feed's logging and saves or clears the model, flushing the feed first. A
 * right-click on a key cell opens the menu that copies that row's key number.
 */
#include "eventspage.h"

#include "appsettings.h"
#include "comexchange.h"
#include "devicetreemodel.h"
#include "eventcsv.h"
#include "gridtable.h"
#include "prompt.h"
#include "taglist.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kesta {

namespace {

// The settings' path when there are settings, otherwise events.txt beside the executable.
QString eventsFile(const AppContext &ctx)
{
    if (ctx.settings)
        return ctx.settings->eventsPath();
    return QCoreApplication::applicationDirPath() + QStringLiteral("/events.txt");
}

// The icon comes from the parent's style, so the parent must not be null.
QToolButton *toolButton(QWidget *parent, const QString &name, const QString &hint, QStyle::StandardPixmap icon,
                        bool checkable)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setIcon(parent->style()->standardIcon(icon));
    b->setCheckable(checkable);
    b->setAutoRaise(true);
    return b;
}

} // namespace

EventsPage::EventsPage(AppContext &ctx, QWidget *parent)
    : QWidget(parent)
    , m_ctx(ctx)
    , m_exchange(ctx.exchange)
{
    m_model = new EventTableModel(this);
    // The feed takes the model, so the model is created first.
    m_feed = new EventFeed(m_model, ctx.log, eventsFile(ctx), this);
    if (ctx.tree) {
        // Held as a QPointer so that once the tree is destroyed the lookup returns the serial text
        // unchanged.
        QPointer<DeviceTreeModel> tree(ctx.tree);
        m_feed->setNameLookup([tree](const QString &serialHex) {
            return tree ? tree->nameOrSerialText(serialHex) : serialHex;
        });
    }

    m_logButton = toolButton(this, QStringLiteral("ToolButton12"), tr("вкл./выкл. запись событий в файл"),
                             QStyle::SP_FileIcon, true);
    m_scrollButton = toolButton(this, QStringLiteral("ToolButton8"), tr("вкл./выкл. автопрокрутку событий"),
                                QStyle::SP_ArrowDown, true);
    // Automatic scrolling starts on; logging starts with its button unchecked.
    m_scrollButton->setChecked(true);
    m_saveButton = toolButton(this, QStringLiteral("ToolButton11"), tr("сохранить таблицу в файл"),
                              QStyle::SP_DialogSaveButton, false);
    m_clearButton
        = toolButton(this, QStringLiteral("ToolButton13"), tr("очистить таблицу"), QStyle::SP_TrashIcon, false);

    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(0, 0, 0, 0);
    bar->addWidget(m_logButton);
    bar->addWidget(m_scrollButton);
    bar->addWidget(m_saveButton);
    bar->addWidget(m_clearButton);
    bar->addStretch(1);

    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("AdvStringGrid2"));
    m_table->setModel(m_model);
    setUpGridTable(m_table, QAbstractItemView::SelectRows);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    m_table->horizontalHeader()->setSectionsClickable(false);
    m_table->horizontalHeader()->setStretchLastSection(false);
    // Together no wider than the table in the window's classic size, so
    // that the key column shows without scrolling sideways; a wider table
    // shares its room out among them.
    const int cw = m_table->fontMetrics().averageCharWidth();
    // Widths are counted in average characters: with 7 px characters the columns start at 154,
    // 168, 252 and 126 px, 700 px together.
    m_table->setColumnWidth(EventTableModel::ColTime, cw * 22);
    m_table->setColumnWidth(EventTableModel::ColController, cw * 24);
    m_table->setColumnWidth(EventTableModel::ColText, cw * 36);
    m_table->setColumnWidth(EventTableModel::ColKey, cw * 18);
    spreadColumnsOverWidth(m_table);
    // The viewport, not the view, receives the mouse releases that eventFilter turns into the key
    // menu.
    m_table->viewport()->installEventFilter(this);

    m_keyMenu = new QMenu(this);
    m_keyMenu->setObjectName(QStringLiteral("keyMenu"));
    QAction *copy = m_keyMenu->addAction(tr("Копировать номер ключа в буфер обмена"));
    connect(copy, &QAction::triggered, this, &EventsPage::copyKeyNumber);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_table, 1);

    connect(m_logButton, &QToolButton::clicked, this, &EventsPage::toggleLogging);
    connect(m_scrollButton, &QToolButton::clicked, this, &EventsPage::toggleAutoScroll);
    connect(m_saveButton, &QToolButton::clicked, this, &EventsPage::saveTable);
    connect(m_clearButton, &QToolButton::clicked, this, &EventsPage::clearTable);
    connect(m_feed, &EventFeed::rowsAppended, this, &EventsPage::onRowsAppended);
    // setChecked does not emit clicked, so keeping the button in step never calls toggleLogging
    // again.
    connect(m_feed, &EventFeed::loggingChanged, this, [this](bool on) {
        if (m_logButton->isChecked() != on)
            m_logButton->setChecked(on);
    });

    // Without an exchange the page is built but no live events reach the feed.
    if (m_exchange)
        connect(m_exchange, &ComExchange::eventReceived, m_feed, &EventFeed::onEvent);
}

EventsPage::~EventsPage()
{
    // Disconnected before the final flush, so no event reaches the feed while it flushes.
    if (m_exchange)
        disconnect(m_exchange, &ComExchange::eventReceived, m_feed, nullptr);
    m_feed->flush();
}

void EventsPage::toggleLogging()
{
    // clicked arrives after the button's check state has changed, so the state read here is the
    // new one.
    m_feed->setLogging(m_logButton->isChecked());
}

void EventsPage::toggleAutoScroll()
{
    // The state is read on every append; switching it on does not scroll by itself.
}

void EventsPage::saveTable()
{
    m_feed->flush();
    // An empty table or a missing prompt ends the save silently.
    if (m_model->rowCount() == 0 || !m_ctx.prompt)
        return;
    QString path = m_ctx.prompt->saveFileName(tr("Сохранить таблицу событий"), QStringLiteral("CSV (*.csv)"),
                                              QStringLiteral("csv"));
    if (path.isEmpty())
        return;
    // The CSV suffix is applied to whatever path the dialog returned.
    path = EventCsv::withCsvSuffix(path);
    // save gives an error text on failure and nothing on success; only success is logged.
    if (const std::optional<QString> err = EventCsv::save(m_model->store(), path)) {
        m_ctx.prompt->error(tr("Не удалось сохранить события в файл \"%1\": %2").arg(path, *err));
        return;
    }
    if (m_ctx.log)
        m_ctx.log->addLine(tr("События успешно сохранены в файл \"%1\"").arg(path), SysColor::White);
}

void EventsPage::clearTable()
{
    m_feed->flush();
    if (m_model->rowCount() == 0 || !m_ctx.prompt)
        return;
    // Only an explicit Yes clears; any other answer keeps the rows.
    if (m_ctx.prompt->question(Prompt::Icon::Question, tr("Очистить таблицу"),
                               tr("Вы действительно хотите очистить таблицу?"))
        != Prompt::Answer::Yes)
        return;
    m_model->clear();
}

void EventsPage::copyKeyNumber()
{
    // Indexes of whole selected rows in the key column; only the first one's key is copied, taken
    // from the store rather than from the cell's display text.
    const QModelIndexList rows = m_table->selectionModel()->selectedRows(EventTableModel::ColKey);
    if (rows.isEmpty())
        return;
    QApplication::clipboard()->setText(m_model->store().keyText(rows.first().row()));
}

bool EventsPage::eventFilter(QObject *watched, QEvent *event)
{
    // Every right-button release on the viewport is consumed, even outside the key column, so the
    // view never handles it.
    if (watched == m_table->viewport() && event->type() == QEvent::MouseButtonRelease) {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() == Qt::RightButton) {
            const QModelIndex index = m_table->indexAt(me->position().toPoint());
            if (index.isValid() && index.column() == EventTableModel::ColKey) {
                // The clicked row is selected first because copyKeyNumber copies the selected row.
                m_table->selectRow(index.row());
                m_keyMenu->popup(me->globalPosition().toPoint());
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void EventsPage::fitColumns()
{
    widenColumnsToContents(m_table);
}

void EventsPage::onRowsAppended(int first, int last)
{
    // The first rows of an empty table show what the columns must hold.
    if (first == 0)
        fitColumns();
    if (!m_scrollButton->isChecked())
        return;
    // Selection follows the newest row, and scrolling puts it at the bottom edge.
    m_table->selectRow(last);
    m_table->scrollTo(m_model->index(last, 0), QAbstractItemView::PositionAtBottom);
}

} // namespace kesta
