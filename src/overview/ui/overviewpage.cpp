/*
 * Builds the site overview page: a table over a SiteOverviewModel and, below it, a stacked bar
 * chart with one bar set per event kind. The chart shows the selected row's events per minute, or
 * the whole site's when no row is selected. The model's refreshed signal, selection changes,
 * showing the page and the site button all lead to updateChart. updateChart reads an
 * ActivityCounter hour, replaces only the bars that changed, rescales the count axis, and relabels
 * the time axis when the minute turns. A double-click goes through openDevice to the device tree,
 * and saveImage grabs the chart view and writes it as a PNG file.
 */
#include "overviewpage.h"

#include "atomicfilewriter.h"
#include "comexchange.h"
#include "devicetreemodel.h"
#include "gridtable.h"
#include "hexcodec.h"
#include "minutebardelegate.h"
#include "overviewsource.h"
#include "prompt.h"
#include "siteoverviewmodel.h"
#include "syslog.h"
#include "visibletext.h"

#include <QBarSet>
#include <QBuffer>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QStackedBarSeries>
#include <QTableView>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>

namespace kesta {

namespace {

constexpr int kMinutes = ActivityCounter::kMinutes;

// Appends ".png" unless the name already ends with it in any letter case: "chart" becomes
// "chart.png", while "Chart.PNG" is kept as it is.
QString withPngSuffix(const QString &path)
{
    return path.endsWith(QLatin1String(".png"), Qt::CaseInsensitive) ? path : path + QStringLiteral(".png");
}

} // namespace

OverviewPage::OverviewPage(AppContext &ctx, QWidget *parent)
    : QWidget(parent)
    , m_ctx(ctx)
{
    setObjectName(QStringLiteral("overviewPage"));
    m_model = new SiteOverviewModel(ctx.registry, this);
    if (ctx.tree) {
        // The lookup holds a guarded pointer, so names become empty strings once the tree object
        // is destroyed rather than reading freed memory.
        QPointer<DeviceTreeModel> tree(ctx.tree);
        m_model->setNameLookup([tree](quint32 serial) { return tree ? tree->nameFor(serial) : QString(); });
    }
    if (ctx.exchange)
        feedFromExchange(*ctx.exchange, *m_model);

    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("overviewTable"));
    m_table->setModel(m_model);
    setUpGridTable(m_table, QAbstractItemView::SelectRows);
    // The delegate is parented to the table and is deleted with it.
    m_table->setItemDelegate(new MinuteBarDelegate(m_table));
    QHeaderView *header = m_table->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setSectionsClickable(false);
    header->setStretchLastSection(true);
    // The bars' width, or the header's if that is wider.
    m_table->setColumnWidth(SiteOverviewModel::ColPerMinute,
                            std::max(2 * kMinutes + 8, header->sectionSizeHint(SiteOverviewModel::ColPerMinute)));
    // Widens the columns to fit the header before any row exists; later rows trigger this again
    // through rowsInserted.
    fitColumns();

    m_chart = new QChart;
    m_chart->setObjectName(QStringLiteral("overviewChartContent"));
    auto *series = new QStackedBarSeries;
    // A bar width of 1.0 fills each minute's whole category, so neighbouring minutes touch.
    series->setBarWidth(1.0);
    for (int k = 0; k < kEventKinds; ++k) {
        m_sets[size_t(k)] = new QBarSet(eventKindName(EventKind(k)));
        // Each set starts with kMinutes zeros, so updateChart can compare and replace values by
        // index from its first call.
        m_sets[size_t(k)]->append(QList<qreal>(kMinutes, 0.0));
        series->append(m_sets[size_t(k)]);
    }
    m_chart->addSeries(series);
    m_timeAxis = new QCategoryAxis;
    m_timeAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // The range is half a category wider on each side, so bar i is centred on value i and the
    // labels placed at i sit under their bars.
    m_timeAxis->setRange(-0.5, kMinutes - 0.5);
    m_countAxis = new QValueAxis;
    m_countAxis->setLabelFormat(QStringLiteral("%d"));
    // The count axis starts at 0..1, giving updateChart's rescale test a maximum to compare
    // against.
    m_countAxis->setRange(0, 1);
    m_chart->addAxis(m_timeAxis, Qt::AlignBottom);
    m_chart->addAxis(m_countAxis, Qt::AlignLeft);
    series->attachAxis(m_timeAxis);
    series->attachAxis(m_countAxis);
    m_chart->legend()->setAlignment(Qt::AlignBottom);
    m_chart->setMargins(QMargins(4, 4, 4, 4));
    m_chart->setAnimationOptions(QChart::NoAnimation);
    m_chartView = new QChartView(m_chart, this);
    m_chartView->setObjectName(QStringLiteral("overviewChart"));
    m_chartView->setRenderHint(QPainter::Antialiasing);
    // Axes, legend and bars stay readable in the window's classic size.
    m_chartView->setMinimumHeight(220);

