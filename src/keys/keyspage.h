#pragma once
// The page "Ключи": the device bar (dvstree2, the rename button Button17,
// the signal button Button22) above the key table and its tools.

#include "appcontext.h"

#include <QWidget>

class QLabel;
class QToolButton;

namespace kesta {

class DeviceTreeBox;
class KeyTablePanel;

class KeysPage : public QWidget
{
    Q_OBJECT
public:
    explicit KeysPage(AppContext &ctx, QWidget *parent = nullptr);

    DeviceTreeBox *dvstree2;
    QToolButton *Button17;
    QToolButton *Button22; // light and sound signal, shared with the configuration page's Button10
    KeyTablePanel *keyTable;

    // A choice in dvstree2 selects the same entry everywhere (dvstree1 too),
    // through the registry.
    void dvstree2Change(int entry);
    void Button17Click();

private:
    AppContext &m_ctx;
};

} // namespace kesta
