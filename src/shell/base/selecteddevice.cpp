#include "selecteddevice.h"

#include "devicetreemodel.h"
#include "opresult.h"
#include "prompt.h"

namespace kesta {

std::optional<quint32> selectedDeviceOrTell(const AppContext &ctx)
{
    const DeviceEntry *e = ctx.tree ? ctx.tree->selectedEntry() : nullptr;
    if (e && e->data)
        return *e->data;
    if (ctx.prompt)
        ctx.prompt->information(e ? ops::notApplicableText() : ops::noDeviceText());
    return std::nullopt;
}

} // namespace kesta
