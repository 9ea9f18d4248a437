#pragma once
// What writing one configuration record over another changes, field by
// field, with the labels and values of `config show`: the preview before the
// page writes a record, and the differences a site comparison lists.

#include <QList>
#include <QString>
#include <optional>

namespace kesta {

struct FieldChange
{
    QString label;  // as `config show` prints it, with its colon
    QString before; // the value the device holds (or "не считано")
    QString after;  // the value written
    bool operator==(const FieldChange &) const = default;
};

// The fields of a device of this type and access-point mode (second: the
// record of access point 2) that differ between the record it holds
// (before) and the record to write (after), in the order of the page.
//
// - A field only one of the two records shows (another radio format,
//   another presentation of a door's external indication) is listed with
//   "—" on the other side.
// - A byte whose change no field shows (a list the page fixes, a value it
//   clamps, a field it hides) is listed by its byte number and label, with
//   the bytes as hex.
// - before nullopt (never read): every field of after, with "не считано".
// - Records that can't be compared field by field (not records of this
//   type, or of other lengths): one change of the whole record.
QList<FieldChange> recordChanges(quint16 type, int apMode, bool second, const std::optional<QString> &before,
                                 const QString &after);

// "label before → after".
QString changeLine(const FieldChange &c);

// The old value of a record that was never read.
QString notReadText();

} // namespace kesta
