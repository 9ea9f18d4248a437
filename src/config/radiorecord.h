#pragma once
// The 40-byte configuration record of a radio receiver / barrier controller,
// the settings its page edits (one group of fields per format panel, each
// named after its control) and the conversions between the two.
// Plain data only: no widgets.

#include "doorform.h" // EncodeResult

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace kesta {

// Working formats, in the order of the format list.
enum class RadioFormat { Relay = 0, Reader = 1, Barrier = 2, BarrierLights = 3, Gate = 4 };

// What the radio page edits. A choice field holds the position of the chosen
// list item (kNone: no selection); a time holds seconds.
struct RadioSettings
{
    static constexpr int kNone = -1;

    struct Relay // relayN_ on RelayPanel
    {
        int mode = 0;                     // relay mode list
        double time = 0;                  // pulse length
        std::array<bool, 4> fobButtons{}; // fob buttons 1-4 that operate the relay
        bool operator==(const Relay &) const = default;
    };

    // A barrier of BarrierPanel (barrier1_) or BarrierLightsPanel (barrier2_).
    struct Barrier
    {
        int photocellLine = 0;            // photocell line, input list A
        int photocellContact = 0;         // contact list
        double guardInterval = 0;         // guard interval
        int mode = 0;                     // barrier mode list
        double openPulse = 0;
        double closePulse = 0;
        double passWait = 0;
        double closeWait = 0;
        int openOutput = 0;               // open output (output list)
        int closeOutput = 0;              // close output
        int wiegand = 0;                  // Wiegand type list
        int wiegandLen = kWiegandMin;
        int wiegandCrc = 0;               // CRC check list
        std::array<bool, 4> fobButtons{}; // fob buttons
        // Barrier with lights only.
        int loop1Line = 0; // input list A
        int loop1Contact = 0;
        int loop2Line = 0;
        int loop2Contact = 0;
        int light1 = 0;    // light list
        int light2 = 0;
        bool operator==(const Barrier &) const = default;
    };

    // The sluice of two barriers (BarrierGatePanel, barrier3_ / barrier31_ / barrier32_).
    struct Gate
    {
        std::array<int, 2> photocellLine{}; // barrier3_safe1_input, _safe2_input (input list B)
        std::array<int, 2> photocellContact{};
        std::array<int, 2> mode{};          // barrier31_mode, barrier32_mode
        std::array<int, 2> openOutput{};    // barrier31_output1, barrier32_output1
        std::array<int, 2> closeOutput{};   // barrier31_output2, barrier32_output2
        double openPulse = 0;
        double closePulse = 0;
        double passWait = 0;
        double guardInterval = 0;
        double closeWait = 0;               // not shown, read and written all the same
        int wiegand = 0;
        int wiegandLen = kWiegandMin;
        int wiegandCrc = 0;
        std::array<bool, 4> fobButtons{};
        std::array<int, 3> loopLine{};      // barrier3_loop1_input … loop3 (input list B)
        std::array<int, 3> loopContact{};
        int light1 = 0;
        int light2 = 0;
        bool operator==(const Gate &) const = default;
    };

    int format = int(RadioFormat::Barrier);

    // RelayPanel.
    std::array<Relay, 4> relay{};
    bool autoEnrol = false; // "Автозапись брелоков"

    // ReaderPanel.
    int wiegandType = 0;
    int wiegandLen = kWiegandMin;
    int wiegandCrc = 0;
    int buttonCode = 0;
    int loop1Line = 0; // input list A
    int loop1Contact = 0;
    int loop2Line = 0;
    int loop2Contact = 0;

    Barrier barrier;       // BarrierPanel
    Barrier lightsBarrier; // BarrierLightsPanel
    Gate gate;             // BarrierGatePanel

    bool operator==(const RadioSettings &) const = default;
};

namespace radio {

inline constexpr int kRecordBytes = 40;
inline constexpr int kRecordHexChars = 80;
// The device's standard settings.
inline const QString kDefaultRecord =
    QStringLiteral("03011A010A0000000A000000C80000000A0000000A000000010102FFFFFFFF818284850102040801");

// Item positions that the rules and the codec test for.
inline constexpr int kUnused = 0;        // "не используется" in input list A and the light list
inline constexpr int kTrigger = 1;       // relay mode "триггера"
inline constexpr int kLevel = 1;         // barrier mode "потенциальный"
inline constexpr int kFixedLength = 1;   // Wiegand type "Wiegand заданной длины"

// Refusals of the encoder.
inline QString sameOutputRefusal()
{
    return QCoreApplication::translate("RadioItems", "Нельзя выбирать одинаковый выход на открытие и закрытие");
}
inline QString noLoopRefusal()
{
    return QCoreApplication::translate("RadioItems",
                                       "Для данного режима работы необходимо задействовать хотя бы одну петлю");
}
// The refusal for line n (0 Sens 1 … 5 I/O 4, 6 relay 1 … 9 relay 4) claimed twice.
QString lineClaimedTwice(int line);
// Every message the encoder can refuse with.
QStringList refusals();

// A time in seconds as tenths: truncated after the first decimal (2.25 s is
// 22), held within 0.0-600.0 s; anything that is not a number counts as 0.
quint32 secondsToTenths(double seconds);

// The record (80 hex characters) as settings: every panel is filled from it,
// whatever its format byte says. nullopt when the text is not 80 hex digits.
std::optional<RadioSettings> settingsFromRecord(const QString &hex);
// The element that follows "0201": "23", the record length in bytes as two
// hex digits and the record of the chosen format; or the refusal.
EncodeResult config_guid_to_hex4(const RadioSettings &s);

} // namespace radio

// Item lists of the radio page, exactly as the lists show them.
namespace radioitems {
QStringList formats();
QStringList inputsA();      // with "не используется"
QStringList inputsB();      // sluice lines
QStringList contacts();
QStringList outputs();
QStringList lights();
QStringList barrierModes();
QStringList relayModes();
QStringList wiegandTypes();
QStringList crcChecks();
QStringList buttonCodes();
} // namespace radioitems

// Texts of the radio page that the page and the record description share.
namespace radiolabels {
inline QString format() { return QCoreApplication::translate("RadioLabels", "Формат работы:"); }
inline QString autoEnrol() { return QCoreApplication::translate("RadioLabels", "Автозапись брелоков"); }
inline QString mode() { return QCoreApplication::translate("RadioLabels", "Режим:"); }
inline QString pulseLength() { return QCoreApplication::translate("RadioLabels", "Длительность импульса (сек.):"); }
inline QString type() { return QCoreApplication::translate("RadioLabels", "Тип:"); }
inline QString wiegandLength() { return QCoreApplication::translate("RadioLabels", "Длина Wiegand с учетом CRC:"); }
inline QString wiegandCrc() { return QCoreApplication::translate("RadioLabels", "Проверка Wiegand CRC:"); }
inline QString buttonCode()
{
    return QCoreApplication::translate("RadioLabels", "Добавлять код кнопки в посылку Wiegand: ");
}
inline QString input() { return QCoreApplication::translate("RadioLabels", "Вход:"); }
inline QString guardInterval() { return QCoreApplication::translate("RadioLabels", "Защитный интервал (сек.):"); }
inline QString openPulse() { return QCoreApplication::translate("RadioLabels", "Импульс открытия (сек.):"); }
inline QString closePulse() { return QCoreApplication::translate("RadioLabels", "Импульс закрытия (сек.):"); }
inline QString openOutput() { return QCoreApplication::translate("RadioLabels", "Выход открытия:"); }
inline QString closeOutput() { return QCoreApplication::translate("RadioLabels", "Выход закрытия:"); }
inline QString waitPass() { return QCoreApplication::translate("RadioLabels", "Ожидание проезда (сек.):"); }
inline QString waitClose() { return QCoreApplication::translate("RadioLabels", "Ожидание закрытия (сек.):"); }
// Open-output label after the barrier mode rule (without a colon).
inline QString openOutputPulse() { return QCoreApplication::translate("RadioLabels", "Выход открытия"); }
inline QString openOutputLevel() { return QCoreApplication::translate("RadioLabels", "Выход"); }
// Groups.
inline QString wiegandOut() { return QCoreApplication::translate("RadioLabels", "Выход Wiegand"); }
inline QString wiegandIn() { return QCoreApplication::translate("RadioLabels", "Вход Wiegand"); }
inline QString loops() { return QCoreApplication::translate("RadioLabels", "Индукционные петли"); }
inline QString photocell() { return QCoreApplication::translate("RadioLabels", "Фотоэлемент безопасного закрытия"); }
inline QString barrier() { return QCoreApplication::translate("RadioLabels", "Шлагбаум"); }
inline QString barriers() { return QCoreApplication::translate("RadioLabels", "Шлагбаумы"); }
inline QString fobButtons() { return QCoreApplication::translate("RadioLabels", "Кнопки на брелоке"); }
inline QString lightsGroup() { return QCoreApplication::translate("RadioLabels", "Светофоры"); }
inline QString boomSensors() { return QCoreApplication::translate("RadioLabels", "Датчики положения стрелы"); }
// Numbered texts, n counting from 1.
QString relayGroup(int n);     // "Реле n"
QString relayButton(int n);    // "кнопка n"
QString loopInput(int n);      // "Вход петли n:"
QString lightOutput(int n);    // "Выход светофора n:"
QString boomDown(int n);       // "Стрела n опущена полностью:"
QString gateMode(int n);       // "Режим шлагбаума n:"
QString gateOpenOutput(int n); // "Выход открытия шлагбаума n:"
QString gateCloseOutput(int n);// "Выход закрытия шлагбаума n:"
} // namespace radiolabels

} // namespace kesta
