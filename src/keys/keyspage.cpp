/*
 * Builds the keys page: a bar with the device tree box and the rename and signal buttons above the
 * key table panel, and connects the tree box's choice and the rename button to their handlers.
 */
#include "keyspage.h"

#include "deviceicons.h"
#include "devicerenamer.h"
#include "devicetreebox.h"
#include "devicetreemodel.h"
#include "deviceregistry.h"
#include "keytablepanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace kesta {

KeysPage::KeysPage(AppContext &ctx, QWidget *parent)
    : QWidget(parent)
    , m_ctx(ctx)
{
    dvstree2 = new DeviceTreeBox(ctx.tree, this);
    dvstree2->setObjectName(QStringLiteral("dvstree2"));
    Button17 = new QToolButton(this);
    Button17->setObjectName(QStringLiteral("Button17"));
    Button17->setToolTip(QStringLiteral("Изменить имя устройства"));
    Button17->setIcon(DeviceIcons::icon(QStringLiteral("rename")));
    Button17->setAutoRaise(false);
    Button22 = new QToolButton(this);
    Button22->setObjectName(QStringLiteral("Button22"));
    Button22->setToolTip(QStringLiteral("Светозвуковая сигнализация"));
    Button22->setIcon(style()->standardIcon(QStyle::SP_MediaVolume));

    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Выбранное устройство:"), this));
    // Stretch 1 lets the tree box take the bar's spare width.
    bar->addWidget(dvstree2, 1);
    bar->addWidget(Button17);
    bar->addWidget(Button22);
    keyTable = new KeyTablePanel(ctx, this);
    // The panel asks for the chosen device's type when it needs it, and gets 0 when there is no
    // tree; the lambda holds ctx by reference, so ctx must outlive the panel.
    keyTable->setDeviceTypeSource([&ctx] { return ctx.tree ? ctx.tree->getcurtype() : quint16(0); });

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(bar);
    // Stretch 1 gives the table all the height the bar does not use.
    lay->addWidget(keyTable, 1);

    connect(dvstree2, &DeviceTreeBox::entryChosen, this, &KeysPage::dvstree2Change);
    connect(Button17, &QToolButton::clicked, this, &KeysPage::Button17Click);
}

void KeysPage::dvstree2Change(int entry)
{
    // DeviceTreeBox has passed the choice to the registry already; every
    // other tree box follows the registry's selection.
    Q_UNUSED(entry);
}

void KeysPage::Button17Click()
{
    // Renaming goes through the shared context, not through this page's widgets.
    DeviceRenamer::rename(m_ctx);
}

} // namespace kesta
