#pragma once
// The page "Ключи": the device bar (the device list, the rename button, the
// signal button) above the key table and its tools, and the reading and
// writing of the chosen controller's key memory (the table's "Считать" and
// "Записать" buttons and its progress bar).

#include "accesspoint.h"
#include "appcontext.h"
#include "keyoperations.h"

#include <QWidget>
#include <optional>

class QToolButton;

namespace kesta {

class DeviceTreeBox;
class KeyTablePanel;

class KeysPage : public QWidget
{
    Q_OBJECT
public:
    explicit KeysPage(AppContext &ctx, QWidget *parent = nullptr);

    KeyTablePanel *keyTable() const { return m_keyTable; }

    // Operator handlers.
    void renameDevice();
    void readKeys();  // the controller's keys into the table
    void writeKeys(); // the table's keys into the controller

    ops::KeyOperations &operations() { return m_ops; }
    // True while a read or a write runs.
    bool transferring() const { return m_ops.isRunning(); }

signals:
    // The light and sound signal button, the same as the configuration page's.
    void signalRequested();

private:
    struct Target
    {
        quint32 serial = 0;
        QString name;       // the chosen entry's text
        AccessPoint ap = AccessPoint::Whole;
        QString suffix;     // "", " - ТД#1" or " - ТД#2"
    };
    // The device checks and the access-point question; nullopt when the
    // operation stops (the refusal has been shown).
    std::optional<Target> chooseTarget();
    // A failure's box: information for the refusals asked before an
    // operation, an error box for the rest.
    void showFailure(const ops::OpError &e);
    void showBox(bool error, const QString &text);
    void showProgress(int position, int maximum);
    void logWhite(const QString &text);

    AppContext &m_ctx;
    ops::KeyOperations m_ops;
    // A choice in the device list selects the same entry everywhere (in the
    // configuration page's list too): the tree box passes it to the device
    // tree model itself.
    DeviceTreeBox *m_deviceBox;
    QToolButton *m_renameButton;
    QToolButton *m_signalButton;
    KeyTablePanel *m_keyTable;
};

} // namespace kesta
