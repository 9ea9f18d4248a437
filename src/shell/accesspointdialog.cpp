/*
 * Modal chooser between access points 1 and 2, shown as two fixed 96-pixel buttons on a tinted
 * panel. Each button ends the dialog with its own number as the result code, and choose passes 1
 * or 2 through and turns any other result into 0.
 */
#include "accesspointdialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>

namespace kesta {

AccessPointDialog::AccessPointDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm6"));
    setWindowTitle(QStringLiteral("Выберите точку доступа"));
    // Removes the title bar's context-help button, which this dialog has no use for.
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
    Button1 = make(QStringLiteral("1"), "Button1");
    Button2 = make(QStringLiteral("2"), "Button2");
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(16);
    row->addWidget(Button1);
    row->addWidget(Button2);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(panel);

    // The result codes are 1 and 2. An Escape or window close ends with QDialog::Rejected, which
    // is 0.
    connect(Button1, &QPushButton::clicked, this, [this] { done(1); });
    connect(Button2, &QPushButton::clicked, this, [this] { done(2); });
}

int AccessPointDialog::choose()
{
    const int r = exec();
    return r == 1 || r == 2 ? r : 0;
}

} // namespace kesta
