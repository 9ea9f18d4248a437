#pragma once
// Where each device type keeps its configuration record on the wire: the tag
// of the record in read answers and writes, its length, and the rule that
// refuses a record before it is written. One table for the whole program:
// the pages, the operations library and the command-line tool ask it.
//
// A device type with a record of its own gets one entry in recordformat.cpp
// (its tag and length from protocol.h, its refusal rule when it has one, and
// its description); every other type is configured as a door controller.

#include "recordfields.h"
#include "recordlimits.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace kesta {

struct RecordFormat
{
    // Why a record may not be written to a device in this access-point mode
    // (the message the operator sees), or nullopt when it may.
    using Refusal = std::function<std::optional<QString>(const QString &record, int apMode)>;
    // The record as its page shows it after a read, field by field, for
    // reading a configuration without the app; the device's type and
    // access-point mode, and which access point (second: 2) it is for,
    // choose the door page and its presentation. Empty when the text is not
    // a record of this format.
    using Description =
        std::function<RecordFields(const QString &record, quint16 deviceType, int apMode, bool second)>;
    // The record's bytes grouped into its fields, with the page's labels
    // (a radio record's times are named after its format byte).
    using Layout = std::function<QList<FieldLimit>(const QString &record)>;

    quint8 tag = 0;
    int bytes = 0;
    Refusal refusal;
    Description fields;
    Layout layout;
    // A shorter record the device also takes in a write (0: none). The radio
    // controller's page writes 39 bytes when no format is chosen.
    int shortBytes = 0;

    int hexChars() const { return 2 * bytes; }
    // "label value", a line a field: what `config show` prints.
    QStringList describe(const QString &record, quint16 deviceType, int apMode, bool second) const
    {
        return fieldLines(fields(record, deviceType, apMode, second));
    }
    // True when a record of this many hex characters may be written.
    bool writable(qsizetype chars) const { return chars == hexChars() || (shortBytes && chars == 2 * shortBytes); }
    // The lengths a write takes, for messages: "44", or "80 или 78".
    QString writableChars() const;
    // Element header of a record of `chars` hex characters in a write: tag
    // and length byte ("0316").
    QString header(qsizetype chars) const;
};

// The format of a device type's record.
const RecordFormat &recordFormat(quint16 deviceType);

} // namespace kesta
