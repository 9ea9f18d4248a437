#pragma once
// The pages' context on the link of a simulated site: log, exchange,
// discovery, devices and device tree. Prompt, busy state and settings are
// the fixture's to add.

#include "appcontext.h"
#include "simlink.h"

namespace kesta::test {

inline AppContext linkContext(SimLink &link)
{
    AppContext ctx;
    ctx.log = &link.log;
    ctx.exchange = &link.ex;
    ctx.discovery = &link.disc;
    ctx.registry = &link.devices;
    ctx.tree = &link.reg;
    return ctx;
}

} // namespace kesta::test
