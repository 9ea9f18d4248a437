/*
 * Hooks the exchange's event signal to the overview model; the returned connection lets a caller
 * undo it.
 */
#include "overviewsource.h"

#include "comexchange.h"
#include "siteoverviewmodel.h"

namespace kesta {

QMetaObject::Connection feedFromExchange(ComExchange &exchange, SiteOverviewModel &model)
{
    return QObject::connect(&exchange, &ComExchange::eventReceived, &model, &SiteOverviewModel::onEvent);
}

} // namespace kesta
