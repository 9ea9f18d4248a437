#pragma once
// The main window's status bar: three panels of fixed widths (the last one
// runs to the right edge). Panel 1 is drawn by the program as a blue,
// underlined link text. Clicks and double-clicks report their horizontal
// position; the main window decides which panel they fall on.

#include <QStringList>
#include <QWidget>

namespace kesta {

class StatusBar : public QWidget
{
    Q_OBJECT
public:
    // Panels: the adapter count, the connection settings, and the rest.
    static constexpr int kCountPanelWidth = 400;
    static constexpr int kSettingsPanelWidth = 170;
    static constexpr int kLastPanelWidth = 50;

    explicit StatusBar(QWidget *parent = nullptr);

    QString panelText(int panel) const { return m_text.value(panel); }
    void setPanelText(int panel, const QString &text);
    // The rectangle of a panel in widget coordinates.
    QRect panelRect(int panel) const;
    // What a long operation has done so far ("записано 8000 из 15000,
    // осталось ≈ 00:30"): while it is not empty it takes the place of panels
    // 1 and 2, and a click there opens nothing.
    void setActivityText(const QString &text);
    QString activityText() const { return m_activity; }

    QSize sizeHint() const override;

signals:
    void clicked(int x);
    void doubleClicked(int x);

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;

private:
    QStringList m_text{QString(), QString(), QString()};
    QString m_activity;
};

} // namespace kesta
