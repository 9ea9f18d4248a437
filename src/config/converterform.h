#pragma once
// State of the converter page (TabSheet8) as plain data, and the rules that
// keep it consistent: decoding a record into it, encoding it back, and the
// rules of the Wiegand bit window (total length L, shift S, significant bits
// N, CRC allowance c). The page widgets only mirror this state.

#include "converterrecord.h"
#include "doorform.h"

#include <QString>
#include <optional>

namespace kesta {

struct SpinState
{
    int value = 0;
    int min = 0;
    int max = 0;
    bool enabled = true;
};

struct ConverterForm
{
    ChoiceState direction;
    ChoiceState sound;
    ChoiceState format;
    SpinState length{66, converter::kLengthMin, converter::kLengthMax}; // L
    ChoiceState crc;
    ChoiceState byteOrder;
    SpinState shift{0, 0, 65}; // S
    SpinState bits{64, 1, 66}; // N
    ChoiceState output;
    QString prefix;
    QString separator;
    QString suffix;
    // On while a record is being decoded: the bit-window rules do nothing.
    bool loading = false;
};

namespace converter {

// The page as the program starts: the standard settings.
ConverterForm initial();

// The keyboard field of tip 1 (prefix), 2 (separator) or 3 (suffix).
QString &sequenceText(ConverterForm &f, int tip);
const QString &sequenceText(const ConverterForm &f, int tip);

// CRC allowance c: 2 when the CRC check is on, else 0.
int crcAllowance(const ConverterForm &f);

// Setting a numeric field (by the operator, by decoding or by a rule):
// the value is clamped into the field's limits and, when it changed, the
// field's rule runs.
void setLength(ConverterForm &f, int value);
void setShift(ConverterForm &f, int value);
void setBits(ConverterForm &f, int value);

// Rules of the page, run as part of setting a field or when the operator
// changes a list.
void applyLengthRule(ConverterForm &f); // L: the maxima of S and N follow L and c
void applyShiftRule(ConverterForm &f);  // S: a grown shift is paid for by N
void applyBitsRule(ConverterForm &f);   // N: grown bits are paid for by S
void applyCrcRule(ConverterForm &f);    // CRC check: the length rule for the new c
void applyFormatRule(ConverterForm &f); // format: which of L and the CRC check the format fixes

// Decodes a record into the page (config_hex_to_guid3).
void decode(ConverterForm &f, const ConverterRecord &r);

// The record the page holds now (a choice without selection -> 0; the
// keyboard sequences as the fields hold them).
ConverterRecord recordOf(const ConverterForm &f);

// A keyboard field's text filled up on its right with "0" to 16 characters.
QString filledSequence(const QString &text);
// Why a keyboard field's text cannot be written (it must be 16 hex digits),
// naming the field (tip 1 prefix, 2 separator, 3 suffix); nullopt when it can.
std::optional<QString> sequenceRefusal(int tip, const QString &text);
// The control name of a keyboard field (tip 1 "Edit8", 2 "edit9", 3 "edit10").
QString sequenceFieldName(int tip);

// Encoding for a write (config_guid_to_hex3): fills up the keyboard fields
// (the page shows the filled text), then "2221" + the record, or the refusal
// when a keyboard field does not hold 16 hex digits.
EncodeResult encode(ConverterForm &f);

} // namespace converter
} // namespace kesta
