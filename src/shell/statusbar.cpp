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
    return {kCountPanelWidth + kSettingsPanelWidth + kLastPanelWidth, fontMetrics().height() + 6};
}

void StatusBar::setPanelText(int panel, const QString &text)
{
    if (panel < 0 || panel >= m_text.size() || m_text[panel] == text)
        return;
    m_text[panel] = text;
    update(panelRect(panel));
}

QRect StatusBar::panelRect(int panel) const
{
    switch (panel) {
    case 0: return {0, 0, kCountPanelWidth, height()};
    case 1: return {kCountPanelWidth, 0, kSettingsPanelWidth, height()};
    case 2: return {kCountPanelWidth + kSettingsPanelWidth, 0, std::max(kLastPanelWidth, width() - kCountPanelWidth - kSettingsPanelWidth), height()};
    default: return {};
    }
}

void StatusBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    for (int i = 0; i < 3; ++i) {
        const QRect r = panelRect(i).adjusted(0, 1, -2, -1);
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        const QRect box = r.adjusted(4, 1, -2, 0);
        if (i == 1) {
            // StatusBar1DrawPanel: blue underlined text at the panel's top left.
            QFont f = font();
            f.setUnderline(true);
            p.setFont(f);
            p.setPen(QColor(0, 0, 255));
            p.drawText(box, Qt::AlignLeft | Qt::AlignTop, tr("настройки подключения"));
            p.setFont(font());
        } else {
            p.setPen(palette().color(QPalette::WindowText));
            p.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, m_text.value(i));
        }
    }
}

void StatusBar::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton)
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
