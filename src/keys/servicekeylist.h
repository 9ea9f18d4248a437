#pragma once
// The service page's list of key numbers: one decimal number a line, made by
// the generator, checked before a bulk write, and sorted.

#include <QRandomGenerator>
#include <QStringList>
#include <optional>
#include <vector>

namespace kesta::keys {

// A key number of the list with its CRC group (over its 8 bytes).
struct ServiceKey
{
    quint64 number = 0;
    quint8 crc = 0;
    bool operator==(const ServiceKey &) const = default;
};

// The list ready for a bulk write.
struct PreparedKeys
{
    std::vector<ServiceKey> keys; // in write order: CRC group, then bytes least significant first
    QStringList skipped;          // the trimmed lines that were left out, in list order
    int lines = 0;                // every line of the list, the skipped ones included
};

// The number of one line (trimmed first), or nullopt when the line is empty,
// longer than 20 characters, holds anything but digits, is larger than
// 18446744073709551615 or reads as 0.
std::optional<quint64> parseKeyLine(const QString &line);

// An unsigned decimal number; text that does not read as one gives 0.
quint64 readKeyNumber(const QString &text);

// The generator. random: `count` numbers of 13 to 19 digits drawn uniformly,
// with "1" in front when the first digit drawn is 0. Otherwise `count`
// consecutive numbers from `start` (a signed 64-bit decimal); nullopt when
// the start number is 0 or does not read (nothing is generated).
std::optional<QStringList> generateKeyLines(bool random, const QString &start, int count,
                                            QRandomGenerator &rng);

// The lines read as unsigned decimal numbers (unreadable text gives 0),
// sorted ascending and written back in decimal.
QStringList sortKeyLines(const QStringList &lines);

// The lines checked (parseKeyLine) and the numbers sorted in write order.
PreparedKeys prepareBulkKeys(const QStringList &lines);

} // namespace kesta::keys
