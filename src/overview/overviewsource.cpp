#include "overviewsource.h"

#include "comexchange.h"
#include "siteoverviewmodel.h"
#include "taglist.h"

namespace kesta {

QMetaObject::Connection feedFromExchange(ComExchange &exchange, SiteOverviewModel &model)
{
    return QObject::connect(&exchange, &ComExchange::eventReceived, &model,
                            [m = &model](const QString &tagList, const QDateTime &arrival) {
                                m->onEvent(TagList::fromHex(tagList), arrival);
                            });
}

} // namespace kesta