    m_siteButton = new QPushButton(tr("Весь объект"), this);
    m_siteButton->setObjectName(QStringLiteral("siteChartButton"));
    m_saveButton = new QPushButton(tr("Сохранить изображение…"), this);
    m_saveButton->setObjectName(QStringLiteral("saveChartButton"));
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(0, 0, 0, 0);
    bar->addStretch(1);
    bar->addWidget(m_siteButton);
    bar->addWidget(m_saveButton);

    auto *chartArea = new QWidget(this);
    auto *chartLayout = new QVBoxLayout(chartArea);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    chartLayout->addWidget(m_chartView, 1);
    chartLayout->addLayout(bar);

    auto *split = new QSplitter(Qt::Vertical, this);
    split->addWidget(m_table);
    split->addWidget(chartArea);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 3);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(split);

    connect(m_table, &QTableView::doubleClicked, this, [this](const QModelIndex &index) { openDevice(index.row()); });
    // A new selection redraws the chart at once for the chosen row, without waiting for the next
    // refresh.
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this, &OverviewPage::updateChart);
    connect(m_siteButton, &QPushButton::clicked, this, &OverviewPage::showSite);
    connect(m_saveButton, &QPushButton::clicked, this, &OverviewPage::saveImage);
    connect(m_model, &SiteOverviewModel::refreshed, this, &OverviewPage::onRefreshed);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &OverviewPage::fitColumns);
    updateChart();
}

OverviewPage::~OverviewPage() = default;

int OverviewPage::selectedRow() const
{
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    // In SelectRows mode the first selected row is the device; -1 means the chart shows the whole
    // site.
    return rows.isEmpty() ? -1 : rows.first().row();
}

bool OverviewPage::openDevice(int row)
{
    // Refuses out-of-range rows, devices that have left, and pages with no device tree.
    if (row < 0 || row >= m_model->rowCount() || m_model->goneAt(row) || !m_ctx.tree)
        return false;
    const quint32 serial = m_model->serialAt(row);
    const std::vector<DeviceEntry> &entries = m_ctx.tree->entries();
    // The tree is searched linearly for the entry whose data equals the serial, and its index is
    // passed to select. deviceOpened is emitted only when select succeeds; an unknown serial
    // returns false.
    for (int i = 0; i < int(entries.size()); ++i) {
        if (entries[size_t(i)].data == serial) {
            if (!m_ctx.tree->select(i))
                return false;
            emit deviceOpened(serial);
            return true;
        }
    }
    return false;
}

void OverviewPage::showSite()
{
    m_table->clearSelection();
    // With the selection and current index cleared, selectedRow gives -1 and updateChart draws the
    // site's counts.
    m_table->selectionModel()->clearCurrentIndex();
    updateChart();
}

void OverviewPage::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Hidden, the table was not widened for the texts that came meanwhile.
    fitColumns();
    updateChart();
}

void OverviewPage::onRefreshed()
{
    // Hidden, the chart waits for the page to be shown; shown, it is redrawn
    // once a second at most, however many events come.
    if (!isVisible() || (m_sinceChart.isValid() && m_sinceChart.elapsed() < kChartRefreshMs))
        return;
    fitColumns();
    updateChart();
}

void OverviewPage::fitColumns()
{
    // The bar's width is its own.
    widenColumnsToContents(m_table, SiteOverviewModel::ColPerMinute);
}

void OverviewPage::updateTimeAxis(qint64 nowMsecs)
{
    const qint64 minute = ActivityCounter::minuteOf(nowMsecs);
    // Labels are rebuilt only when the minute changes, not on every redraw.
    if (minute == m_axisMinute)
        return;
    m_axisMinute = minute;
    // All old labels are removed before the new ones are added, since their positions shift by one
    // each minute.
    for (const QString &label : m_timeAxis->categoriesLabels())
        m_timeAxis->remove(label);
    // A label every ten minutes, the current minute last.
    for (int i = (kMinutes - 1) % 10; i < kMinutes; i += 10) {
        const QDateTime at = QDateTime::fromMSecsSinceEpoch((minute - (kMinutes - 1) + i) * 60000);
        m_timeAxis->append(at.toString(QStringLiteral("HH:mm")), i);
    }
    m_timeAxis->setRange(-0.5, kMinutes - 0.5);
}

