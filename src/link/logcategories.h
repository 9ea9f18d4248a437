#pragma once
// The program's logging categories, one per subsystem. Their debug lines are
// off unless QT_LOGGING_RULES turns them on, for example
// QT_LOGGING_RULES="kesta.link.debug=true" for a trace of the frames without
// the debug console; warnings and above pass as always.

#include <QLoggingCategory>

namespace kesta {

Q_DECLARE_LOGGING_CATEGORY(logLink)      // kesta.link: frames written and received
Q_DECLARE_LOGGING_CATEGORY(logDiscovery) // kesta.discovery: ports probed, adapters found
Q_DECLARE_LOGGING_CATEGORY(logOps)       // kesta.ops: device operations and their results
Q_DECLARE_LOGGING_CATEGORY(logKeys)      // kesta.keys: key memory
Q_DECLARE_LOGGING_CATEGORY(logConfig)    // kesta.config: configuration records
Q_DECLARE_LOGGING_CATEGORY(logEvents)    // kesta.events: device events
Q_DECLARE_LOGGING_CATEGORY(logShell)     // kesta.shell: the window and its dialogs

} // namespace kesta
