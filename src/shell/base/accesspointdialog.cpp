/*
 * Access-point chooser with a translated title that is kept whole, returning a typed AccessPoint.
 * Each button ends exec with accessPointNumber of its own access point. choose maps that code back
 * to the AccessPoint, or to nullopt for any other result such as a rejected close.
 */
#include "accesspointdialog.h"

#include "windowtitle.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>

namespace kesta {

AccessPointDialog::AccessPointDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm6"));
    setWindowTitle(tr("Выберите точку доступа"));
    // Removes the title bar's context-help button.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setAutoFillBackground(true);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, QColor(0xF4, 0xF7, 0xFB));
    panel->setPalette(pal);

    auto make = [panel](const QString &text, const char *name) {
        auto *b = new QPushButton(text, panel);
        b->setObjectName(QLatin1String(name));
        b->setFixedSize(96, 96);
        QFont f = b->font();
        f.setPixelSize(40);
        f.setBold(true);
        b->setFont(f);
        return b;
    };
    m_firstButton = make(QStringLiteral("1"), "Button1");
    m_secondButton = make(QStringLiteral("2"), "Button2");
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(16);
    row->addWidget(m_firstButton);
    row->addWidget(m_secondButton);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(panel);

    keepTitleWhole(this);

    // The result code comes from accessPointNumber, so choose's case labels and the buttons always
    // use the same numbers.
    connect(m_firstButton, &QPushButton::clicked, this, [this] { done(accessPointNumber(AccessPoint::First)); });
    connect(m_secondButton, &QPushButton::clicked, this, [this] { done(accessPointNumber(AccessPoint::Second)); });
}

std::optional<AccessPoint> AccessPointDialog::choose()
{
    // accessPointNumber must be usable in constant expressions for these case labels, and its two
    // values must differ or the switch would not compile. Escape or a window close falls to
    // default and yields nullopt.
    switch (exec()) {
    case accessPointNumber(AccessPoint::First): return AccessPoint::First;
    case accessPointNumber(AccessPoint::Second): return AccessPoint::Second;
    default: return std::nullopt;
    }
}

} // namespace kesta
