#pragma once
// Where the overview's events come from: the exchange's event signal, the
// same one the events page reads. The one place that knows its form.

#include <QMetaObject>

namespace kesta {

class ComExchange;
class SiteOverviewModel;

// Feeds every event the exchange receives to the model, for as long as both live.
QMetaObject::Connection feedFromExchange(ComExchange &exchange, SiteOverviewModel &model);

} // namespace kesta
