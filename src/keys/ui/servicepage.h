#pragma once
// The service page "*Ключи*": engineering tools that talk to the selected
// device's key memory directly. A list of key numbers with its generator and
// sort, the bulk write of the list in one of three command forms (under the
// wait dialog, which can stop it), one key written or erased, and the whole
// key memory erased. The tab is hidden; the debug console and
// "kestacan --service" open it.

#include "appcontext.h"
#include "servicekeyoperations.h"

#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace kesta {

class WaitProgress;

class ServicePage : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kStartKeyDigits = 19;
    static constexpr int kKeyDigits = 20;
    static constexpr int kMaxGenerated = 30000;

    explicit ServicePage(AppContext &ctx, QWidget *parent = nullptr);

    // The wait dialog of the bulk write (none: the write runs without one).
    void setWaitDialog(WaitProgress *wait) { m_wait = wait; }

    // The lines of the key list; a final line break ends the last line
    // rather than starting an empty one.
    QStringList keyLines() const;
    int keyLineCount() const;

    // Handlers.
    void fillKeyList();
    void writeKeyList();
    void eraseAllKeys();
    void writeSingleKey();
    void eraseSingleKey();
    void sortKeyList();
    void onRandomToggled(bool on);
    void updateLineCount();
    // Shows the selected device (name and serial) above the tools.
    void updateTarget();

private:
    // "NAME" (s/n:XXXXXXXX) of a device, or s/n:XXXXXXXX when it has no name.
    QString deviceText(quint32 serial) const;
    // The selected device when no other operation runs (nullopt after telling the operator why not).
    std::optional<quint32> startOperation();
    void logDone();
    using Reply = ops::ServiceKeyOperations::Reply;
    using Command = std::function<Reply(const ops::ServiceKeyOperations &, quint32 serial)>;
    // Runs one command on the selected device while the page area is busy;
    // nullopt when nothing was sent.
    std::optional<Reply> runCommand(const Command &command);
    // ... on the device `serial`, which the operator has confirmed.
    Reply runCommand(quint32 serial, const Command &command);
    // "Выполнено" in the log, or the failure in an error box.
    void reportResult(const std::optional<Reply> &reply);

    AppContext &m_ctx;
    WaitProgress *m_wait = nullptr;
    QPlainTextEdit *m_keyList;         // one key number a line
    QLabel *m_lineCountLabel;          // the number of lines of the list
    QLineEdit *m_startKeyEdit;         // "Стартовый ключ:"
    QCheckBox *m_randomBox;            // "random"
    QSpinBox *m_countSpin;             // "Количество ключей:"
    QPushButton *m_fillButton;         // "Заполнить"
    QComboBox *m_bulkFormBox;          // command form of the bulk write
    QPushButton *m_writeListButton;    // "Записать ключи"
    QPushButton *m_eraseAllButton;     // "Стереть все ключи"
    QComboBox *m_singleFormBox;        // command form of the single write
    QComboBox *m_singleTypeBox;        // type of the single key
    QLineEdit *m_singleNumberEdit;     // number of the single key
    QCheckBox *m_checkFirstBox;        // "Проверять перед записью (Tag 09)"
    QPushButton *m_writeSingleButton;  // "Записать одиночный ключ"
    QComboBox *m_eraseTypeBox;         // type of the key to erase ("0xFF": any)
    QLineEdit *m_eraseNumberEdit;      // number of the key to erase
    QPushButton *m_eraseSingleButton;  // "Стереть одиночный ключ"
    QPushButton *m_sortButton;         // sorts the key list
    QPushButton *m_readListButton;     // "Считать ключи", never enabled
    QLabel *m_targetLabel;             // the device the page works on: name and serial
};

} // namespace kesta
