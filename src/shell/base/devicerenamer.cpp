/*
 * Renames the device selected in the device-tree model. It checks the selection, then asks the
 * operator for a name, prefilled with the stored one. It hands that name to the names service and
 * rebuilds the trees on success. The short overload takes the names file and passphrase from the
 * settings, or fixed defaults when there are none. Each outcome maps to one Result value, and a
 * failure is logged and shown to the operator.
 */
#include "devicerenamer.h"

#include "appcontext.h"
#include "appsettings.h"
#include "devicetreemodel.h"
#include "hexcodec.h"
#include "namesservice.h"
#include "prompt.h"
#include "protocol.h"
#include "syslog.h"
#include <QCoreApplication>

namespace kesta {

DeviceRenamer::Result DeviceRenamer::rename(AppContext &ctx)
{
    const QString path = ctx.settings ? ctx.settings->namesPath() : QStringLiteral("dvsnames.db");
    const QString pass = ctx.settings ? ctx.settings->passphrase() : kDefaultNamesPassphrase;
    return rename(ctx, path, pass);
}

DeviceRenamer::Result DeviceRenamer::rename(AppContext &ctx, const QString &namesPath, const QString &passphrase)
{
    DeviceTreeModel *tree = ctx.tree;
    Prompt *prompt = ctx.prompt;
    const DeviceEntry *entry = tree ? tree->selectedEntry() : nullptr;
    if (!entry) {
        if (prompt)
            prompt->information(ops::noDeviceText());
        return Result::NoSelection;
    }
    // Converters, and entries without a serial such as hubs, have no name to change.
    if (tree->selectedType() == proto::type::Converter || !entry->data) {
        if (prompt)
            prompt->information(ops::notApplicableText());
        return Result::NotApplicable;
    }
    const quint32 serial = *entry->data;
    // The name as stored, not as the tree shows it: kept as it is when the
    // operator only confirms it.
    const QString current = tree->names().displayName(serial);

    // Without a prompt there is no one to ask, and this counts as a cancel.
    const std::optional<QString> answer
        = prompt ? prompt->input(QCoreApplication::translate("DeviceRenamer", "Изменить имя контроллера (s/n: %1)").arg(serialText(serial)),
                                 QCoreApplication::translate("DeviceRenamer", "Укажите новое имя контроллера"), current)
                 : std::nullopt;
    // Cancelling leaves the names as they are.
    if (!answer)
        return Result::Cancelled;

    const ops::OpStatus renamed = ops::NamesService(namesPath, passphrase).rename(serial, *answer);
    if (!renamed) {
        const ops::OpError &e = renamed.error();
        // The detail line goes to the log only when there is one; the operator is shown the short
        // error text below.
        if (ctx.log && !e.detail.isEmpty())
            ctx.log->addLine(e.detail, SysColor::Warning);
        prompt->information(ops::errorText(e));
        // Any refusal other than the two named here is reported as WriteFailed.
        switch (e.refusal) {
        case ops::Refusal::InvalidName:
            return Result::InvalidName;
        case ops::Refusal::NamesFileDamaged:
            return Result::ReadFailed;
        default:
            return Result::WriteFailed;
        }
    }
    // The trees are rebuilt only after the new name has been stored, so they show it.
    tree->rebuild();
    return Result::Renamed;
}

} // namespace kesta
