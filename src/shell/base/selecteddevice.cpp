/*
 * Finds the target of an operator command from the tree selection in ctx, telling the operator
 * through ctx.prompt when it is unsuitable.
 */
#include "selecteddevice.h"

#include "accesspointrules.h"
#include "devicetreemodel.h"
#include "opresult.h"
#include "prompt.h"

namespace kesta {

const DeviceEntry *selectedEntryOrTell(const AppContext &ctx, bool adapterAllowed)
{
    const DeviceEntry *e = ctx.tree ? ctx.tree->selectedEntry() : nullptr;
    if (e && (e->data || adapterAllowed))
        return e;
    if (ctx.prompt)
        ctx.prompt->information(e ? ops::notApplicableText() : ops::noDeviceText());
    return nullptr;
}

std::optional<quint32> selectedDeviceOrTell(const AppContext &ctx)
{
    const DeviceEntry *e = selectedEntryOrTell(ctx, false);
    return e ? e->data : std::nullopt;
}

std::optional<AccessPoint> keyAccessPointOrAsk(const AppContext &ctx, quint32 serial)
{
    const std::optional<DeviceInfo> d = ctx.registry ? ctx.registry->find(serial) : std::nullopt;
    // An unknown serial, or no registry, also means the whole device.
    if (!d || !ops::hasKeyMemoryPerAccessPoint(*d))
        return AccessPoint::Whole;
    return ctx.prompt ? ctx.prompt->chooseAccessPoint() : std::nullopt;
}

} // namespace kesta
