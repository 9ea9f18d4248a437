/*
 * Moves key memory between the program and one controller. A read sends one command and decodes
 * the key blocks that the exchange hands over while it waits. A write sends a prepared plan's
 * commands one by one and checks the result of each answer. A RunningFlag marks the object busy
 * for the whole call, so a second read or write is refused, while m_progress records what the
 * controller has confirmed. From the erase on, a KeyWritesInHand hold is taken, and any stop after
 * that point builds its message from the group count, the port's state and what the memory now
 * holds.
 */
#include "keymemorytransfer.h"

#include "hexcodec.h"
#include "keyblockdecoder.h"
#include "keywritesinhand.h"
#include "protocol.h"
#include "taglist.h"

#include <QCoreApplication>
#include <QPointer>
#include <QScopeGuard>
#include <limits>

namespace kesta::ops {

using keys::KeyCommand;
using keys::KeyCommandKind;
using keys::KeyGroupCounts;

namespace {

// A failure whose text says more than the standard one.
OpError withText(OpError e, const QString &text)
{
    // The message is stored only when it differs from the standard text of the error, so a text
    // equal to the standard one is not kept as a custom message.
    if (text != errorText(e))
        e.message = text;
    return e;
}

// The four groups of a write; a group's count restarts when the next begins.
enum class Group { None, System, SystemRadio, Ordinary, Radio };

// Each batch command and its closing command share a group, so the closing command continues its
// batch's count; the erase belongs to none.
Group groupOf(KeyCommandKind kind)
{
    switch (kind) {
    case KeyCommandKind::Erase: return Group::None;
    case KeyCommandKind::SystemKey: return Group::System;
    case KeyCommandKind::SystemRadioFob: return Group::SystemRadio;
    case KeyCommandKind::KeyBatch:
    case KeyCommandKind::KeyBatchClose: return Group::Ordinary;
    case KeyCommandKind::RadioBatch:
    case KeyCommandKind::RadioBatchClose: return Group::Radio;
    }
    return Group::None;
}

// Null for Group::None, so the erase adds to no per-group counter.
int *countOf(KeyGroupCounts &counts, Group g)
{
    switch (g) {
    case Group::System: return &counts.systemKeys;
    case Group::SystemRadio: return &counts.systemRadioFobs;
    case Group::Ordinary: return &counts.ordinaryKeys;
    case Group::Radio: return &counts.radioFobs;
    case Group::None: break;
    }
    return nullptr;
}

// How far the group got: the last line of every error after the erase.
QString writtenSoFar(Group g, int count)
{
    // System keys and system radio fobs state their count as it is; for ordinary keys and radio
    // fobs the text marks the count as an upper bound.
    switch (g) {
    case Group::System: return QCoreApplication::translate("KeyMemoryTransfer", "Ключей записано: %1").arg(count);
    case Group::SystemRadio: return QCoreApplication::translate("KeyMemoryTransfer", "Радиобрелоков записано: %1").arg(count);
    case Group::Ordinary: return QCoreApplication::translate("KeyMemoryTransfer", "Ключей записано: не более %1").arg(count);
    case Group::Radio:
        return QCoreApplication::translate("KeyMemoryTransfer", "Радиобрелоков записано: не более %1").arg(count);
    case Group::None: break;
    }
    return {};
}

// The text of a result other than 0 for a command after the erase.
QString failureText(const KeyCommand &c, int code, int count)
{
    // count is the group's acknowledged keys before this command, because the keys of a failing
    // command are never added to it.
    const QString line = QStringLiteral("\r\n") + writtenSoFar(groupOf(c.kind), count);
    const auto text = [code](const char *source) { return QCoreApplication::translate("KeyMemoryTransfer", source).arg(code); };
    const auto withNumber = [code, &c](const char *source) {
        return QCoreApplication::translate("KeyMemoryTransfer", source).arg(c.number).arg(code);
    };
    // Closing commands leave out the written-so-far line, because their error is reported while
    // the write goes on.
    switch (c.kind) {
    case KeyCommandKind::SystemKey:
        return withNumber(QT_TRANSLATE_NOOP("KeyMemoryTransfer", "Ошибка записи системного ключа %1 Код ошибки: %2")) + line;
    case KeyCommandKind::SystemRadioFob:
        return withNumber(QT_TRANSLATE_NOOP("KeyMemoryTransfer", "Ошибка записи системного радиобрелока %1 Код ошибки: %2"))
               + line;
    case KeyCommandKind::KeyBatch:
        return text(QT_TRANSLATE_NOOP("KeyMemoryTransfer", "Ошибка записи обычных ключей. Код ошибки: %1")) + line;
    case KeyCommandKind::KeyBatchClose:
        return text(QT_TRANSLATE_NOOP("KeyMemoryTransfer", "Ошибка записи обычных ключей. Код ошибки: %1"));
    case KeyCommandKind::RadioBatch:
        return text(QT_TRANSLATE_NOOP("KeyMemoryTransfer", "Ошибка записи радиобрелоков. Код ошибки: %1")) + line;
    case KeyCommandKind::RadioBatchClose:
        return text(QT_TRANSLATE_NOOP("KeyMemoryTransfer", "Ошибка записи радиобрелоков. Код ошибки: %1"));
    case KeyCommandKind::Erase: break;
    }
    // The erase, or any kind not listed, falls back to the standard device-error text.
    return errorText(OpError::deviceError(code));
}

// Sets the flag for its own lifetime and clears it on every way out of the scope, including early
// error returns.
class RunningFlag
{
public:
    explicit RunningFlag(bool &flag) : m_flag(flag) { m_flag = true; }
    ~RunningFlag() { m_flag = false; }
    RunningFlag(const RunningFlag &) = delete;
    RunningFlag &operator=(const RunningFlag &) = delete;

private:
    bool &m_flag;
};

} // namespace

KeyMemoryTransfer::KeyMemoryTransfer(ComExchange &exchange, SysLogSink *log, QObject *parent)
    : QObject(parent), m_ex(exchange), m_log(log ? log : exchange.log())
{
}

void KeyMemoryTransfer::logLine(const QString &text)
{
    // Empty texts are skipped, so a command without a log line writes nothing.
    if (m_log && !text.isEmpty())
        m_log->addLine(text, SysColor::White);
}

OpError KeyMemoryTransfer::busyError()
{
    return OpError::refused(Refusal::Busy, QCoreApplication::translate("KeyMemoryTransfer", "Чтение или запись ключей уже выполняется"));
}

OpError KeyMemoryTransfer::endingError()
{
    return OpError::refused(Refusal::Ending, QCoreApplication::translate("KeyMemoryTransfer",
                                                                         "Программа завершается: запись ключей не начата"));
}

OpError KeyMemoryTransfer::refusalOf(const keys::KeyPlanRefusal &refusal)
{
    const Refusal why = refusal.reason == keys::KeyPlanRefusal::Reason::NotApplicable ? Refusal::NotApplicable
                                                                                        : Refusal::KeyTable;
    return OpError::refused(why, refusal.text);
}

OpResult<keys::TAkeyList> KeyMemoryTransfer::read(quint32 serial, AccessPoint ap, const QString &deviceName)
{
    // Checked before the flag is raised, so a refused call leaves the running transfer's flag
    // alone.
    if (m_running)
        return busyError();
    RunningFlag running(m_running);
    // Resetting the progress makes writeProgress() show no erase after a read.
    m_progress = {}; // a read erases nothing
    const int maximum = ap == AccessPoint::Whole ? kReadMaximum : kReadMaximumAp;
    emit progress(0, maximum);
    logLine(QCoreApplication::translate("KeyMemoryTransfer", "Считываем ключи из контроллера \"%1\"").arg(deviceName)
            + accessPointSuffix(ap));

    keys::TAkeyList keys;
    // Key blocks arrive as signals while sendCommand waits; each one is decoded into the same
    // list, and the count is reported, clamped to the int range of the signal.
    const QMetaObject::Connection blocks = connect(&m_ex, &ComExchange::keyBlockReceived, this, [&](const TagList &content) {
        keys::decodeKeyBlock(content.bytes(), keys);
        emit progress(int(std::min<size_t>(keys.size(), std::numeric_limits<int>::max())), maximum);
    });
    const TagList tags = m_ex.sendCommand(QString(proto::cmd::ReadKeys) + accessPointPrefix(ap), kReadTimeoutMs, serial);
    // Disconnected right after the exchange, so blocks that arrive later cannot reach this local
    // list.
    disconnect(blocks);

    if (tags.isEmpty())
        return OpError::noAnswer();
    // An answer without a readable result is a bad answer, and its text ends with the raw result
    // tag in hex.
    const std::optional<int> code = tags.result();
    if (!code)
        return withText(OpError::badAnswer(),
                        errorText(OpError::badAnswer()) + QStringLiteral(": \r\n")
                            + hexFromBytes(tags.value(proto::tag::Result)));
    // A non-zero result discards the keys decoded so far.
    if (*code != 0)
        return OpError::deviceError(*code);
    // On success the progress is pushed to its maximum, whatever the number of keys read.
    emit progress(maximum, maximum);
    return keys;
}

OpResult<KeyWriteReport> KeyMemoryTransfer::write(const keys::KeyWritePlan &plan, quint32 serial)
{
    if (m_running)
        return busyError();
    // lastWrite is reset before the plan checks, so a refused write or one refused while the
    // program ends still reports the plan's dropped rows.
    m_lastWrite = {};
    m_lastWrite.dropped = plan.dropped;
    if (plan.refusal)
        return refusalOf(*plan.refusal);
    // Checked before the flag is raised and before any send, so no command goes out once the
    // program is ending.
    if (KeyWritesInHand::instance().finishing())
        return endingError();
    RunningFlag running(m_running);
    m_progress = {};
    KeyWriteReport &res = m_lastWrite;
    const int maximum = plan.progressMaximum;
    emit progress(0, maximum);

    // The adapter that reaches the device: when its port fails, the write
    // says so rather than blaming the answer.
    const Adapter *adapter = m_ex.registry().adapterReaching(serial);
    // A QPointer turns null if the port object is destroyed during the write, so the checks below
    // never use a deleted port.
    const QPointer<LinkPort> port = adapter ? adapter->port : nullptr;
    const QString portName = adapter ? adapter->portName : QString();
    const quint32 adapterSerial = adapter ? adapter->serial : 0;
    bool lost = false;
    // portLost marks the write lost only for the port of the adapter that reaches this device; a
    // null port never matches.
    const QMetaObject::Connection watch = connect(&m_ex, &ComExchange::portLost, this, [&](LinkPort *p) {
        if (port && p == port)
            lost = true;
    });
    // The scope guard drops the watch on every return path.
    const auto unwatch = qScopeGuard([&] { disconnect(watch); });
    // From the erase on, the memory is in hand: a program asked to end lets it finish.
    std::optional<KeyWritesInHand::Hold> held;

    Group group = Group::None;
    int groupCount = 0;
    // Every stop after the erase says what the memory holds now; an erase
    // the controller refused has left it as it was.
    auto stop = [&](const OpError &e, const QString &text, bool memoryTouched = true) -> OpError {
        res.acknowledged = m_progress.acknowledged;
        // interruptedWriteText decides from m_progress whether a line about the memory's state is
        // due; a refused erase passes false and gets none.
        const std::optional<QString> memory = memoryTouched ? keys::interruptedWriteText(m_progress) : std::nullopt;
        QStringList lines;
        // A lost port takes the blame from the answer, and a port found closed after the erase was
        // sent is named too.
        if (lost) {
            res.portLost = true;
            lines << keys::adapterLostText(portName, adapterSerial);
        } else if (m_progress.eraseSent && port && !port->isOpen()) {
            lines << keys::portClosedText(portName);
        }
        // The command's own text is left out only when a port line and a memory line are both
        // present; for example, a lost port after the erase gives just those two lines.
        if (lines.isEmpty() || !memory)
            lines << text;
        if (memory)
            lines << *memory;
        // A lost port always reports as no answer, whatever error the command itself produced.
        return withText(lost ? OpError::noAnswer() : e, lines.join(QStringLiteral("\r\n")));
    };
    for (const KeyCommand &c : plan.commands) {
        const Group g = groupOf(c.kind);
        // The count restarts for each group, so failure texts quote only the keys of the current
        // group.
        if (g != group) {
            group = g;
            groupCount = 0;
        }
        logLine(c.logBefore);
        // eraseSent is set and the hold is taken before the erase goes out, so a program end waits
        // for it even if no answer ever comes.
        if (c.kind == KeyCommandKind::Erase) {
            m_progress.eraseSent = true;
            held.emplace(KeyMemoryInHand{serial, plan.ap, plan.deviceName, &m_progress});
        }
        // The keys of this command stay unconfirmed until an answer with a result arrives, or
        // until the request is known never to have left.
        m_progress.unconfirmed = c.keyCount;
        const RequestResult sent = m_ex.send(Request::forCommand(c.text, c.timeoutMs, serial));
        const TagList answer = sent.answer();
        ++res.commandsSent;
        const std::optional<int> code = answer.result();
        const OpError noCode = answer.isEmpty() ? OpError::noAnswer() : OpError::badAnswer();
        // Stored when the answer says 0, refused otherwise; never there when it did not go out.
        if (code || sent.failure() == RequestFailure::NotSent)
            m_progress.unconfirmed = 0;
        // An erase that never went out has not touched the memory, so eraseSent is taken back.
        if (c.kind == KeyCommandKind::Erase && sent.failure() == RequestFailure::NotSent)
            m_progress.eraseSent = false;
        if (c.kind == KeyCommandKind::Erase) {
            if (answer.isEmpty())
                return stop(noCode, errorText(OpError::noAnswer()));
            if (!code)
                return stop(noCode, errorText(OpError::badAnswer()));
            if (const int n = *code; n != 0)
                return stop(OpError::deviceError(n), errorText(OpError::deviceError(n)), false);
            // Both the report and the progress record the erase, since stop and the in-hand hold
            // read the progress.
            res.erased = true;
            m_progress.erased = true;
        } else {
            // The standard text alone: how far the write got is the next line's.
            if (!code)
                return stop(noCode, errorText(OpError::badAnswer()));
            if (const int n = *code; n != 0) {
                const OpError failure = withText(OpError::deviceError(n), failureText(c, n, groupCount));
                if (c.kind != KeyCommandKind::KeyBatchClose && c.kind != KeyCommandKind::RadioBatchClose)
                    return stop(failure, errorText(failure));
                // A closing command's error is reported, and the write goes on.
                res.reported.append(failure);
                emit reportedError(failure);
                continue;
            }
            // Commands that carry no keys change no count and emit no progress.
            if (c.keyCount > 0) {
                groupCount += c.keyCount;
                res.written += c.keyCount;
                // Null only for the erase group, which never reaches this branch, so each
                // acknowledged key is added to one of the four groups.
                if (int *count = countOf(m_progress.acknowledged, g))
                    *count += c.keyCount;
                emit progress(res.written, maximum);
            }
        }
        // Reached only by commands answered with 0; a closing command's reported error skips its
        // after-line.
        logLine(c.logAfter);
    }
    // A write that went through every command returns the full report, and its reported list may
    // still hold errors.
    res.acknowledged = m_progress.acknowledged;
    return res;
}

} // namespace kesta::ops
