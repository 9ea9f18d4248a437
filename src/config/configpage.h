#pragma once
// The page "Конфигурация и режим работы": the device bar, the configuration
// pages of every device type (door controller access point 1 and 2,
// converter, radio/barrier) and the operations on the selected device: read
// and write its record, change its working mode, its access-point count,
// and make it signal.

#include "appcontext.h"
#include "doorform.h"

#include <QWidget>
#include <functional>
#include <optional>

class QFrame;
class QLabel;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace kesta {

class DeviceTreeBox;
class DoorPageView;
class TForm5;
struct DeviceEntry;

class ConfigPage : public QWidget
{
    Q_OBJECT
public:
    // Record codec of a device type whose page another part supplies.
    // decode: takes the record (tag value) and fills the page.
    // encode: the text that follows "0201" (element header included), or
    // nullopt when it refused (after showing its own message).
    struct RecordCodec
    {
        std::function<void(const QString &record)> decode;
        std::function<std::optional<QString>()> encode;
    };
    // Asks the operator for the working mode: title and current mode (0-3)
    // in, 1001-1003 out for a choice, anything else for none.
    using ModeChooser = std::function<int(const QString &title, int curmode)>;
    // Rebuilds the key-type list for the selected device's type.
    using KeyTypesHook = std::function<void(quint16 type)>;

    explicit ConfigPage(AppContext &ctx, QWidget *parent = nullptr);
    ~ConfigPage() override;

    void setConverterCodec(RecordCodec c) { m_converter = std::move(c); }
    void setRadioCodec(RecordCodec c) { m_radio = std::move(c); }
    void setModeChooser(ModeChooser c) { m_chooser = std::move(c); }
    // The shell's mode dialog; used when no chooser is set.
    void setModeDialog(TForm5 *dlg) { m_form5 = dlg; }
    void setKeyTypesHook(KeyTypesHook h) { m_keyTypes = std::move(h); }
    // Rename of the selected device (Button18); DeviceRenamer by default.
    void setRenameAction(std::function<void()> a) { m_rename = std::move(a); }

    // Operator handlers.
    void Button2Click();   // "Считать"
    void Button9Click();   // "Записать"
    void Button12Click();  // working mode (Button12, Button24, Button25)
    void Button23Click();  // access-point count
    void Button10Click();  // light and sound signal (Button10, Button22)
    void Button18Click();  // rename the selected device
    void dvstree1Change();
    void SpeedButton1Click(bool second);
    void Label37Click();
    void Label55Click();
    void Label38Click();
    void ComboBox1Change();
    void ComboBox1_aChange();
    void ComboBox4Change();
    void ComboBox4_aChange();
    void ComboBox20Change();
    void ComboBox20_aChange();

    // Page binding of the door record.
    void config_hex_to_guid(const QString &record);
    void config_hex_to_guid2(const QString &record);
    void FillIndication(const QString &record);
    std::optional<QString> config_guid_to_hex();
    std::optional<QString> config_guid_to_hex2();
    void RepaintAll();

    // True when the selector is visible and access point 2 is chosen.
    bool ap2Chosen() const;
    bool selectorShown() const;

    const DoorForm &ap1Form() const { return m_ap1; }
    const DoorForm &ap2Form() const { return m_ap2; }

    DoorPageView *page1() const { return m_page1; }
    DoorPageView *page2() const { return m_page2; }
    QWidget *converterPage() const { return m_page3; }
    QWidget *radioPage() const { return m_page4; }
    // Mode button of the radio/barrier page; that page decides whether it is enabled.
    QPushButton *modeButton25() const { return m_button25; }
    QTabWidget *pages() const { return m_tabs; }
    DeviceTreeBox *deviceTree() const { return m_tree; }

private:
    // Device, type and access-point mode the pages were last prepared for.
    struct Shown
    {
        quint32 serial = 0;
        quint16 type = 0;
        quint8 mode = 0;
        bool operator==(const Shown &) const = default;
    };
    void onSelectionChanged();
    // The selected entry for an operation, after the standard checks; the
    // messages are shown here.
    const DeviceEntry *checkedDevice(bool adapterAllowed = false);
    bool twoAp() const;
    void syncFromWidgets();
    void showForms();
    void showMessages(const QStringList &messages);
    void logWhite(const QString &text);
    void reportFailure(const QString &text);
    int chooseMode(const QString &title, int curmode);

    AppContext &m_ctx;
    DoorForm m_ap1;
    DoorForm m_ap2;
    RecordCodec m_converter;
    RecordCodec m_radio;
    ModeChooser m_chooser;
    TForm5 *m_form5 = nullptr;
    KeyTypesHook m_keyTypes;
    std::function<void()> m_rename;
    std::optional<Shown> m_shown;

    DeviceTreeBox *m_tree;
    QPushButton *m_rename18;
    QToolButton *m_ap23;
    QToolButton *m_signal10;
    QFrame *m_panel8;
    QToolButton *m_speed1;
    QToolButton *m_speed2;
    QTabWidget *m_tabs;
    DoorPageView *m_page1;
    DoorPageView *m_page2;
    QWidget *m_page3;
    QWidget *m_page4;
    QPushButton *m_button25;
    QPushButton *m_read2;
    QPushButton *m_write9;
};

} // namespace kesta