void OverviewPage::updateChart()
{
    // Restarting the timer here means any redraw, including one from a selection change or from
    // showing the page, holds off the next refresh-driven redraw for kChartRefreshMs.
    m_sinceChart.start();
    const qint64 now = m_model->now();
    const int row = selectedRow();
    const ActivityCounter &activity = row >= 0 ? m_model->activityAt(row) : m_model->siteActivity();
    const ActivityCounter::Hour hour = activity.perMinute(now);
    int peak = 0;
    // The peak is the tallest stacked bar, meaning the sum over all kinds in one minute, not the
    // largest single kind.
    for (const ActivityCounter::KindCounts &m : hour) {
        int sum = 0;
        for (int n : m)
            sum += n;
        peak = std::max(peak, sum);
    }
    // While events come, mostly the current minute's bar grows: only the
    // bars whose values changed are replaced; when a minute has passed,
    // every bar moves one place and the sets are filled anew.
    for (int k = 0; k < kEventKinds; ++k) {
        QBarSet *set = m_sets[size_t(k)];
        QList<qreal> values(kMinutes);
        int changed = 0;
        for (int i = 0; i < kMinutes; ++i) {
            values[i] = hour[size_t(i)][size_t(k)];
            changed += set->at(i) != values[i] ? 1 : 0;
        }
        // Up to two changed values are replaced in place. A minute rollover shifts every nonzero
        // value and usually changes more than two, so the whole set is refilled.
        if (changed > 2) {
            set->remove(0, set->count());
            set->append(values);
        } else if (changed > 0) {
            for (int i = 0; i < kMinutes; ++i)
                if (set->at(i) != values[i])
                    set->replace(i, values[i]);
        }
    }
    // The axis is rescaled only when the peak outgrows it or falls below half of it. With max 10,
    // a peak of 12 or 4 rescales, but 6 keeps it; applyNiceNumbers then rounds the range outward.
    if (peak > m_countAxis->max() || peak * 2 < m_countAxis->max()) {
        // max(1, peak) keeps the range non-empty when the hour has no events.
        m_countAxis->setRange(0, std::max(1, peak));
        m_countAxis->applyNiceNumbers();
    }
    updateTimeAxis(now);
    QString what;
    if (row < 0) {
        what = tr("весь объект");
    } else {
        const quint32 serial = m_model->serialAt(row);
        // The title shows the operator's name with the serial in brackets, or the serial alone
        // when there is no name or no tree.
        const QString name = m_ctx.tree ? visibleText(m_ctx.tree->nameFor(serial)) : QString();
        what
            = name.isEmpty() ? serialText(serial) : name + QStringLiteral(" (") + serialText(serial) + QLatin1Char(')');
    }
    m_chart->setTitle(tr("События по минутам за час: %1").arg(what));
}

QList<qreal> OverviewPage::chartValues(int kind) const
{
    // std::array::at throws for a kind outside 0..3 instead of reading past the array.
    const QBarSet *set = m_sets.at(size_t(kind));
    QList<qreal> out(set->count());
    for (int i = 0; i < set->count(); ++i)
        out[i] = set->at(i);
    return out;
}

QString OverviewPage::chartTitle() const
{
    return m_chart->title();
}

void OverviewPage::saveImage()
{
    // Without a prompt there is no way to ask for a path, so nothing is saved.
    if (!m_ctx.prompt)
        return;
    QString path
        = m_ctx.prompt->saveFileName(tr("Сохранить изображение"), QStringLiteral("PNG (*.png)"), QStringLiteral("png"));
    if (path.isEmpty())
        return;
    path = withPngSuffix(path);
    // Redraws first so the image holds the current counts rather than ones up to kChartRefreshMs
    // old.
    updateChart();
    QByteArray bytes;
    // The PNG is encoded into memory first, so a failed encoding never touches the file.
    // replaceFile returns an error text on failure and nothing on success.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!m_chartView->grab().save(&buffer, "PNG")) {
        m_ctx.prompt->error(tr("Не удалось построить изображение графика"));
        return;
    }
    if (const std::optional<QString> err = AtomicFileWriter::replaceFile(path, bytes)) {
        m_ctx.prompt->error(tr("Не удалось сохранить изображение в файл \"%1\": %2").arg(path, *err));
        return;
    }
    // The log line is written only after the file was replaced successfully.
    if (m_ctx.log)
        m_ctx.log->addLine(tr("Изображение графика сохранено в файл \"%1\"").arg(path), SysColor::White);
}

} // namespace kesta
