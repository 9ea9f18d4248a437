#pragma once
// State of one door page (access point 1 or 2) as plain data, and the rules
// that keep it consistent: decoding a record into it, encoding it back, the
// change rules of its lists and the preparation by page selection. The page
// widgets only mirror this state.

#include "doorrecord.h"
#include "recordfields.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace kesta {

struct ChoiceState
{
    int index = -1; // -1: no selection
    bool enabled = true;
    bool visible = true;
};

struct NumberState
{
    int value = 0;
    bool enabled = true;
};

struct DoorForm
{
    bool second = false;      // page of access point 2 (the "_a" controls)
    ChoiceState lock;
    ChoiceState sound;
    ChoiceState extSound;
    ChoiceState reader;
    NumberState wiegandLen;
    ChoiceState crc;
    ChoiceState reed;
    ChoiceState exitButton;
    ChoiceState extLight;
    ChoiceState fireInput;    // access point 1 only
    ChoiceState autoAdd;
    ChoiceState orientation;
    ChoiceState undefinedOrientation{0, false, false}; // "не определена"
    NumberState pulse;        // tenths of a second
    NumberState closeWait;    // tenths of a second
    ChoiceState keySize{-1, true, false}; // never shown
    NumberState fireGroup;
    ChoiceState kind{-1, true, false};        // indication of a shared output: sound or light
    ChoiceState soundDetail{-1, true, false};
    ChoiceState lightDetail{-1, true, false};
    ChoiceState unusedDetail{-1, false, false}; // always disabled
    QString extSoundLabel = doorlabels::extSound();
    QString extLightLabel = doorlabels::extLight();
};

// Result of an encoder: the text to send, or the message it refused with
// and, when the refusal is about one field, that field's control name.
struct EncodeResult
{
    std::optional<QString> text;
    QString refusal;
    QString field;
    bool ok() const { return text.has_value(); }
};

// What page selection decided besides the state of the door pages.
struct PageChoice
{
    enum class Page { DoorAp1 = 0, DoorAp2 = 1, Converter = 2, Radio = 3 };
    Page page = Page::DoorAp1;
    bool selectorVisible = false;  // the access-point selector and the large digit "1"
    bool apButtonEnabled = false;  // the access-point count button
    std::optional<QString> modeButtonText; // of the working-mode button, when it changes
};

namespace door {

inline QString turnstileRefusedOnChange()
{
    return QCoreApplication::translate("DoorForm",
                                       "Нельзя выбрать данный тип замка при работе в режиме двух точек доступа");
}
inline QString turnstileRefusedOnWrite()
{
    return QCoreApplication::translate("DoorForm",
                                       "Нельзя выбирать данный тип замка при работе в режиме двух точек доступа");
}
inline constexpr int kTurnstile = 2;        // position of "турникет"
inline constexpr int kElectromechanical = 1;
inline constexpr int kNoSound = 3;          // position of "без звука"

// True for the access-point mode codes that mean two access points.
inline bool isTwoAp(int apMode) { return apMode > 1; }

// The state a page starts with when the program starts.
DoorForm initialAp1();
DoorForm initialAp2();

// Lock-type rule of a page: a turnstile is refused in two-access-point mode
// (the message to show is returned); on the page of access point 1 the
// indication lists are prepared anew for the lock type.
std::optional<QString> applyLockRule(DoorForm &f, bool twoAp);
// Reader-mode rule: Wiegand length and CRC only for the fixed-length reader.
void applyReaderRule(DoorForm &f);
// Indication-kind rule: the detail list of the chosen kind is shown.
void applyIndicationKindRule(DoorForm &f);
// Write rule: a record with a turnstile lock is refused in two-access-point
// mode; returns the message, or nullopt when the record may be written.
std::optional<QString> checkTurnstileRule(const DoorRecord &r, bool twoAp);

// Presentation of bytes 3 and 9 on the page of access point 1.
void fillIndication(DoorForm &f, const DoorRecord &r, bool twoAp);

// Decoding into the page of access point 1 / 2; returns the messages the
// rules showed on the way (the refused lock type).
QStringList decodeAp1(DoorForm &f, const DoorRecord &r, bool twoAp);
QStringList decodeAp2(DoorForm &f, const DoorRecord &r);

// The record the page holds now (choice without selection -> 0).
DoorRecord recordOf(const DoorForm &f, bool sharedOutput, bool secondPoint);
// "0316" + record, or the refusal.
EncodeResult encodeAp1(const DoorForm &f, bool twoAp);
EncodeResult encodeAp2(const DoorForm &f, bool twoAp);

// Page selection for a device of this type and access-point mode; prepares
// both door pages for a door controller.
PageChoice selectPage(quint16 type, int apMode, DoorForm &ap1, DoorForm &ap2);

// The record as the door page of access point 1 (second: 2) shows it after
// a read from a controller of this type and access-point mode: one
// "label value" line per field, with the page's labels and item texts (the
// labels end with their colon). Empty when the text is not a door record.
RecordFields describeDoorFields(const QString &hex, quint16 type, int apMode, bool second);
inline QStringList describeDoorRecord(const QString &hex, quint16 type, int apMode, bool second)
{
    return fieldLines(describeDoorFields(hex, type, apMode, second));
}

} // namespace door
} // namespace kesta
