#include "servicebulkwrite.h"

#include "hexcodec.h"
#include "servicebatcher.h"
#include "servicekeylist.h"

#include <QElapsedTimer>

namespace kesta::keys {

QString BulkWriteOutcome::message() const
{
    const QString counts = QStringLiteral("Записано ключей ") + QString::number(written) + QStringLiteral(" из ")
        + QString::number(lines);
    if (broken)
        return QStringLiteral("Операция прервана!\r\n") + counts;
    QString m = QStringLiteral("Операция успешно завершена.\r\n") + counts + QStringLiteral(" за время ")
        + QString::number(elapsedMs) + QStringLiteral(" мс\r\n");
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
        if (hooks.progress && clock.elapsed() - lastProgress >= kProgressMs) {
            lastProgress = clock.elapsed();
            hooks.progress(handled);
        }
        if (hooks.stopRequested && hooks.stopRequested()) {
            out.broken = true;
            break;
        }
        ++out.perGroup[key.crc & 0x0F];
        ++handled;
        if (const auto c = batcher.add(key))
            sendCounted(*c);
    }
    if (const auto c = batcher.finish())
        sendCounted(*c);
    send(batcher.closeCommand(), servicecmd::kTimeoutMs);
    out.elapsedMs = clock.elapsed();
    return out;
}

} // namespace kesta::keys
