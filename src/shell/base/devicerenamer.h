#pragma once
// Renaming the selected device (the rename buttons of the configuration and
// keys pages): asks for the new name, stores it in dvsnames.db through
// the names service and rebuilds the device trees.

#include <QString>

namespace kesta {

struct AppContext;

class DeviceRenamer
{
public:
    enum class Result {
        Renamed,
        NoSelection,   // "Устройство не выбрано"
        NotApplicable, // a converter or a hub entry
        Cancelled,     // the operator cancelled the input box
        InvalidName,   // empty, too long or not representable in the file
        ReadFailed,    // the names file is damaged; writing it would lose names
        WriteFailed,   // the file could not be replaced; the old one stays
    };

    // Uses the names file and passphrase of ctx.settings.
    static Result rename(AppContext &ctx);
    // Same with an explicit file and passphrase.
    static Result rename(AppContext &ctx, const QString &namesPath, const QString &passphrase);
};

} // namespace kesta
