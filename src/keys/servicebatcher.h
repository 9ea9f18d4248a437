#pragma once
// Turns the keys of a bulk write, taken one at a time in write order, into
// the commands that carry them: one command a key in the "[0x06]" forms; in
// the batch form, runs of one CRC group sent when they reach 7 numbers or
// when the group changes.

#include "servicecommands.h"
#include "servicekeylist.h"

#include <optional>
#include <vector>

namespace kesta::keys {

class ServiceBatcher
{
public:
    struct Command
    {
        QString text;
        int keys = 0; // numbers the command carries
        bool operator==(const Command &) const = default;
    };

    explicit ServiceBatcher(BulkForm form) : m_form(form) {}

    BulkForm form() const { return m_form; }
    // The command due after this key, if any.
    std::optional<Command> add(const ServiceKey &key);
    // The batch still collected (batch form only; nullopt when there is none).
    std::optional<Command> finish();
    // The command that ends the bulk write.
    QString closeCommand() const { return servicecmd::bulkCloseCommand(m_form); }

    // Every command for these keys, the last batch and the closing command included.
    static QStringList commandsFor(const std::vector<ServiceKey> &keys, BulkForm form);

private:
    std::optional<Command> takeBatch();

    BulkForm m_form;
    std::vector<quint64> m_batch;
    quint8 m_group = 0;
};

} // namespace kesta::keys
