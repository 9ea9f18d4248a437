#include "selecteddevice.h"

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

} // namespace kesta
