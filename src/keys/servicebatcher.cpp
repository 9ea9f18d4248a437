/*
 * Groups keys into batch commands by CRC group, or in the other forms passes each key through as
 * its own command. commandsFor runs add over all keys, then finish, then the close.
 */
#include "servicebatcher.h"

namespace kesta::keys {

std::optional<ServiceBatcher::Command> ServiceBatcher::add(const ServiceKey &key)
{
    // The non-batch forms never collect, so finish returns nullopt for them.
    if (m_form != BulkForm::Batch)
        return Command{servicecmd::bulkKeyCommand(m_form, key.number), 1};
    std::optional<Command> due;
    // A change of group flushes the run collected so far before this key starts a new one; the
    // first key has nothing to compare with.
    if (!m_batch.empty() && key.crc != m_group)
        due = takeBatch();
    m_group = key.crc;
    m_batch.push_back(key.number);
    if (int(m_batch.size()) >= servicecmd::kBatchKeys) {
        // Only one of the two can be due: a new group starts with one number.
        due = takeBatch();
    }
    return due;
}

std::optional<ServiceBatcher::Command> ServiceBatcher::finish()
{
    return takeBatch();
}

std::optional<ServiceBatcher::Command> ServiceBatcher::takeBatch()
{
    if (m_batch.empty())
        return std::nullopt;
    Command c{servicecmd::batchCommand(m_batch), int(m_batch.size())};
    // Clearing the batch lets a second finish return nullopt.
    m_batch.clear();
    return c;
}

QStringList ServiceBatcher::commandsFor(const std::vector<ServiceKey> &keys, BulkForm form)
{
    ServiceBatcher b(form);
    QStringList out;
    for (const ServiceKey &k : keys)
        if (const auto c = b.add(k))
            out << c->text;
    if (const auto c = b.finish())
        out << c->text;
    out << b.closeCommand();
    return out;
}

} // namespace kesta::keys
