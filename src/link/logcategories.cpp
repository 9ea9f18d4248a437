/*
 * QtInfoMsg, the third argument, is the lowest level each category enables by default, which is
 * why debug lines need a logging rule.
 */
#include "logcategories.h"

namespace kesta {

Q_LOGGING_CATEGORY(logLink, "kesta.link", QtInfoMsg)
Q_LOGGING_CATEGORY(logDiscovery, "kesta.discovery", QtInfoMsg)
Q_LOGGING_CATEGORY(logOps, "kesta.ops", QtInfoMsg)
Q_LOGGING_CATEGORY(logKeys, "kesta.keys", QtInfoMsg)
Q_LOGGING_CATEGORY(logConfig, "kesta.config", QtInfoMsg)
Q_LOGGING_CATEGORY(logEvents, "kesta.events", QtInfoMsg)
Q_LOGGING_CATEGORY(logShell, "kesta.shell", QtInfoMsg)

} // namespace kesta
