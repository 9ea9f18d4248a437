/*
 * Runs a bulk write: it prepares the list and feeds each key to a ServiceBatcher. Every command
 * the batcher returns goes out through the caller's sender, and the keys of confirmed commands are
 * counted. The last batch and the close are sent after the loop.
 */
#include "servicebulkwrite.h"

#include "hexcodec.h"
#include "servicebatcher.h"
#include "servicekeylist.h"

#include <QCoreApplication>
#include <QElapsedTimer>

namespace kesta::keys {

QString BulkWriteOutcome::message() const
{
    if (broken)
        return QCoreApplication::translate("ServiceBulkWrite", "Операция прервана!\r\nЗаписано ключей %1 из %2")
            .arg(written)
            .arg(lines);
    QString m = QCoreApplication::translate(
                    "ServiceBulkWrite", "Операция успешно завершена.\r\nЗаписано ключей %1 из %2 за время %3 мс\r\n")
                    .arg(written)
                    .arg(lines)
                    .arg(elapsedMs);
    // Adds one line for each of the 16 CRC groups, empty ones included: the group's byte text, "="
    // and the number of keys handled in it.
    for (int g = 0; g < int(perGroup.size()); ++g)
        m += byteText(quint8(g)) + QLatin1Char('=') + QString::number(perGroup[size_t(g)]) + QStringLiteral("\r\n");
    return m;
}

BulkWriteOutcome ServiceBulkWrite::run(const QStringList &lines, BulkForm form, const Sender &send, SysLogSink *log,
                                       const Hooks &hooks)
{
    QElapsedTimer clock;
    clock.start();
    BulkWriteOutcome out;
    const PreparedKeys prepared = prepareBulkKeys(lines);
    out.lines = prepared.lines;
    if (log)
        for (const QString &line : prepared.skipped)
            log->addLine(QStringLiteral("CONTINUE ") + line, SysColor::White);

    // written grows by the command's key count only when the answer reports success; a failure is
    // only logged.
    const auto sendCounted = [&](const ServiceBatcher::Command &c) {
        const TagList answer = send(c.text, servicecmd::kTimeoutMs);
        if (servicecmd::writeSucceeded(answer))
            out.written += c.keys;
        else if (log)
            log->addLine(QStringLiteral("ERROR: ") + answer.toHex(), SysColor::White);
    };

    ServiceBatcher batcher(form);
    qint64 lastProgress = 0;
    int handled = 0;
    for (const ServiceKey &key : prepared.keys) {
        // lastProgress starts at 0, so the first report comes after a second of work; it gives the
        // keys handled before this one.
        if (hooks.progress && clock.elapsed() - lastProgress >= kProgressMs) {
            lastProgress = clock.elapsed();
            hooks.progress(handled);
        }
        // A stop ends the loop, but the batch already collected is still sent by finish and the
        // close follows.
        if (hooks.stopRequested && hooks.stopRequested()) {
            out.broken = true;
            break;
        }
        // Counts keys handled, confirmed or not; the mask keeps the index within the 16 counters.
        ++out.perGroup[key.crc & 0x0F];
        ++handled;
        if (const auto c = batcher.add(key))
            sendCounted(*c);
    }
    if (const auto c = batcher.finish())
        sendCounted(*c);
    // The close goes out on every path, a stopped write included, and the elapsed time includes
    // it.
    send(batcher.closeCommand(), servicecmd::kTimeoutMs);
    out.elapsedMs = clock.elapsed();
    return out;
}

} // namespace kesta::keys
