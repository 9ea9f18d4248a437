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
#include "workingmodedialog.h"
#include "writepreview.h"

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
class ConverterPageView;
class DoorPageView;
class SequenceEditorDialog;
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
    // in, the chosen mode (or none) out.
    using ModeChooser = std::function<WorkingModeChoice(const QString &title, int currentMode)>;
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
    // Rename of the selected device (the "..." button); DeviceRenamer by default.
    void setRenameAction(std::function<void()> a) { m_rename = std::move(a); }

    // Operator actions on the selected device.
    void readConfiguration();  // "Считать"
    void writeConfiguration(); // "Записать"
    void changeWorkingMode();  // the working-mode button of each page
    void switchAccessPoints(); // "1/2": one or two access points
    void giveSignal();         // light and sound signal (also from the keys page)
    void renameDevice();

    // Page selection for the selected device (type and access-point mode).
    void selectPage();
    // The door pages take an access point: the page of access point 2 for
    // Second, the page of access point 1 (which also shows a controller with
    // one access point) otherwise.
    // Shows the door page of the access point (the selector's two buttons).
    void showAccessPoint(AccessPoint ap);
    // "Показать стандартные настройки".
    void showDefaults(AccessPoint ap);
    // "Вернуть считанное": the record last read from the selected device
    // (at the chosen access point) into its page again.
    void restoreRead();
    // Help on the fire-alarm group ("что это?").
    void showFireGroupHelp();
    // Change rules of a door page: lock type, reader mode, indication kind.
    void applyLockRule(AccessPoint ap);
    void applyReaderRule(AccessPoint ap);
    void applyIndicationKindRule(AccessPoint ap);

    // Page binding of the door record of an access point.
    void decodeRecord(AccessPoint ap, const QString &record);
    // "0316" + the record the page holds, or nullopt after its refusal was shown.
    std::optional<QString> encodeRecord(AccessPoint ap);
    void repaintAll();

    // True when the selector is visible and access point 2 is chosen.
    bool ap2Chosen() const;
    bool selectorShown() const;
    // The access point the operations are for: none while the selector is hidden.
    AccessPoint chosenAccessPoint() const;

    // The editor the converter page's sequence buttons open.
    void setSequenceEditor(SequenceEditorDialog *editor);

    // Where the values of the page shown for the selected device come from
    // (none when they were never read from a device).
    std::optional<RecordOrigin> shownOrigin() const;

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
    DoorForm &form(AccessPoint ap) { return ap == AccessPoint::Second ? m_secondDoor : m_firstDoor; }
    DoorPageView *doorPage(AccessPoint ap) const;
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
    WorkingModeChoice chooseMode(const QString &title, int currentMode);
    // The page that holds the record of a device of this type at this access point.
    static PageChoice::Page pageOf(quint16 type, AccessPoint ap);
    // The record of `t` (of this type) went into its page, or from it to the
    // device: the page's values now come from there, and a write compares
    // against it.
    void recordOrigin(const Target &t, quint16 type, const QString &record, bool written);
    // The record into the page of a device of this type.
    void decodeInto(quint16 type, AccessPoint ap, const QString &record);
    // Shows the operator what a write of `record` to `t` changes; true on "Да".
    bool confirmWrite(const Target &t, quint16 type, const QString &record);
    // The mark of the page shown and "Вернуть считанное", for the selection.
    void showOrigin();

    AppContext &m_ctx;
    ops::ConfigOperations m_ops;
    DoorForm m_firstDoor;
    DoorForm m_secondDoor;
    RecordCodec m_converter;
    RecordCodec m_radio;
    ModeChooser m_chooser;
    WorkingModeDialog *m_modeDialog = nullptr;
    KeyTypesHook m_keyTypes;
    std::function<void()> m_rename;
    std::optional<Shown> m_shown;
    RecordOrigins m_origins;

    DeviceTreeBox *m_tree;
    QPushButton *m_renameButton;
    QToolButton *m_accessPointsButton;
    QToolButton *m_signalButton;
    QFrame *m_apSelector;
    QToolButton *m_firstApButton;
    QToolButton *m_secondApButton;
    QTabWidget *m_tabs;
    DoorPageView *m_firstDoorPage;
    DoorPageView *m_secondDoorPage;
    ConverterPageView *m_converterPage;
    QWidget *m_radioPage;
    QPushButton *m_readButton;
    QPushButton *m_writeButton;
    QLabel *m_originLabel;  // "Считано с …" / "Не считано с выбранного устройства"
    QLabel *m_restoreLink;  // "Вернуть считанное"
};

} // namespace kesta
