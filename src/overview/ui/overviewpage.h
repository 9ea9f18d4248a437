#pragma once
// The "Объект" page: every device of the site in one table (its place, its
// modes, its last event, how many events it sent in the last minute and hour,
// a bar of events per minute) and below it a chart of the events per minute
// over the last hour, stacked by kind, for the selected device or, with none
// selected, for the whole site. It only listens: no device is ever asked.
// A double-click on a device selects it in the device trees.

#include "appcontext.h"

#include <QElapsedTimer>
#include <QWidget>
#include <array>

class QBarSet;
class QCategoryAxis;
class QChart;
class QChartView;
class QPushButton;
class QTableView;
class QValueAxis;

namespace kesta {

class SiteOverviewModel;

class OverviewPage : public QWidget
{
    Q_OBJECT
public:
    // The chart is redrawn at most this often while events come.
    static constexpr int kChartRefreshMs = 1000;

    explicit OverviewPage(AppContext &ctx, QWidget *parent = nullptr);
    ~OverviewPage() override;

    SiteOverviewModel *model() const { return m_model; }

    // Selects the device of the row in the device trees (a double-click);
    // false for a device that has left the site.
    bool openDevice(int row);
    // Writes the chart as a PNG file chosen by the operator.
    void saveImage();
    // Shows the whole site in the chart (no device selected).
    void showSite();
    // The chart's values: per minute and kind, as drawn now.
    QList<qreal> chartValues(int kind) const;
    QString chartTitle() const;

signals:
    // The operator opened a device: it is now selected in the device trees.
    void deviceOpened(quint32 serial);

protected:
    void showEvent(QShowEvent *e) override;

private:
    void onRefreshed();
    // Widens every column to its content (the rows on screen and the header).
    void fitColumns();
    void updateChart();
    void updateTimeAxis(qint64 nowMsecs);
    int selectedRow() const;

    AppContext &m_ctx;
    SiteOverviewModel *m_model;
    QTableView *m_table;
    QChart *m_chart;
    QChartView *m_chartView;
    std::array<QBarSet *, 4> m_sets{};
    QCategoryAxis *m_timeAxis;
    QValueAxis *m_countAxis;
    QPushButton *m_siteButton;
    QPushButton *m_saveButton;
    QElapsedTimer m_sinceChart;
    qint64 m_axisMinute = -1;
};

} // namespace kesta
