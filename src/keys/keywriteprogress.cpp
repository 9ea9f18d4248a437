/*
 * Builds the operator texts for a key write's progress, for an interrupted write and for a lost
 * adapter, and estimates the time a write still needs. KeyWriteEstimate is reset by start, fed the
 * running acknowledged total by update, and read through secondsLeft and text; durationText
 * formats its seconds.
 */
#include "keywriteprogress.h"

#include "hexcodec.h"

#include <QCoreApplication>

#include <algorithm>

namespace kesta::keys {

QString acknowledgedKeysText(const KeyGroupCounts &counts)
{
    return QCoreApplication::translate("KeyWriteProgress",
                                       "системных ключей - %1, системных радиобрелоков - %2, обычных ключей - %3, "
                                       "радиобрелоков - %4")
        .arg(counts.systemKeys)
        .arg(counts.systemRadioFobs)
        .arg(counts.ordinaryKeys)
        .arg(counts.radioFobs);
}

std::optional<QString> interruptedWriteText(const KeyWriteProgress &progress)
{
    // The unconfirmed keys of the last command are named only once the erase was acknowledged;
    // before that, the memory is either uncertain or untouched.
    if (progress.erased && progress.unconfirmed > 0)
        return QCoreApplication::translate(
                   "KeyWriteProgress",
                   "Запись ключей прервана после очистки памяти: контроллер подтвердил запись "
                   "%1. Прежние ключи удалены, в памяти контроллера теперь только подтверждённые "
                   "и, возможно, ключи последней отправленной команды: %2.")
            .arg(acknowledgedKeysText(progress.acknowledged))
            .arg(progress.unconfirmed);
    if (progress.erased)
        return QCoreApplication::translate(
                   "KeyWriteProgress",
                   "Запись ключей прервана после очистки памяти: контроллер подтвердил запись "
                   "%1. Прежние ключи удалены, в памяти контроллера теперь только подтверждённые.")
            .arg(acknowledgedKeysText(progress.acknowledged));
    if (progress.eraseSent)
        return QCoreApplication::translate("KeyWriteProgress",
                                           "Запись ключей прервана во время очистки памяти: память контроллера, "
                                           "возможно, уже очищена.");
    return std::nullopt;
}

QString adapterLostText(const QString &portName, quint32 adapterSerial)
{
    // A serial of 0 is left out of the text.
    if (adapterSerial != 0)
        return QCoreApplication::translate("KeyWriteProgress", "Адаптер отключён: порт %1 (адаптер s/n:%2)")
            .arg(portName, serialText(adapterSerial));
    return QCoreApplication::translate("KeyWriteProgress", "Адаптер отключён: порт %1").arg(portName);
}

QString portClosedText(const QString &portName)
{
    return QCoreApplication::translate("KeyWriteProgress", "Порт %1 закрыт").arg(portName);
}

KeyWriteEstimate::KeyWriteEstimate(Clock clock)
    : m_clock(std::move(clock))
{
    // The timer runs from construction but is read only when no clock was given.
    m_timer.start();
}

void KeyWriteEstimate::start(int total)
{
    m_total = total;
    m_written = 0;
    // Clears the baseline so that the next write measures its rate afresh.
    m_firstAt.reset();
    m_firstWritten = 0;
    m_lastAt = now();
}

void KeyWriteEstimate::update(int written)
{
    m_written = written;
    m_lastAt = now();
    // The first update with keys becomes the baseline: its keys and time are left out of the rate,
    // so the erase before them does not slow the estimate.
    if (!m_firstAt && written > 0) {
        m_firstAt = m_lastAt;
        m_firstWritten = written;
    }
}

std::optional<qint64> KeyWriteEstimate::secondsLeft() const
{
    if (!m_firstAt)
        return std::nullopt;
    const qint64 ms = m_lastAt - *m_firstAt;
    const qint64 keys = m_written - m_firstWritten;
    // No estimate is given until a second has passed since the baseline and more keys have come in
    // after it.
    if (ms < kFirstEstimateMs || keys <= 0)
        return std::nullopt;
    // The clamp turns a written count above the total into 0 seconds. For example, 7000 keys left
    // at 500 keys per 2000 ms give (14000000 + 499999) / 500000 = 28 s, and 1 key left at 1 key
    // per 1500 ms rounds up to 2 s.
    const qint64 left = std::max(0, m_total - m_written);
    // left keys take left * ms / keys milliseconds; whole seconds, rounded up.
    return (left * ms + keys * 1000 - 1) / (keys * 1000);
}

QString KeyWriteEstimate::text() const
{
    if (const std::optional<qint64> left = secondsLeft())
        return QCoreApplication::translate("KeyWriteProgress", "записано %1 из %2, осталось ≈ %3")
            .arg(m_written)
            .arg(m_total)
            .arg(durationText(*left));
    return QCoreApplication::translate("KeyWriteProgress", "записано %1 из %2").arg(m_written).arg(m_total);
}

QString durationText(qint64 seconds)
{
    // Negative seconds show as 00:00; 125 gives 02:05 and 3725 gives 1:02:05, with the hours
    // unpadded.
    const qint64 s = std::max<qint64>(0, seconds);
    const auto two = [](qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    if (s >= 3600)
        return QString::number(s / 3600) + QLatin1Char(':') + two(s / 60 % 60) + QLatin1Char(':') + two(s % 60);
    return two(s / 60) + QLatin1Char(':') + two(s % 60);
}

} // namespace kesta::keys
