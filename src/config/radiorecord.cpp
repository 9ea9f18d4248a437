/*
 * Converts between the radio device's 40-byte record and RadioSettings, and builds the translated
 * item lists and labels of the radio page. settingsFromRecord parses 80 hex digits into bytes and
 * fills every panel's settings from the same bytes. config_guid_to_hex4 picks one encoder by
 * format. Each encoder appends bytes in record order to a RecordBuilder, so the order of its calls
 * fixes each byte's position. It returns the element text, or a refusal together with the name of
 * the control to blame. A list position is stored in the record as position + 1, with 0 for no
 * selection.
 */
#include "radiorecord.h"

#include "hexcodec.h"

#include <QCoreApplication>

#include <QVarLengthArray>
#include <algorithm>
#include <cmath>
#include <tuple>

namespace kesta {

namespace radio {

namespace {

// Byte positions in the record.
constexpr int kFormat = 0;
constexpr int kWiegandType = 1;
constexpr int kWiegandLength = 2;
constexpr int kWiegandCrc = 3;
// Slot n occupies bytes 4 + 4n to 7 + 4n, least significant byte first, so the five slots fill
// bytes 4-23.
constexpr int kTime1 = 4; // five times of four bytes each
constexpr int kButtonCode = 24;
// Bytes 25-34, one per line: indices 0-5 are the input lines and 6-9 the relays, the same
// numbering lineClaimedTwice uses.
constexpr int kLines = 25; // Sens 1, Sens 2, I/O 1-4, relay 1-4
constexpr int kRelays = 31;
constexpr int kControl = 35; // relay control bytes / fob mask
constexpr int kEnrol = 39;

constexpr int kLineCount = 10;
constexpr int kInputLines = 6;
constexpr quint8 kFree = 0xFF;
// ORed into an input code, so a normally closed photocell is kSafe | kNc = 0x24; decoding accepts
// either form of each code.
constexpr quint8 kNc = 0x20; // added to an input function for a normally closed contact

// Line function codes.
constexpr quint8 kLoop1 = 0x01, kLoop2 = 0x02, kLoop3 = 0x03, kSafe = 0x04, kSafe2 = 0x05;
constexpr quint8 kOpen = 0x81, kClose = 0x82, kLevelOut = 0x83, kLight1 = 0x84, kLight2 = 0x85;
constexpr quint8 kOpen2 = 0x86, kClose2 = 0x87, kLevelOut2 = 0x88;

// Fixed times, tenths of a second.
constexpr quint32 kOneSecond = 10;
constexpr quint32 kTwentySeconds = 200;

using Record = std::array<quint8, kRecordBytes>;

// A list byte decoded against the items of its list (the record limits
// take their ranges from the same lists).
int choiceOf(quint8 code, const QStringList &items)
{
    // Record codes are list positions plus one. With the two Wiegand types, code 2 gives position
    // 1 (kFixedLength), while code 0 or code 3 gives kNone.
    return code >= 1 && code <= items.size() ? code - 1 : RadioSettings::kNone;
}

quint8 codeOf(int index)
{
    // The inverse of choiceOf: position 0 becomes code 1, and kNone or any other negative position
    // becomes 0.
    return index >= 0 ? quint8(index + 1) : quint8(0);
}

quint8 contact(int mode)
{
    // Contact list position 1 is NC and adds the kNc bit; NO and any other value add nothing.
    return mode == 1 ? kNc : 0;
}

bool level(int mode)
{
    return mode == kLevel;
}

double seconds(const Record &r, int slot)
{
    const int at = kTime1 + 4 * slot;
    // Little-endian: bytes C8 00 00 00 give 200 tenths, which is 20.0 s. The value is capped at
    // kTenthsMax before dividing.
    const quint32 tenths = quint32(r[at]) | quint32(r[at + 1]) << 8 | quint32(r[at + 2]) << 16
        | quint32(r[at + 3]) << 24;
    return double(std::min<quint32>(tenths, kTenthsMax)) / 10.0;
}

std::array<bool, 4> buttons(quint8 mask)
{
    // Bit 0 is fob button 1 and bit 3 is button 4. Higher bits, such as the relay trigger flag
    // 0x10, are ignored here.
    return {bool(mask & 1), bool(mask & 2), bool(mask & 4), bool(mask & 8)};
}

quint8 mask(const std::array<bool, 4> &bt)
{
    return quint8((bt[0] ? 1 : 0) | (bt[1] ? 2 : 0) | (bt[2] ? 4 : 0) | (bt[3] ? 8 : 0));
}

int wiegandLength(int value)
{
    // The length byte read from the record, or the value set in the field, is forced into
    // kWiegandMin..kWiegandMax in both directions.
    return std::clamp(value, kWiegandMin, kWiegandMax);
}

// Photocell, loop or sensor: the first input line (1-6) holding code or
// code + 20; nullopt when none does.
struct Found
{
    int line;    // 1-6
    int contact; // 0 NO, 1 NC
};
std::optional<Found> firstLine(const Record &r, quint8 code)
{
    // Scans Sens 1 to I/O 4 in order and returns at the first match, so when two lines hold the
    // same code the lower line wins.
    for (int k = 1; k <= kInputLines; ++k) {
        const quint8 v = r[kLines + k - 1];
        if (v == code || v == (code | kNc))
            return Found{k, v == code ? 0 : 1};
    }
    return std::nullopt;
}

// Barrier mode and outputs from the relay bytes (later relays override).
void barrierOutputs(const Record &r, quint8 level, quint8 open, quint8 close, int &mode, int &output1, int &output2)
{
    // Defaults apply when no relay byte matches: pulse mode, with both outputs on relay 1.
    mode = 0;
    output1 = 0;
    output2 = 0;
    // Each matching relay overwrites what earlier ones set. For example, with relays holding 81 FF
    // 83 FF, relay 0 sets output 0, then relay 2 switches the mode to level with output 2. A close
    // output found earlier is kept.
    for (int rl = 0; rl < 4; ++rl) {
        const quint8 v = r[kRelays + rl];
        if (v == level) {
            mode = kLevel;
            output1 = rl;
        } else if (v == open) {
            mode = 0;
            output1 = rl;
        } else if (v == close) {
            mode = 0;
            output2 = rl;
        }
    }
}

// Light outputs: I/O 1 … relay 4 are light-list items 1 … 8; the last line wins.
int lightOf(const Record &r, quint8 code)
{
    // Item 0 of the light list means "не используется". It is returned when no line from I/O 1 to
    // relay 4 holds the code.
    int index = kUnused;
    for (int i = 1; i <= 8; ++i)
        if (r[kLines + 1 + i] == code)
            index = i;
    return index;
}

void decodeBarrier(const Record &r, RadioSettings::Barrier &b)
{
    // Shared by both barrier panels. The loops and lights that only the lights barrier has are
    // filled in afterwards by settingsFromRecord.
    b.wiegand = choiceOf(r[kWiegandType], radioitems::wiegandTypes());
    b.wiegandLen = wiegandLength(r[kWiegandLength]);
    b.wiegandCrc = choiceOf(r[kWiegandCrc], radioitems::crcChecks());
    b.openPulse = seconds(r, 0);
    b.closePulse = seconds(r, 1);
    b.passWait = seconds(r, 2);
    b.guardInterval = seconds(r, 3);
    b.closeWait = seconds(r, 4);
    const std::optional<Found> safe = firstLine(r, kSafe);
    // Input list A puts "не используется" at 0, so line numbers 1-6 can be used as list positions
    // directly.
    b.photocellLine = safe ? safe->line : kUnused;
    b.photocellContact = safe ? safe->contact : 0;
    barrierOutputs(r, kLevelOut, kOpen, kClose, b.mode, b.openOutput, b.closeOutput);
    b.fobButtons = buttons(r[kControl]);
}

// ---- encoding

class RecordBuilder
{
public:
    void byte(quint8 v) { m_bytes.append(v); }
    void time(double s)
    {
        // Seconds go through secondsToTenths: they are truncated to tenths and capped. The four
        // bytes follow low byte first, the layout that seconds() reads back.
        const quint32 t = secondsToTenths(s);
        for (int i = 0; i < 4; ++i)
            m_bytes.append(quint8(t >> (8 * i)));
    }
    void tenths(quint32 t)
    {
        for (int i = 0; i < 4; ++i)
            m_bytes.append(quint8(t >> (8 * i)));
    }
    // Bytes 1-3. The length is clamped again here, so an out-of-range field still produces a byte
    // within limits.
    void wiegand(int type, int length, int crc)
    {
        byte(codeOf(type));
        byte(quint8(wiegandLength(length)));
        byte(codeOf(crc));
    }
    // Time slots 0-4 for the formats that have no editable times: 1 s, 1 s, 20 s, 1 s, 1 s.
    void fixedTimes()
    {
        tenths(kOneSecond);
        tenths(kOneSecond);
        tenths(kTwentySeconds);
        tenths(kOneSecond);
        tenths(kOneSecond);
    }
    // "23", the length in bytes and the record, as HexText.
    QString element() const
    {
        static constexpr char digits[] = "0123456789ABCDEF";
        // Four leading digits plus two per byte; a 40-byte record becomes "2328" followed by 80
        // digits, 84 characters in all.
        QString s(4 + 2 * m_bytes.size(), Qt::Uninitialized);
        QChar *out = s.data();
        const auto put = [&out](quint8 b) {
            *out++ = QLatin1Char(digits[b >> 4]);
            *out++ = QLatin1Char(digits[b & 15]);
        };
        put(0x23);
        // The length byte counts only the record, not the 23 byte or itself. It is 0x28 for 40
        // bytes and 0x27 for the 39-byte record.
        put(quint8(m_bytes.size()));
        for (quint8 b : m_bytes)
            put(b);
        return s;
    }

private:
    QVarLengthArray<quint8, kRecordBytes> m_bytes;
};

// One claim on a line: when the candidate names the line, its code, and the
// control that names it.
struct Claim
{
    // Whether the candidate's setting selects the line under test. Claims whose setting selects
    // another line are skipped.
    bool names;
    quint8 code;
    // Control name reported with a refusal. It is a string literal, so the pointer stays valid.
    const char *field;
};

// Bytes 0-24 of the barrier formats (Barrier and Gate name their fields alike).
template <typename B>
void barrierHead(RecordBuilder &out, RadioFormat format, const B &b)
{
    // The enum values run from 0 in list order, so the format byte is the list position plus one,
    // as choiceOf expects when decoding.
    out.byte(quint8(format) + 1);
    out.wiegand(b.wiegand, b.wiegandLen, b.wiegandCrc);
    for (double t : {b.openPulse, b.closePulse, b.passWait, b.guardInterval, b.closeWait})
        out.time(t);
    // Byte 24, the button-code byte, is always 1, the code codeOf gives for the first button-code
    // item.
    out.byte(1);
}

// Bytes 35-39 of the barrier formats: the fob mask, three zeros, enrolment off.
EncodeResult barrierTail(RecordBuilder &out, const std::array<bool, 4> &bt)
{
    // Byte 35 carries the fob mask. Bytes 36-38 are zero, and byte 39 is 1, which decodes as
    // autoEnrol false since only 2 means on.
    out.byte(mask(bt));
    out.byte(0);
    out.byte(0);
    out.byte(0);
    out.byte(1);
    return {out.element(), {}, {}};
}

// Bytes 25-34 of formats 4 and 5: each line gets the code of the one
// candidate that names it, FF without one; a second claim refuses the write
// and names the control that made it.
template <typename Candidates>
EncodeResult assignLines(RecordBuilder &out, Candidates candidates, const std::array<bool, 4> &bt)
{
    // Lines are collected first and appended only after every line has been checked. A refusal
    // therefore returns before any line byte reaches the builder.
    std::array<quint8, kLineCount> lines{};
    for (int line = 0; line < kLineCount; ++line) {
        std::optional<quint8> code;
        for (const Claim &c : candidates(line)) {
            if (!c.names)
                continue;
            if (code)
                return {std::nullopt, lineClaimedTwice(line), QLatin1String(c.field)};
            code = c.code;
        }
        // A line that no candidate names is written as FF.
        lines[size_t(line)] = code.value_or(kFree);
    }
    for (quint8 b : lines)
        out.byte(b);
    return barrierTail(out, bt);
}

EncodeResult encodeRelay(const RadioSettings &s)
{
    RecordBuilder out;
    out.byte(quint8(RadioFormat::Relay) + 1);
    // The relay format has no reader settings. Type code 1, the minimum length and CRC code 1 are
    // written in their place.
    out.wiegand(0, kWiegandMin, 0);
    for (const RadioSettings::Relay &r : s.relay)
        out.time(r.time);
    // The four relay times fill slots 0-3, and slot 4 is a fixed 1 s.
    out.tenths(kOneSecond);
    out.byte(1);
    for (quint8 b : {kLoop1, kLoop2, kFree, kFree, kFree, kFree, kOpen, kClose, kLight1, kLight2})
        out.byte(b);
    // Byte 35 + n for relay n holds bit 0x10 for trigger mode plus the fob mask in bits 0-3;
    // settingsFromRecord reads back both parts.
    for (const RadioSettings::Relay &r : s.relay)
        out.byte(quint8((r.mode == kTrigger ? 0x10 : 0) | mask(r.fobButtons)));
    // Byte 39: 2 turns automatic fob enrolment on and 1 leaves it off, the same test
    // settingsFromRecord makes.
    out.byte(s.autoEnrol ? 2 : 1);
    return {out.element(), {}, {}};
}

EncodeResult encodeReader(const RadioSettings &s)
{
    RecordBuilder out;
    out.byte(quint8(RadioFormat::Reader) + 1);
    out.wiegand(s.wiegandType, s.wiegandLen, s.wiegandCrc);
    out.fixedTimes();
    out.byte(codeOf(s.buttonCode));
    for (int k = 1; k <= kInputLines; ++k) {
        // Loop 1 is tested first, so if both loops name the same line only loop 1 is written
        // there. No refusal is raised.
        if (s.loop1Line == k)
            out.byte(kLoop1 | contact(s.loop1Contact));
        else if (s.loop2Line == k)
            out.byte(kLoop2 | contact(s.loop2Contact));
        else
            out.byte(kFree);
    }
    for (quint8 b : {kOpen, kClose, kLight1, kLight2})
        out.byte(b);
    // Bytes 35-38 are zero: the reader format carries no fob mask.
    for (int i = 0; i < 4; ++i)
        out.byte(0);
    out.byte(1);
    return {out.element(), {}, {}};
}

EncodeResult encodeBarrier(const RadioSettings &s)
{
    const RadioSettings::Barrier &b = s.barrier;
    const bool lvl = level(b.mode);
    // The check applies only in pulse mode. In level mode the close output is never written, so
    // the two outputs may be equal.
    if (!lvl && b.openOutput == b.closeOutput)
        return {std::nullopt, sameOutputRefusal(), QStringLiteral("barrier1_output2")};
    RecordBuilder out;
    barrierHead(out, RadioFormat::Barrier, b);
    for (int k = 1; k <= kInputLines; ++k)
        out.byte(b.photocellLine == k ? quint8(kSafe | contact(b.photocellContact)) : kFree);
    for (int r = 0; r < 4; ++r) {
        // The open output is tested first. In level mode it receives the single level code, and
        // the close output is left FF.
        if (b.openOutput == r)
            out.byte(lvl ? kLevelOut : kOpen);
        else if (!lvl && b.closeOutput == r)
            out.byte(kClose);
        else
            out.byte(kFree);
    }
    return barrierTail(out, b.fobButtons);
}

EncodeResult encodeBarrierLights(const RadioSettings &s)
{
    const RadioSettings::Barrier &b = s.lightsBarrier;
    // Both loops at "не используется" (position 0) is refused before any bytes are built. One used
    // loop is enough.
    if (b.loop1Line <= kUnused && b.loop2Line <= kUnused)
        return {std::nullopt, noLoopRefusal(), QStringLiteral("barrier2_loop1_input")};
    const bool lvl = level(b.mode);
    RecordBuilder out;
    barrierHead(out, RadioFormat::BarrierLights, b);
    const auto candidates = [&](int line) {
        if (line < kInputLines) {
            const int k = line + 1;
            const bool io = line >= 2;
            return QVarLengthArray<Claim, 6>{
                {b.photocellLine == k, quint8(kSafe | contact(b.photocellContact)), "barrier2_safe_input"},
                {b.loop1Line == k, quint8(kLoop1 | contact(b.loop1Contact)), "barrier2_loop1_input"},
                {b.loop2Line == k, quint8(kLoop2 | contact(b.loop2Contact)), "barrier2_loop2_input"},
                {io && b.light1 == k - 2, kLight1, "barrier2_light1"},
                {io && b.light2 == k - 2, kLight2, "barrier2_light2"},
            };
        }
        // Relay r (0-3) is output list position r and light item r + 5, because items 5-8 of the
        // light list are relays 1-4.
        const int r = line - kInputLines;
        return QVarLengthArray<Claim, 6>{
            {b.openOutput == r, lvl ? kLevelOut : kOpen, "barrier2_output1"},
            {!lvl && b.closeOutput == r, kClose, "barrier2_output2"},
            {b.light1 == r + 5, kLight1, "barrier2_light1"},
            {b.light2 == r + 5, kLight2, "barrier2_light2"},
        };
    };
    return assignLines(out, candidates, b.fobButtons);
}

EncodeResult encodeGate(const RadioSettings &s)
{
    const RadioSettings::Gate &g = s.gate;
    const bool lvl1 = level(g.mode[0]);
    const bool lvl2 = level(g.mode[1]);
    RecordBuilder out;
    barrierHead(out, RadioFormat::Gate, g);
    // The sluice uses input list B, which has no "не используется" item. Position p is line p, so
    // each photocell and each loop always names one line.
    const auto candidates = [&](int line) {
        if (line < kInputLines) {
            const bool io = line >= 2;
            return QVarLengthArray<Claim, 7>{
                {g.photocellLine[0] == line, quint8(kSafe | contact(g.photocellContact[0])), "barrier3_safe1_input"},
                {g.photocellLine[1] == line, quint8(kSafe2 | contact(g.photocellContact[1])), "barrier3_safe2_input"},
                {g.loopLine[0] == line, quint8(kLoop1 | contact(g.loopContact[0])), "barrier3_loop1_input"},
                {g.loopLine[1] == line, quint8(kLoop2 | contact(g.loopContact[1])), "barrier3_loop2_input"},
                {g.loopLine[2] == line, quint8(kLoop3 | contact(g.loopContact[2])), "barrier3_loop3_input"},
                {io && g.light1 == line - 1, kLight1, "barrier3_light1"},
                {io && g.light2 == line - 1, kLight2, "barrier3_light2"},
            };
        }
        const int r = line - kInputLines;
        return QVarLengthArray<Claim, 7>{
            {g.openOutput[0] == r, lvl1 ? kLevelOut : kOpen, "barrier31_output1"},
            {!lvl1 && g.closeOutput[0] == r, kClose, "barrier31_output2"},
            {g.openOutput[1] == r, lvl2 ? kLevelOut2 : kOpen2, "barrier32_output1"},
            {!lvl2 && g.closeOutput[1] == r, kClose2, "barrier32_output2"},
            {g.light1 == r + 5, kLight1, "barrier3_light1"},
            {g.light2 == r + 5, kLight2, "barrier3_light2"},
        };
    };
    return assignLines(out, candidates, g.fobButtons);
}

// No format chosen (a record with an unknown format byte was read): the
// 39-byte record.
EncodeResult encodeUnknown(const RadioSettings &s)
{
    RecordBuilder out;
    // Format byte 1. The record carries the reader fields, fixed times and line bytes, and ends
    // after four bytes of 1 at byte 38, 39 bytes long.
    out.byte(1);
    out.wiegand(s.wiegandType, s.wiegandLen, s.wiegandCrc);
    out.fixedTimes();
    out.byte(codeOf(s.buttonCode));
    out.byte(2);
    out.byte(3);
    for (int i = 0; i < 8; ++i)
        out.byte(kFree);
    for (int i = 0; i < 4; ++i)
        out.byte(1);
    return {out.element(), {}, {}};
}

} // namespace

QString lineClaimedTwice(int line)
{
    static const char *const names[kLineCount] = {"Sens 1",
                                                  "Sens 2",
                                                  "I/O 1",
                                                  "I/O 2",
                                                  "I/O 3",
                                                  "I/O 4",
                                                  QT_TRANSLATE_NOOP("RadioItems", "Реле1"),
                                                  QT_TRANSLATE_NOOP("RadioItems", "Реле2"),
                                                  QT_TRANSLATE_NOOP("RadioItems", "Реле3"),
                                                  QT_TRANSLATE_NOOP("RadioItems", "Реле4")};
    // Anything other than 0-9 gives an empty string.
    if (line < 0 || line >= kLineCount)
        return {};
    // Only the relay names are marked for translation. For the Sens and I/O names the lookup falls
    // back to the literal text, because no translation entry was marked for them.
    const QString name = QCoreApplication::translate("RadioItems", names[line]);
    if (line < 2)
        return QCoreApplication::translate("RadioItems", "Вход \"%1\" можно использовать только один раз").arg(name);
    if (line < kInputLines)
        return QCoreApplication::translate("RadioItems", "Вход-выход \"%1\" можно использовать только один раз")
            .arg(name);
    return QCoreApplication::translate("RadioItems", "Выход \"%1\" можно использовать только один раз").arg(name);
}

QStringList refusals()
{
    // Twelve messages: the two fixed refusals, then one for each of the ten lines in line order.
    QStringList out{sameOutputRefusal(), noLoopRefusal()};
    for (int line = 0; line < kLineCount; ++line)
        out << lineClaimedTwice(line);
    return out;
}

quint32 secondsToTenths(double s)
{
    // The negated comparison is also true for NaN, so NaN, 0 and negative values all give 0.
    if (!(s > 0)) // also not a number
        return 0;
    // 600 s and above are held at kTenthsMax, which also keeps the product below within range.
    if (s >= 600.0)
        return kTenthsMax;
    // Whole microseconds first, so that 2.3 (2.2999…) is 23 tenths, not 22.
    return quint32(std::llround(s * 1e6) / 100000);
}

std::optional<RadioSettings> settingsFromRecord(const QString &hex)
{
    // Only the length is checked here. Every character is still parsed below, and any non-hex
    // digit rejects the whole text.
    if (hex.size() != kRecordHexChars)
        return std::nullopt;
    Record r{};
    for (int i = 0; i < kRecordBytes; ++i) {
        const int hi = hexdigit(hex.at(2 * i));
        const int lo = hexdigit(hex.at(2 * i + 1));
        if (hi < 0 || lo < 0)
            return std::nullopt;
        r[size_t(i)] = quint8(hi << 4 | lo);
    }

    RadioSettings s;
    // A format byte outside 1-5 gives kNone, and config_guid_to_hex4 then writes the 39-byte
    // record.
    s.format = choiceOf(r[kFormat], radioitems::formats());

    // Radio reader; a later line overrides an earlier one.
    s.wiegandType = choiceOf(r[kWiegandType], radioitems::wiegandTypes());
    s.wiegandLen = wiegandLength(r[kWiegandLength]);
    s.wiegandCrc = choiceOf(r[kWiegandCrc], radioitems::crcChecks());
    s.buttonCode = choiceOf(r[kButtonCode], radioitems::buttonCodes());
    s.loop1Line = s.loop2Line = kUnused;
    s.loop1Contact = s.loop2Contact = 0;
    // The loop does not break, so a later line overrides an earlier one here. The lights barrier
    // and the sluice instead take the first line.
    for (int k = 1; k <= kInputLines; ++k) {
        const quint8 v = r[kLines + k - 1];
        if (v == kLoop1 || v == (kLoop1 | kNc)) {
            s.loop1Line = k;
            s.loop1Contact = v == kLoop1 ? 0 : 1;
        } else if (v == kLoop2 || v == (kLoop2 | kNc)) {
            s.loop2Line = k;
            s.loop2Contact = v == kLoop2 ? 0 : 1;
        }
    }

    // Radio relay.
    for (int n = 0; n < 4; ++n) {
        RadioSettings::Relay &rl = s.relay[size_t(n)];
        rl.time = seconds(r, n);
        const quint8 control = r[kControl + n];
        rl.fobButtons = buttons(control);
        rl.mode = control & 0x10 ? kTrigger : 0;
    }
    s.autoEnrol = r[kEnrol] == 2;

    // Barrier; barrier with lights adds the loops (first line wins) and the lights.
    decodeBarrier(r, s.barrier);
    decodeBarrier(r, s.lightsBarrier);
    for (auto [code, input, mode] : {std::tuple{kLoop1, &s.lightsBarrier.loop1Line, &s.lightsBarrier.loop1Contact},
                                     std::tuple{kLoop2, &s.lightsBarrier.loop2Line, &s.lightsBarrier.loop2Contact}}) {
        const std::optional<Found> f = firstLine(r, code);
        *input = f ? f->line : kUnused;
        *mode = f ? f->contact : 0;
    }
    s.lightsBarrier.light1 = lightOf(r, kLight1);
    s.lightsBarrier.light2 = lightOf(r, kLight2);

    // Sluice: lines of input list B (Sens 1 = 0); first line wins.
    RadioSettings::Gate &g = s.gate;
    // The sluice reuses the Wiegand values already decoded for the plain barrier instead of
    // decoding bytes 1-3 again.
    g.wiegand = s.barrier.wiegand;
    g.wiegandLen = s.barrier.wiegandLen;
    g.wiegandCrc = s.barrier.wiegandCrc;
    g.openPulse = seconds(r, 0);
    g.closePulse = seconds(r, 1);
    g.passWait = seconds(r, 2);
    g.guardInterval = seconds(r, 3);
    g.closeWait = seconds(r, 4);
    const auto sensor = [&](quint8 code, int &input, int &mode) {
        const std::optional<Found> f = firstLine(r, code);
        // List B positions start at Sens 1 = 0, hence line - 1. A missing sensor also becomes 0,
        // so it reads back as Sens 1.
        input = f ? f->line - 1 : 0;
        mode = f ? f->contact : 0;
    };
    sensor(kSafe, g.photocellLine[0], g.photocellContact[0]);
    sensor(kSafe2, g.photocellLine[1], g.photocellContact[1]);
    sensor(kLoop1, g.loopLine[0], g.loopContact[0]);
    sensor(kLoop2, g.loopLine[1], g.loopContact[1]);
    sensor(kLoop3, g.loopLine[2], g.loopContact[2]);
    barrierOutputs(r, kLevelOut, kOpen, kClose, g.mode[0], g.openOutput[0], g.closeOutput[0]);
    // The second barrier is read from its own codes, so the outputs of the two barriers are
    // decoded independently.
    barrierOutputs(r, kLevelOut2, kOpen2, kClose2, g.mode[1], g.openOutput[1], g.closeOutput[1]);
    g.light1 = s.lightsBarrier.light1;
    g.light2 = s.lightsBarrier.light2;
    g.fobButtons = buttons(r[kControl]);
    return s;
}

EncodeResult config_guid_to_hex4(const RadioSettings &s)
{
    // Dispatches on the stored list position. kNone or any other value outside the five formats
    // falls to encodeUnknown.
    switch (s.format) {
    case int(RadioFormat::Relay):
        return encodeRelay(s);
    case int(RadioFormat::Reader):
        return encodeReader(s);
    case int(RadioFormat::Barrier):
        return encodeBarrier(s);
    case int(RadioFormat::BarrierLights):
        return encodeBarrierLights(s);
    case int(RadioFormat::Gate):
        return encodeGate(s);
    default:
        return encodeUnknown(s);
    }
}

} // namespace radio

namespace radioitems {

// Built at each call, in the interface language.
QStringList formats()
{
    // The lists are rebuilt and translated on every call, so a change of interface language shows
    // on the next call. The order of these items fixes the format codes 1-5.
    const QStringList items{QCoreApplication::translate("RadioItems", "Радиореле"),
                            QCoreApplication::translate("RadioItems", "Радиосчитыватель"),
                            QCoreApplication::translate("RadioItems", "Шлагбаум"),
                            QCoreApplication::translate("RadioItems", "Шлагбаум с индикацией"),
                            QCoreApplication::translate("RadioItems", "Шлюз из шлагбаумов")};
    return items;
}
QStringList inputsA()
{
    // Position p of list B is position p + 1 of list A. The sluice decoding subtracts 1 for that
    // reason.
    const QStringList items = QStringList{QCoreApplication::translate("RadioItems", "не используется")} + inputsB();
    return items;
}
QStringList inputsB()
{
    const QStringList items{QStringLiteral("Sens 1"), QStringLiteral("Sens 2"), QStringLiteral("I/O 1"),
                            QStringLiteral("I/O 2"),  QStringLiteral("I/O 3"),  QStringLiteral("I/O 4")};
    return items;
}
QStringList contacts()
{
    const QStringList items{QCoreApplication::translate("RadioItems", "норм-разомкнутый (NO)"),
                            QCoreApplication::translate("RadioItems", "норм-замкнутый (NC)")};
    return items;
}
QStringList outputs()
{
    const QStringList items{
        QCoreApplication::translate("RadioItems", "Реле1"), QCoreApplication::translate("RadioItems", "Реле2"),
        QCoreApplication::translate("RadioItems", "Реле3"), QCoreApplication::translate("RadioItems", "Реле4")};
    return items;
}
QStringList lights()
{
    // Item order fixes the codes lightOf and the encoders compute: I/O 1-4 are items 1-4 and
    // relays 1-4 are items 5-8.
    const QStringList items{QCoreApplication::translate("RadioItems", "не используется"),
                            QStringLiteral("I/O 1"),
                            QStringLiteral("I/O 2"),
                            QStringLiteral("I/O 3"),
                            QStringLiteral("I/O 4"),
                            QCoreApplication::translate("RadioItems", "Реле 1"),
                            QCoreApplication::translate("RadioItems", "Реле 2"),
                            QCoreApplication::translate("RadioItems", "Реле 3"),
                            QCoreApplication::translate("RadioItems", "Реле 4")};
    return items;
}
QStringList barrierModes()
{
    const QStringList items{QCoreApplication::translate("RadioItems", "импульсный"),
                            QCoreApplication::translate("RadioItems", "потенциальный")};
    return items;
}
QStringList relayModes()
{
    const QStringList items{QCoreApplication::translate("RadioItems", "импульсный"),
                            QCoreApplication::translate("RadioItems", "триггера")};
    return items;
}
QStringList wiegandTypes()
{
    // Position 1 is kFixedLength, the type that enables the length and CRC fields on the page.
    const QStringList items{QCoreApplication::translate("RadioItems", "Wiegand авто"),
                            QCoreApplication::translate("RadioItems", "Wiegand заданной длины")};
    return items;
}
QStringList crcChecks()
{
    const QStringList items{QCoreApplication::translate("RadioItems", "включена"),
                            QCoreApplication::translate("RadioItems", "отключена")};
    return items;
}
QStringList buttonCodes()
{
    // Item positions plus one are the values of byte 24, so item 0 ("нет") is code 1, the value
    // barrierHead writes.
    const QStringList items{QCoreApplication::translate("RadioItems", "нет"),
                            QCoreApplication::translate("RadioItems", "4 бита в начале"),
                            QCoreApplication::translate("RadioItems", "8 бит в начале"),
                            QCoreApplication::translate("RadioItems", "4 бита в конце"),
                            QCoreApplication::translate("RadioItems", "8 бит в конце")};
    return items;
}

} // namespace radioitems

namespace radiolabels {
// The numbered texts take n counting from 1 and insert it into the translated pattern.
QString relayGroup(int n) { return QCoreApplication::translate("RadioLabels", "Реле %1").arg(n); }
QString relayButton(int n) { return QCoreApplication::translate("RadioLabels", "кнопка %1").arg(n); }
QString loopInput(int n) { return QCoreApplication::translate("RadioLabels", "Вход петли %1:").arg(n); }
QString lightOutput(int n) { return QCoreApplication::translate("RadioLabels", "Выход светофора %1:").arg(n); }
QString boomDown(int n) { return QCoreApplication::translate("RadioLabels", "Стрела %1 опущена полностью:").arg(n); }
QString gateMode(int n) { return QCoreApplication::translate("RadioLabels", "Режим шлагбаума %1:").arg(n); }
QString gateOpenOutput(int n)
{
    return QCoreApplication::translate("RadioLabels", "Выход открытия шлагбаума %1:").arg(n);
}
QString gateCloseOutput(int n)
{
    return QCoreApplication::translate("RadioLabels", "Выход закрытия шлагбаума %1:").arg(n);
}
} // namespace radiolabels
} // namespace kesta
