#pragma once
// The page "Ключи": the device bar (the device list, the rename button, the
// signal button) above the key table and its tools, and the reading and
// writing of the chosen controller's key memory (the table's "Считать" and
// "Записать" buttons and its progress bar).
//
// A read or write keeps the controller and access point it was started on
// from its first question to its end, whatever the device list does
// meanwhile: a selection that moves by itself (an adapter reconnected, a
// hub's table read again) is said in the log. The table remembers where its
// keys came from; writing them into another controller or access point asks
// once more, naming both.

#include "accesspoint.h"
#include "appcontext.h"
#include "keyoperations.h"
#include "keywriteprogress.h"
#include "prompt.h"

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

    // The window was asked to close while a read or write runs (it stays
    // open): the operator is told why and asked whether to close it when the
    // transfer has ended; closeWhenDone follows if it ends well. The question
    // does not stop the transfer. False when no transfer of this page runs.
    bool offerToCloseWhenDone();

signals:
    // The light and sound signal button, the same as the configuration page's.
    void signalRequested();
    // How far a read or write has got ("записано 8000 из 15000, осталось
    // ≈ 00:30"), as the progress bar shows it; empty when it has ended.
    void transferText(const QString &text);
    // The operator asked to close the window once the transfer has ended,
    // and it has ended well.
    void closeWhenDone();

private:
    struct Target
    {
        quint32 serial = 0;
        QString name;       // the chosen entry's text
        AccessPoint ap = AccessPoint::Whole;
        QString suffix;     // "", " - ТД#1" or " - ТД#2"
        bool write = false; // a write (else a read)
        // "\"NAME\" (s/n:SERIAL)" and the suffix, as the extra questions and the log name it.
        QString text() const;
    };
    enum class CloseOffer { None, Asked, Accepted };

    // The device checks and the access-point question: the operation's
    // target becomes the one in hand. False when the operation stops (the
    // refusal has been shown).
    bool chooseTarget(bool write);
    // The table's keys came from another key memory than the target's: the
    // operator confirms, naming both. True when the write may go on.
    bool confirmOtherKeyMemory(const Target &t);
    // A read or write ended (ok: with no error): it is no longer in hand, the
    // bar's text goes, and a close the operator asked for meanwhile happens now.
    void transferEnded(bool ok);
    void onCloseOfferAnswered(Prompt::Answer answer);
    // The device list moved the selection by itself.
    void onSelectionMoved(quint32 before, std::optional<quint32> after);
    // A failure's box: information for the refusals asked before an
    // operation, an error box for the rest.
    void showFailure(const ops::OpError &e);
    void showBox(bool error, const QString &text);
    void showProgress(int position, int maximum);
    QString progressText() const;
    void logLine(const QString &text, bool warning = false);

    AppContext &m_ctx;
    ops::KeyOperations m_ops;
    // A choice in the device list selects the same entry everywhere (in the
    // configuration page's list too): the tree box passes it to the device
    // tree model itself.
    DeviceTreeBox *m_deviceBox;
    QToolButton *m_renameButton;
    QToolButton *m_signalButton;
    KeyTablePanel *m_keyTable;

    // The read or write in hand, from its first question to its end.
    std::optional<Target> m_inHand;
    keys::KeyWriteEstimate m_estimate;
    int m_readCount = 0;
    CloseOffer m_closeOffer = CloseOffer::None;
    bool m_lastEndedOk = true;
};

} // namespace kesta
