#pragma once
// Why a device, or a hub's table, could not be read into a backup, kept as
// facts: the step, its access point, what happened, the device's result code
// and a detail. site.json stores them in words that do not depend on the
// interface language; failureText() says them in it, wherever they are shown
// (the backup's table and progress lines, a restore's refusal, the compare).

#include "accesspoint.h"
#include "opresult.h"

#include <QString>
#include <optional>

namespace kesta::ops {

// The step of a backup that failed.
enum class SiteStep {
    None,        // the device as a whole (not found, its mode not answered)
    DeviceTable, // a hub's table of devices
    Record,      // a configuration record
    WorkingMode,
    Keys,        // a key memory
};

enum class SiteFailureKind {
    NoAnswer,     // no answer in time
    DeviceError,  // the device answered with a result code (code)
    BadAnswer,    // an answer without what was asked for (detail: its bytes, hex)
    AdapterLost,  // the adapter reaching the device went away
    Stopped,      // the operator (or a signal) stopped the backup
    NotFound,     // the device is not on the site
    NoModeAnswer, // the device did not answer the access-point mode question
    Refused,      // an operation refused before sending (detail: its text)
    Other,        // an older backup's reason that names none of these (detail: as it was stored)
};

struct SiteFailure
{
    SiteStep step = SiteStep::None;
    AccessPoint ap = AccessPoint::Whole;
    SiteFailureKind kind = SiteFailureKind::NoAnswer;
    int code = 0;   // DeviceError only
    QString detail; // BadAnswer, Refused, Other

    // The failure of an operation in a step: its kind, its code or detail.
    static SiteFailure of(SiteStep step, AccessPoint ap, const OpError &error);
    bool operator==(const SiteFailure &) const = default;
};

// The failure in the interface language: "чтение ключей ТД#2: Команда не
// выполнена", "устройство не найдено на объекте".
QString failureText(const SiteFailure &failure);

// How site.json names steps and kinds ("keys", "noAnswer" …), and back.
QString stepKey(SiteStep step);
std::optional<SiteStep> stepOfKey(const QString &key);
QString kindKey(SiteFailureKind kind);
std::optional<SiteFailureKind> kindOfKey(const QString &key);

// A reason as site.json of format 1 stored it (a Russian sentence): the
// facts where it reads as one of the sentences that format wrote, else kind
// Other with the text (after the step, where one is named) as detail.
SiteFailure failureOfStoredText(const QString &stored);

} // namespace kesta::ops
