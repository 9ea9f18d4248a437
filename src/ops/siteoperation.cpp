/*
 * Holds what every site operation shares: the configuration and key operations built over the
 * link, the results of the current run, the stop flag and a snapshot of the names file. A derived
 * run calls begin(), which clears the results and the stop and reads the names, then reports each
 * device through add() or addStopped(), then calls end(), which emits finished(). add() makes
 * control characters visible before a result is stored or emitted, so results() and deviceFinished
 * always carry the same shown text. Key progress from KeyOperations is passed on through
 * keyProgress.
 */
#include "siteoperation.h"

#include "configoperations.h"
#include "keymerge.h"
#include "keyoperations.h"
#include "hexcodec.h"
#include "namesservice.h"
#include "visibletext.h"
#include <QCoreApplication>

namespace kesta::ops {

// Example: Failed with the message "нет ответа" gives "ошибка: нет ответа"; with an empty message
// only the word is shown.
QString resultText(const SiteDeviceResult &result)
{
    QString text = outcomeText(result.outcome);
    if (!result.message.isEmpty())
        text += QStringLiteral(": ") + result.message;
    return text;
}

QString outcomeText(SiteOutcome outcome)
{
    switch (outcome) {
    case SiteOutcome::Done: return QCoreApplication::translate("SiteOperation", "готово");
    case SiteOutcome::Failed: return QCoreApplication::translate("SiteOperation", "ошибка");
    case SiteOutcome::Refused: return QCoreApplication::translate("SiteOperation", "отказ");
    case SiteOutcome::Missing: return QCoreApplication::translate("SiteOperation", "нет на объекте");
    case SiteOutcome::Stopped: return QCoreApplication::translate("SiteOperation", "остановлено");
    case SiteOutcome::Same: return QCoreApplication::translate("SiteOperation", "совпадает");
    case SiteOutcome::Differs: return QCoreApplication::translate("SiteOperation", "отличается");
    case SiteOutcome::New: return QCoreApplication::translate("SiteOperation", "нет в копии");
    }
    // Reached only for a value outside the enum; such a cell stays empty.
    return {};
}

SiteOperation::SiteOperation(const SiteLink &link, QObject *parent)
    : QObject(parent)
    , m_link(link)
{
    // The result is a signal argument; registering its metatype lets it pass through queued
    // connections.
    qRegisterMetaType<kesta::ops::SiteDeviceResult>();
    m_config = std::make_unique<ConfigOperations>(link.exchange, link.devices);
    m_config->setTimeout(link.timeoutMs);
    m_keys = std::make_unique<KeyOperations>(link.exchange, link.devices, link.log);
    connect(m_keys.get(), &KeyOperations::progress, this, &SiteOperation::keyProgress);
}

OpResult<std::vector<keys::KeyEntry>> SiteOperation::readKeyMemory(quint32 serial, AccessPoint ap, const QString &name)
{
    // With no name given, the serial's text names the device for the key operations.
    const OpResult<keys::TAkeyList> read = m_keys->read(serial, ap, name.isEmpty() ? serialText(serial) : name);
    if (!read)
        return read.error();
    // Merged against an empty list in Clearing mode, so the rows are just what the device holds.
    return keys::mergeReadKeys(read.value(), {}, keys::KeyReadMode::Clearing).rows;
}

QString SiteOperation::nameOf(quint32 serial) const
{
    return m_names.value(serial);
}

void SiteOperation::reloadNames()
{
    // Cleared first, so a run with no names file has no names and no problem left from a previous
    // run.
    m_names.clear();
    m_namesProblem.reset();
    if (m_link.namesPath.isEmpty())
        return;
    const DvsNamesFile::LoadResult loaded = NamesService(m_link.namesPath, m_link.namesPassphrase).list();
    // When the file lists a serial twice, the first name is kept and the later ones are ignored.
    for (const DeviceName &n : loaded.names)
        if (!m_names.contains(n.sn))
            m_names.insert(n.sn, n.name);
    m_namesProblem = loaded.problem;
}

QString SiteOperation::pointText(AccessPoint ap)
{
    // Whole gives "", any other point gives " ТД#" with its number, e.g. " ТД#2".
    return ap == AccessPoint::Whole ? QString() : QCoreApplication::translate("SiteOperation", " ТД#%1").arg(accessPointNumber(ap));
}

SiteOperation::~SiteOperation() = default;

bool SiteOperation::anyFailed() const
{
    for (const SiteDeviceResult &r : m_results)
        if (!r.ok())
            return true;
    return false;
}

void SiteOperation::requestStop()
{
    // A stop while idle is ignored; begin() also clears the flag, so a stop can never carry into
    // the next run.
    if (m_running)
        m_stop = true;
}

void SiteOperation::begin()
{
    m_results.clear();
    m_stop = false;
    m_running = true;
    reloadNames();
}

void SiteOperation::end()
{
    // Cleared before the signal, so slots connected to finished() already see isRunning() as
    // false.
    m_running = false;
    emit finished();
}

void SiteOperation::add(const SiteDeviceResult &result, int index, int count)
{
    // Results are for showing: a name or a reason from a backup or a device
    // reaches no terminal or table with its control characters.
    SiteDeviceResult shown = result;
    shown.name = visibleText(result.name);
    shown.message = visibleText(result.message);
    for (QString &line : shown.lines)
        line = visibleText(line);
    m_results.append(shown);
    emit deviceFinished(shown, index, count);
}

void SiteOperation::addStopped(const QList<SiteDeviceResult> &rest, int index, int count)
{
    // rest must list every device of the run from position 0, because i serves both as the index
    // into it and as the reported device index.
    for (qsizetype i = index; i < rest.size(); ++i) {
        SiteDeviceResult r = rest.at(i);
        r.outcome = SiteOutcome::Stopped;
        add(r, int(i), count);
    }
}

} // namespace kesta::ops
