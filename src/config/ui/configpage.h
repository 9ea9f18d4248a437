#pragma once
// The page "Конфигурация и режим работы": the device bar, the configuration
// pages of every device type (door controller access point 1 and 2,
// converter, radio/barrier) and the operator's actions on the selected
// device: read and write its record, change its working mode, its
// access-point count, and make it signal. The operations themselves are the
// operations library's; the page resolves the selected device and the chosen
// access point, and turns the results into message boxes and log lines.

#include "appcontext.h"
#include "configoperations.h"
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
class WorkingModeDialog;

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
    void setModeDialog(WorkingModeDialog *dlg) { m_modeDialog = dlg; }
    void setKeyTypesHook(KeyTypesHook h) { m_keyTypes = std::move(h); }
    // Rename of the selected device (Button18); DeviceRenamer by default.
    void setRenameAction(std::function<void()> a) { m_rename = std::move(a); }

    // Operator actions on the selected device.
    void readConfiguration();  // Button2 "Считать"
    void writeConfiguration(); // Button9 "Записать"
    void changeWorkingMode();  // Button12, Button24, Button25
    void switchAccessPoints(); // Button23
    void giveSignal();         // Button10, and Button22 of the keys page
    void renameDevice();       // Button18

    // Page selection for the selected device (type and access-point mode).
    void selectPage();
    // Shows the door page of access point 1 or 2 (SpeedButton1, SpeedButton2).
    void showAccessPoint(int ap);
    // "Показать стандартные настройки" (Label37, Label55).
    void showDefaults(int ap);
    // Help on the fire-alarm group (Label38).
    void showFireGroupHelp();
    // Change rules of the door page of access point ap (1 or 2).
    void applyLockRule(int ap);           // ComboBox1
    void applyReaderRule(int ap);         // ComboBox4
    void applyIndicationKindRule(int ap); // ComboBox20

    // Page binding of the door record of access point ap (1 or 2).
    void decodeRecord(int ap, const QString &record);
    // "0316" + the record the page holds, or nullopt after its refusal was shown.
    std::optional<QString> encodeRecord(int ap);
    void repaintAll();

    // True when the selector is visible and access point 2 is chosen.
    bool ap2Chosen() const;
    bool selectorShown() const;
    // The access point the operations are for: none while the selector is hidden.
    AccessPoint chosenAccessPoint() const;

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
    // The selected device as an operation needs it.
    struct Target
    {
        quint32 serial = 0;
        QString name; // its text in the device tree
        AccessPoint ap = AccessPoint::Whole;
    };
    void onSelectionChanged();
    // The selected device after the standard checks (their messages are shown).
    std::optional<Target> checkedDevice();
    DoorForm &form(int ap) { return ap == 2 ? m_ap2 : m_ap1; }
    bool twoAp() const;
    void syncFromWidgets();
    void showForms();
    void showMessages(const QStringList &messages);
    void logWhite(const QString &text);
    // A refusal as an information box, any other failure as an error box.
    void report(const ops::OpError &e);
    // True (after reporting it) when the operation failed.
    template <class T>
    bool failed(const ops::OpResult<T> &r)
    {
        if (r.ok())
            return false;
        report(r.error());
        return true;
    }
    int chooseMode(const QString &title, int curmode);

    AppContext &m_ctx;
    ops::ConfigOperations m_ops;
    DoorForm m_ap1;
    DoorForm m_ap2;
    RecordCodec m_converter;
    RecordCodec m_radio;
    ModeChooser m_chooser;
    WorkingModeDialog *m_modeDialog = nullptr;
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
