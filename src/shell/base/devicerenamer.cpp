#include "devicerenamer.h"

#include "appcontext.h"
#include "appsettings.h"
#include "devicetreemodel.h"
#include "dvsnamesfile.h"
#include "hexcodec.h"
#include "prompt.h"
#include "protocol.h"
#include "syslog.h"

namespace kesta {

DeviceRenamer::Result DeviceRenamer::rename(AppContext &ctx)
{
    const QString path = ctx.settings ? ctx.settings->namesPath() : QStringLiteral("dvsnames.db");
    const QString pass = ctx.settings ? ctx.settings->passphrase() : kDefaultNamesPassphrase;
    return rename(ctx, path, pass);
}

DeviceRenamer::Result DeviceRenamer::rename(AppContext &ctx, const QString &namesPath, const QString &passphrase)
{
    DeviceTreeModel *reg = ctx.tree;
    Prompt *prompt = ctx.prompt;
    const DeviceEntry *entry = reg ? reg->selectedEntry() : nullptr;
    if (!entry) {
        if (prompt)
            prompt->information(QStringLiteral("Устройство не выбрано"));
        return Result::NoSelection;
    }
    if (reg->getcurtype() == proto::type::Converter || !entry->data) {
        if (prompt)
            prompt->information(QStringLiteral("Операция не применима к выбранному устройству"));
        return Result::NotApplicable;
    }
    const quint32 serial = *entry->data;
    const QString current = entry->text;

    const std::optional<QString> answer
        = prompt ? prompt->input(QStringLiteral("Изменить имя контроллера (s/n: ") + serialhex(serial) + QLatin1Char(')'),
                                 QStringLiteral("Укажите новое имя контроллера"), current)
                 : std::nullopt;
    // Cancelling leaves the names as they are.
    if (!answer)
        return Result::Cancelled;
    const QString name = *answer;
    if (name.isEmpty()) {
        prompt->information(QStringLiteral("Недопустимое имя контроллера!"));
        return Result::InvalidName;
    }
    if (const std::optional<QString> why = DvsNamesFile::validateName(name)) {
        prompt->information(*why);
        return Result::InvalidName;
    }

    const DvsNamesFile file(namesPath, passphrase);
    DvsNamesFile::LoadResult loaded = file.loadChecked();
    if (loaded.problem) {
        // Writing the table back would drop every name after the damage.
        if (ctx.log)
            ctx.log->AddSysEvent(*loaded.problem, SysColor::Warning);
        prompt->information(QStringLiteral("Не удалось изменить имя контроллера!"));
        return Result::ReadFailed;
    }
    std::vector<dvsname> table = std::move(loaded.names);
    DvsNamesFile::setName(table, serial, name);
    QString error;
    if (!file.save(table, &error)) {
        if (ctx.log && !error.isEmpty())
            ctx.log->AddSysEvent(error, SysColor::Warning);
        prompt->information(QStringLiteral("Не удалось изменить имя контроллера!"));
        return Result::WriteFailed;
    }
    reg->FillDeviceLists();
    return Result::Renamed;
}

} // namespace kesta
