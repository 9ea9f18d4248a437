#pragma once
// The page "Ключи": the device bar (dvstree2, the rename button Button17,
// the signal button Button22) above the key table and its tools, and the
// reading and writing of the chosen controller's key memory (Button19
// "Считать", Button20 "Записать", ProgressBar1).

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

    // A choice in dvstree2 selects the same entry everywhere (dvstree1
    // too): the tree box passes it to the device tree model itself.
    DeviceTreeBox *dvstree2;
    QToolButton *Button17;
    QToolButton *Button22; // light and sound signal, shared with the configuration page's Button10
    KeyTablePanel *keyTable;

    // Operator handlers.
    void renameDevice(); // Button17
    void readKeys();     // Button19: the controller's keys into the table
    void writeKeys();    // Button20: the table's keys into the controller

    ops::KeyOperations &operations() { return m_ops; }
    // True while a read or a write runs.
    bool transferring() const { return m_ops.isRunning(); }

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
};

} // namespace kesta
