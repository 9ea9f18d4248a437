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

    QPlainTextEdit *Memo2;   // the key list, one number a line
    QLabel *Label27;         // the number of lines of the list
    QLineEdit *Edit2;        // "Стартовый ключ:"
    QCheckBox *CheckBox1;    // "random"
    QSpinBox *generatedCountSpin;     // "Количество ключей:"
    QPushButton *Button4;    // "Заполнить"
    QComboBox *ComboBox16;   // command form of the bulk write
    QPushButton *Button3;    // "Записать ключи"
    QPushButton *Button11;   // "Стереть все ключи"
    QComboBox *ComboBox17;   // command form of the single write
    QComboBox *ComboBox18;   // type of the single key
    QLineEdit *Edit6;        // number of the single key
    QCheckBox *CheckBox2;    // "Проверять перед записью (Tag 09)"
    QPushButton *Button14;   // "Записать одиночный ключ"
    QComboBox *ComboBox19;   // type of the key to erase ("0xFF": any)
    QLineEdit *Edit7;        // number of the key to erase
    QPushButton *Button16;   // "Стереть одиночный ключ"
    QPushButton *Button21;   // sorts the key list
    QPushButton *Button5;    // "Считать ключи", never enabled
    QLabel *targetLabel;     // the device the page works on: name and serial

    // The lines of the key list; a final line break ends the last line
    // rather than starting an empty one.
    QStringList keyLines() const;
    int keyLineCount() const;

    // Handlers.
    void fillKeyList();      // Button4
    void writeKeyList();     // Button3
    void eraseAllKeys();     // Button11
    void writeSingleKey();   // Button14
    void eraseSingleKey();   // Button16
    void sortKeyList();      // Button21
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
    // "Выполнено" in the log, or the failure in an error box.
    void reportResult(const std::optional<Reply> &reply);

    AppContext &m_ctx;
    WaitProgress *m_wait = nullptr;
};

} // namespace kesta
