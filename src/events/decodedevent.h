#pragma once
// One event as the events table and the event log see it.

#include <QString>
#include <QtGlobal>

namespace kesta {

struct DecodedEvent
{
    // Local wall-clock time of arrival in whole seconds: Julian day × 86400 +
    // seconds since midnight (see EventDecoder::stampOf / timeText).
    qint64 stamp = 0;
    QString controller;
    QString text;
    quint64 key = 0;
};

} // namespace kesta
