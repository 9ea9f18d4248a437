#pragma once
// The application object the targets whose objects use Qt's event machinery
// (timers, queued signals) need; made once per fuzzing process.

#include <QCoreApplication>

namespace kesta::fuzz {

inline QCoreApplication *application()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication *app = new QCoreApplication(argc, argv);
    return app;
}

} // namespace kesta::fuzz
