#pragma once
// The page "Ключи". For now it carries the device bar (dvstree2 and the
// rename button Button17); the key table and its tools come with their work.

#include "appcontext.h"

#include <QWidget>

class QLabel;
class QToolButton;

namespace kesta {

class DeviceTreeBox;

class KeysPage : public QWidget
{
    Q_OBJECT
public:
    explicit KeysPage(AppContext &ctx, QWidget *parent = nullptr);

    DeviceTreeBox *dvstree2;
    QToolButton *Button17;
    QToolButton *Button22; // light and sound signal, shared with the configuration page's Button10

    // A choice in dvstree2 selects the same entry everywhere (dvstree1 too),
    // through the registry.
    void dvstree2Change(int entry);
    void Button17Click();

private:
    AppContext &m_ctx;
};

} // namespace kesta
