/*
 * Draws its three panels itself; panelRect is the geometry shared by painting, by single-panel
 * repaints and by the main window mapping click positions to panels. While activity text is set,
 * panels 1 and 2 are drawn as one box holding that text. Both setters return early on unchanged
 * text, so repeated updates cause no repaint.
 */
#include "statusbar.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace kesta {

StatusBar::StatusBar(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize StatusBar::sizeHint() const
{
    // 400 + 170 + 50 gives a hinted width of 620; the height is one text line plus 6 pixels for
    // the frame.
    return {kCountPanelWidth + kSettingsPanelWidth + kLastPanelWidth, fontMetrics().height() + 6};
}

void StatusBar::setPanelText(int panel, const QString &text)
{
    // An out-of-range panel or unchanged text is ignored, and only the changed panel is repainted.
    if (panel < 0 || panel >= m_text.size() || m_text[panel] == text)
        return;
    m_text[panel] = text;
    update(panelRect(panel));
}

void StatusBar::setActivityText(const QString &text)
{
    if (m_activity == text)
        return;
    m_activity = text;
    // The whole widget is repainted because the activity text changes how panels 1 and 2 are laid
    // out.
    update();
}

QRect StatusBar::panelRect(int panel) const
{
    switch (panel) {
    case 0: return {0, 0, kCountPanelWidth, height()};
    case 1: return {kCountPanelWidth, 0, kSettingsPanelWidth, height()};
    // The last panel stretches to the right edge but is never narrower than 50: at width 800 it is
    // 230 wide, at width 600 it stays 50 and runs past the edge.
    case 2: return {kCountPanelWidth + kSettingsPanelWidth, 0, std::max(kLastPanelWidth, width() - kCountPanelWidth - kSettingsPanelWidth), height()};
    default: return {};
    }
}

void StatusBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    // With activity text only two boxes are drawn: panel 0 and the merged one.
    const int panels = m_activity.isEmpty() ? 3 : 2;
    for (int i = 0; i < panels; ++i) {
        // Leaves a pixel above and below and a 2-pixel gap before the next panel.
        QRect r = panelRect(i).adjusted(0, 1, -2, -1);
        if (i == 1 && !m_activity.isEmpty())
            r = panelRect(1).united(panelRect(2)).adjusted(0, 1, -2, -1);
        // Dark top and left edges with light bottom and right ones give the sunken look.
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        const QRect box = r.adjusted(4, 1, -2, 0);
        if (i == 1 && !m_activity.isEmpty()) {
            p.setPen(palette().color(QPalette::WindowText));
            p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter,
                       fontMetrics().elidedText(m_activity, Qt::ElideRight, box.width()));
        } else if (i == 1) {
            // StatusBar1DrawPanel: blue underlined text at the panel's top left.
            QFont f = font();
            f.setUnderline(true);
            p.setFont(f);
            p.setPen(QColor(0, 0, 255));
            p.drawText(box, Qt::AlignLeft | Qt::AlignTop, tr("настройки подключения"));
            // The plain font is restored so the panels drawn after this are not underlined.
            p.setFont(font());
        } else {
            p.setPen(palette().color(QPalette::WindowText));
            p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, m_text.value(i));
        }
    }
}

void StatusBar::mousePressEvent(QMouseEvent *e)
{
    // The connection settings' link is not shown meanwhile.
    if (e->button() == Qt::LeftButton && m_activity.isEmpty())
        emit clicked(int(e->position().x()));
    QWidget::mousePressEvent(e);
}

void StatusBar::mouseDoubleClickEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton)
        emit doubleClicked(int(e->position().x()));
    QWidget::mouseDoubleClickEvent(e);
}

} // namespace kesta
