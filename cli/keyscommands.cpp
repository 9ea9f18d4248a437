// keys read and keys write: a controller's key memory, through the same key
// operations as the keys page; key files as the page loads and saves them.

#include "clicore.h"
#include "clitext.h"
#include "keyfile.h"
#include "keymerge.h"
#include "keyoperations.h"
#include "visibletext.h"

#include <QElapsedTimer>

#include <algorithm>
#include <unistd.h>

namespace kesta::cli {
namespace {

struct Args
{
    QStringList words;
    int ap = 0;       // 0 not given, 1 or 2
    QString output;   // -o FILE
    bool allowEmpty = false; // --allow-empty: a file without keys only erases
    QString error;    // why the arguments are a usage error ("" when they are not)
    bool bad() const { return !error.isEmpty(); }
};

Args splitArgs(const QStringList &args)
{
    Args a;
    for (qsizetype i = 0; i < args.size() && !a.bad(); ++i) {
        const QString &w = args.at(i);
        if (w == QLatin1String("--ap")) {
            CliCore::takeAccessPoint(args, &i, &a.ap, &a.error);
        } else if (w == QLatin1String("-o")) {
            if (!a.output.isEmpty())
                a.error = CliText::tr("Параметр -o задан дважды");
            else if (i + 1 >= args.size() || args.at(i + 1).isEmpty())
                a.error = CliText::tr("Параметр -o требует значение");
            else
                a.output = args.at(++i);
        } else if (w == QLatin1String("--allow-empty")) {
            a.allowEmpty = true;
        } else if (w.startsWith(QLatin1Char('-'))) {
            a.error = CliText::tr("Неизвестный параметр: %1").arg(w);
        } else {
            a.words << w;
        }
    }
    return a;
}

// Message boxes become lines on the terminal.
QString plainLines(QString text)
{
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

int fail(CliCore &core, const QString &text, int code)
{
    core.err() << visibleLines(plainLines(text)) << '\n';
    core.err().flush();
    return code;
}

int report(CliCore &core, ops::OpError e)
{
    e.message = plainLines(ops::errorText(e));
    return core.report(e);
}

// "Считано ключей: N" or "Записано ключей: N из M" on one line that is
// rewritten, only when stderr is a terminal, at most ten times a second.
class ProgressLine
{
public:
    ProgressLine(CliCore &core, ops::KeyOperations &keyOps, bool reading)
        : m_core(core)
        , m_reading(reading)
    {
        if (!::isatty(STDERR_FILENO))
            return;
        m_clock.start();
        m_connection = QObject::connect(&keyOps, &ops::KeyOperations::progress, &keyOps,
                                        [this](int position, int maximum) { show(position, maximum); });
    }
    ~ProgressLine()
    {
        QObject::disconnect(m_connection);
        if (m_shown) {
            m_core.err() << '\n';
            m_core.err().flush();
        }
    }
    ProgressLine(const ProgressLine &) = delete;
    ProgressLine &operator=(const ProgressLine &) = delete;

    // A read ends with the bar at its maximum; the line shows the keys read.
    void finish(int keysRead)
    {
        if (m_clock.isValid())
            print(keysRead, 0);
    }

private:
    void show(int position, int maximum)
    {
        if (m_reading && position == maximum)
            return;
        if (m_shown && position != maximum && m_clock.elapsed() < 100)
            return;
        print(position, maximum);
    }
    void print(int position, int maximum)
    {
        m_clock.restart();
        m_shown = true;
        m_core.err() << '\r'
                     << (m_reading ? CliText::tr("Считано ключей: %1").arg(position)
                                   : CliText::tr("Записано ключей: %1 из %2").arg(position).arg(maximum));
        m_core.err().flush();
    }

    CliCore &m_core;
    bool m_reading;
    bool m_shown = false;
    QElapsedTimer m_clock;
    QMetaObject::Connection m_connection;
};

// The device, after connecting the adapters, checked as the keys page checks
// it, and the key memory --ap names; nullopt with the exit code otherwise.
struct Target
{
    quint32 serial = 0;
    AccessPoint ap = AccessPoint::Whole;
    QString name;
};

std::optional<Target> keyTarget(CliCore &core, ops::KeyOperations &keyOps, const QString &serialText, int ap,
                                int *rc)
{
    const std::optional<quint32> sn = core.connectTo(serialText, rc);
    if (!sn)
        return std::nullopt;
    if (const std::optional<ops::OpError> refusal = keyOps.checkDevice(*sn)) {
        *rc = report(core, *refusal);
        return std::nullopt;
    }
    const ops::OpResult<AccessPoint> memory = keyOps.keyMemory(*sn, accessPointOf(ap));
    if (!memory) {
        *rc = report(core, memory.error());
        return std::nullopt;
    }
    return Target{*sn, *memory, core.loadNames().displayName(*sn)};
}

int readKeys(CliCore &core, const Args &a)
{
    if (a.words.size() != 2 || a.allowEmpty)
        return ExitUsage;
    if (!a.output.isEmpty())
        if (const int rc = core.checkOutputFile(a.output, CliText::tr("Не удалось сохранить ключи в файл: ")))
            return rc;
    ops::KeyOperations keyOps(&core.exchange(), &core.registry(), &core.log());
    int rc = ExitOk;
    const std::optional<Target> t = keyTarget(core, keyOps, a.words.at(1), a.ap, &rc);
    if (!t)
        return rc;

    std::optional<ops::OpResult<keys::TAkeyList>> r;
    {
        ProgressLine progress(core, keyOps, true);
        r.emplace(keyOps.read(t->serial, t->ap, t->name));
        if (r->ok())
            progress.finish(int(r->value().size()));
    }
    if (!r->ok())
        return report(core, r->error());
    // Sorted by number as the keys page shows a read; types outside 1..10 become 1.
    const keys::KeyMergeResult merged = keys::mergeReadKeys(r->value(), {}, keys::KeyReadMode::Clearing);
    for (const QString &line : merged.logLines(t->name, accessPointSuffix(t->ap)))
        core.log().addLine(line, SysColor::White);
    keys::KeyStore store;
    store.assign(merged.rows);
    if (!a.output.isEmpty()) {
        if (const std::optional<QString> failure = keys::saveKeyFile(store, a.output))
            return fail(core,
                        CliText::tr("Не удалось сохранить ключи в файл \"%1\": %2").arg(a.output, *failure),
                        ExitDeviceError);
        return ExitOk;
    }
    QByteArray lines = keys::keyFileBytes(store);
    lines.replace("\r\n", "\n");
    core.out() << QString::fromLatin1(lines);
    core.out().flush();
    return ExitOk;
}

// Lines of the file that were not taken as written: a type field that names
// no type (each listed line, then how many more), numbers already taken.
void warnKeyFileNotes(CliCore &core, const keys::KeyFileLoad &load)
{
    for (const keys::KeyFileLoad::UnknownType &u : load.unknownTypeLines)
        core.warn(CliText::tr("Строка %1: тип \"%2\" не найден, ключ считан как обычный ключ")
                      .arg(QString::number(u.line), u.text));
    if (load.unknownTypes > qsizetype(load.unknownTypeLines.size()))
        core.warn(CliText::tr("Ещё строк с неизвестным типом, считанных как обычный ключ: %1")
                  .arg(load.unknownTypes - qsizetype(load.unknownTypeLines.size())));
    if (load.duplicates > 0)
        core.warn(CliText::tr("Отброшено дубликатов номеров: %1").arg(load.duplicates));
}

// After a write: the keys per group and the file's lines that were not written.
void printWriteSummary(CliCore &core, const ops::KeyOperations::WriteReport &report, qsizetype skippedLines)
{
    core.out() << CliText::tr("Записано ключей: %1").arg(keys::acknowledgedKeysText(report.acknowledged)) << '\n'
               << CliText::tr("Строк файла пропущено: %1, отброшено (типы, которые устройство не принимает): %2")
                      .arg(QString::number(skippedLines), QString::number(report.dropped))
               << '\n';
    core.out().flush();
}

int writeKeys(CliCore &core, const Args &a)
{
    if (a.words.size() != 3 || !a.output.isEmpty())
        return ExitUsage;
    // The file first: an unreadable one stops the write before any adapter is asked.
    const QString path = a.words.at(2);
    // Streamed: a huge or one-line file is refused without being held whole.
    const keys::KeyFileLoad load = keys::readKeyFile(path);
    if (!load.readError.isEmpty())
        return fail(core, CliText::tr("Не удалось открыть файл \"%1\": %2").arg(path, load.readError),
                    ExitDeviceError);
    if (load.tooManyLines)
        return fail(core, keys::keyFileTooLongText(path), ExitDeviceError);
    if (!load.ok())
        return fail(core,
                    CliText::tr("Ошибка чтения ключей из файла \"%1\": %2").arg(path, keys::keyFileLoadProblem(load)),
                    ExitDeviceError);
    warnKeyFileNotes(core, load);
    // A write erases the controller first: a file that yields nothing (empty,
    // blank lines, another encoding) must not do that by accident.
    if (load.rows.size() == 0 && !a.allowEmpty)
        return fail(core,
                    CliText::tr("В файле \"%1\" нет ни одного ключа: память контроллера не очищена. Чтобы только "
                                "очистить её, укажите --allow-empty")
                        .arg(path),
                    ExitDeviceError);
    const qsizetype skippedLines = std::max<qsizetype>(0, load.filledLines - load.rows.size());

    ops::KeyOperations keyOps(&core.exchange(), &core.registry(), &core.log());
    int rc = ExitOk;
    const std::optional<Target> t = keyTarget(core, keyOps, a.words.at(1), a.ap, &rc);
    if (!t)
        return rc;
    QObject::connect(&keyOps, &ops::KeyOperations::keysDropped, &keyOps,
                     [&core](const QString &text) { fail(core, text, ExitDeviceError); });
    QObject::connect(&keyOps, &ops::KeyOperations::reportedError, &keyOps,
                     [&core](const ops::OpError &e) { fail(core, ops::errorText(e), ExitDeviceError); });
    // A signal after the erase lets the write finish (or, the second one,
    // stops it at once with the message); the run then ends with 128 + its number.
    std::optional<ops::OpResult<ops::KeyOperations::WriteReport>> r;
    {
        const ProgressLine progress(core, keyOps, false);
        // The rows in the order the keys page holds a loaded file: by number.
        r.emplace(keyOps.write(t->serial, t->ap, load.rows.entries(), t->name));
    }
    // Once the memory was erased, what it holds now, also after an error.
    if (keyOps.lastWrite().erased)
        printWriteSummary(core, keyOps.lastWrite(), skippedLines);
    if (!r->ok())
        return core.exitCode(report(core, r->error()));
    return core.exitCode(r->value().complete() ? int(ExitOk) : int(ExitDeviceError));
}

int runKeys(CliCore &core, const QStringList &args)
{
    const Args a = splitArgs(args);
    if (a.bad())
        return core.usageError(a.error);
    if (a.words.isEmpty())
        return ExitUsage;
    if (a.words.first() == QLatin1String("read"))
        return readKeys(core, a);
    if (a.words.first() == QLatin1String("write"))
        return writeKeys(core, a);
    return ExitUsage;
}

CliRegistrar keysCmd({QStringLiteral("keys"),
                      QStringLiteral("keys read SERIAL [--ap 1|2] [-o FILE]  print the keys as key-file lines "
                                     "(NUMBER or NUMBER;TYPE) by number;\n"
                                     "                                -o: save them as a key file\n"
                                     "  keys write SERIAL FILE [--ap 1|2] [--allow-empty]  replace the controller's "
                                     "keys with those\n"
                                     "                                of a key file; a file without keys is refused "
                                     "unless\n"
                                     "                                --allow-empty (then the memory is only erased)"),
                      runKeys});

} // namespace
} // namespace kesta::cli
