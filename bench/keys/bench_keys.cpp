// Key table benchmark, one million keys.
//   keyfile_load_vs_python_csv  loading a key file of 1,000,000 lines (mixed
//                               types, some notes) into the key table through
//                               "Считать ключи из файла", sorted and shown,
//                               divided by the time python3 takes to read the
//                               same file with csv.reader (";") and sort the
//                               rows by integer number; best of three each,
//                               measured side by side
//   keyfile_parse_mb_per_s      the loader alone, from memory
//   key_filter_switch_ms        switching the type filter, view repainted
//   key_search_next_ms          "найти следующее вхождение" from the top to a
//                               match near the end, view scrolled and
//                               repainted: the slower of a search by a part
//                               of a note and by a part of a number
//   bytes_per_key_row           heap per row, view included, notes absent
//   keyfile_peak_bytes_per_file_byte
//                               peak memory while loading a key file of the
//                               largest size taken (1,000,000 lines) through
//                               "Считать ключи из файла", divided by the
//                               file's size: the growth of the resident set
//                               (VmHWM after the load less VmRSS before it,
//                               the high-water mark reset through
//                               /proc/self/clear_refs) in a child process
//                               that holds nothing but the shown, empty page;
//                               the larger figure of two files, the mixed one
//                               above and 1,000,000 distinct 7-digit numbers
//                               in random order, one a line (9 bytes a line)

#include "appcontext.h"
#include "benchutil.h"
#include "busyguard.h"
#include "keyfile.h"
#include "keytablepanel.h"
#include "keytablewidgets.h"
#include "scriptedprompt.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <algorithm>
#include <cstdio>
#include <numeric>
#include <random>

using namespace kesta;
using namespace kesta::keys;

namespace {

constexpr int kKeys = 1000000;
constexpr int kRuns = 3;

using bench::heapInUse;
using bench::NullLog;

void metric(const char *name, double value)
{
    bench::metric(name, value, 3);
}

// A site's merged key files: mostly ordinary cards, radio fobs, a few system
// and master keys, one key in twenty with a note; numbers in random order.
// The key with the note "искомая запись" sorts near the end.
KeyStore sampleKeys(bool notes)
{
    std::mt19937_64 rng(2026);
    KeyStore s;
    s.reserve(kKeys);
    for (int i = 0; i < kKeys; ++i) {
        const unsigned pick = unsigned(rng() % 100);
        quint8 type = 1;
        if (pick >= 70 && pick < 85)
            type = 8;
        else if (pick >= 85)
            type = quint8(2 + pick % 9); // 2..10
        quint64 number = isRadioType(type) ? 1 + rng() % 4294967295ull : 1 + rng() % 1000000000000ull;
        QString note;
        if (notes && i == kKeys / 2) {
            number = 999990000000ull;
            type = 1;
            note = QStringLiteral("искомая запись");
        } else if (notes && rng() % 20 == 0)
            note = QStringLiteral("Подъезд %1, кв. %2").arg(rng() % 12).arg(rng() % 300);
        s.append(number, type, note);
    }
    return s;
}

// Seconds python3 takes, inside the interpreter, to read and sort the file.
double pythonSeconds(const QString &path)
{
    const QString script = QStringLiteral(
        "import csv, sys, time\n"
        "t = time.perf_counter()\n"
        "with open(sys.argv[1], encoding='cp1251', newline='') as f:\n"
        "    rows = list(csv.reader(f, delimiter=';'))\n"
        "rows.sort(key=lambda r: int(r[0]))\n"
        "print(time.perf_counter() - t)\n");
    QProcess py;
    py.start(QStringLiteral("python3"), {QStringLiteral("-c"), script, path});
    if (!py.waitForFinished(120000) || py.exitCode() != 0) {
        std::fprintf(stderr, "python3 failed: %s\n", py.readAllStandardError().constData());
        return -1;
    }
    return py.readAllStandardOutput().trimmed().toDouble();
}

struct Page
{
    NullLog log;
    ScriptedPrompt prompt;
    BusyState busy;
    AppContext ctx;
    KeyTablePanel panel;
    QTableView *table;

    Page()
        : panel((ctx.log = &log, ctx.prompt = &prompt, ctx.busy = &busy, ctx))
        , table(kesta::test::KeyTableWidgets(&panel).table())
    {
        busy.setPageArea(&panel);
        panel.resize(685, 500);
        panel.show();
        QCoreApplication::processEvents();
    }
    // "Считать ключи из файла" answered Yes with the file; until the table is shown.
    double load(const QString &path)
    {
        prompt.answers << Prompt::Answer::Yes;
        prompt.files << path;
        QElapsedTimer t;
        t.start();
        panel.loadKeysFromFile();
        table->viewport()->repaint();
        QCoreApplication::processEvents();
        return t.nsecsElapsed() / 1e9;
    }
    void show()
    {
        table->viewport()->repaint();
        QCoreApplication::processEvents();
    }
};


// The child of keyfile_peak_bytes_per_file_byte: the page shown and empty,
// the high-water mark of the resident set reset, one load. Prints the
// growth in bytes.
int peakChild(const QString &path)
{
    Page page;
    page.show();
    const qint64 before = bench::resetPeakKb();
    if (before < 0)
        return 1;
    page.load(path);
    const qint64 peak = bench::statusKb("VmHWM");
    std::printf("%lld %lld\n", (peak - before) * 1024, qlonglong(page.panel.model()->total()));
    return 0;
}

// The peak growth of loading path in a child process, per byte of the file.
double peakPerFileByte(const QString &path, const char *what)
{
    const bench::PeakChild child = bench::runPeakChild(path);
    if (child.growth < 0)
        return -1;
    const double size = double(QFileInfo(path).size());
    std::printf("peak while loading %s (%.1f MB, %s rows): %.1f MB resident growth, %.2f bytes a file byte\n", what,
                size / 1e6, child.rows.constData(), child.growth / 1e6, child.growth / size);
    return child.growth / size;
}

// 1,000,000 distinct 7-digit numbers in random order, one a line.
bool writeDistinctNumbers(const QString &path)
{
    const QByteArray bytes = bench::distinctKeyNumbers(kKeys);
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--peak")
        return peakChild(QString::fromLocal8Bit(argv[2]));
    QTemporaryDir dir;
    const QString mixed = dir.filePath(QStringLiteral("mixed.csv"));
    const QString plain = dir.filePath(QStringLiteral("plain.csv"));
    if (saveKeyFile(sampleKeys(true), mixed) || saveKeyFile(sampleKeys(false), plain)) {
        std::fprintf(stderr, "could not write the key files\n");
        return 1;
    }
    QFile f(mixed);
    f.open(QIODevice::ReadOnly);
    const QByteArray bytes = f.readAll();
    std::printf("key file: %d lines, %.1f MB\n", kKeys, bytes.size() / 1e6);

    // The loader alone, from memory.
    double parseBest = 1e9;
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer t;
        t.start();
        const KeyFileLoad load = loadKeyFile(bytes);
        parseBest = std::min(parseBest, t.nsecsElapsed() / 1e9);
        if (load.rows.size() < kKeys * 99 / 100) {
            std::fprintf(stderr, "loader took %lld rows\n", qlonglong(load.rows.size()));
            return 1;
        }
    }
    metric("keyfile_parse_mb_per_s", bytes.size() / 1e6 / parseBest);

    // Loading through the page against python3, turn about.
    Page page;
    double ours = 1e9, python = 1e9;
    for (int i = 0; i < kRuns; ++i) {
        ours = std::min(ours, page.load(mixed));
        const double p = pythonSeconds(mixed);
        if (p <= 0)
            return 1;
        python = std::min(python, p);
    }
    std::printf("load into the table: %.1f ms; python3 csv.reader + sort: %.1f ms; %lld rows shown\n", ours * 1e3,
                python * 1e3, qlonglong(page.panel.model()->total()));
    metric("keyfile_load_vs_python_csv", ours / python);

    // Filter switches: every item and back to "все ключи".
    double filterWorst = 0, filterSum = 0;
    int switches = 0;
    QComboBox *filter = kesta::test::KeyTableWidgets(&page.panel).filterBox();
    for (int round = 0; round < 2; ++round) {
        for (int item : {1, 0, 2, 0, 4, 0, 5, 0}) {
            QElapsedTimer t;
            t.start();
            filter->setCurrentIndex(item);
            page.show();
            const double ms = t.nsecsElapsed() / 1e6;
            filterWorst = std::max(filterWorst, ms);
            filterSum += ms;
            ++switches;
        }
    }
    std::printf("filter switch: mean %.1f ms, worst %.1f ms\n", filterSum / switches, filterWorst);
    metric("key_filter_switch_ms", filterSum / switches);

    // Search from the top to the key near the end: by a part of its note,
    // and by a part of its number (every number is spelled out and tried).
    auto searchMs = [&page](const QString &text) {
        kesta::test::KeyTableWidgets(&page.panel).searchEdit()->setText(text);
        double best = 1e9;
        for (int i = 0; i < kRuns; ++i) {
            page.panel.searchFromStart(); // from the top: the first match
            page.panel.findPrevious();    // nothing before it: the position is cleared
            QElapsedTimer t;
            t.start();
            page.panel.findNext();
            page.show();
            best = std::min(best, t.nsecsElapsed() / 1e6);
        }
        std::printf("search \"%s\": row %d of %d in %.1f ms\n", qPrintable(text), page.panel.searchPosition().row,
                    page.panel.model()->rowCount(), best);
        return page.panel.searchPosition().row >= page.panel.model()->rowCount() - 100 ? best : -1.0;
    };
    const double byNote = searchMs(QStringLiteral("ИСКОМАЯ*ЗАП"));
    const double byNumber = searchMs(QStringLiteral("99999000000"));
    if (byNote < 0 || byNumber < 0)
        return 1;
    metric("key_search_next_ms", std::max(byNote, byNumber));

    // Peak memory of a load, the worse of two files of the most lines taken.
    const QString distinct = dir.filePath(QStringLiteral("distinct.csv"));
    if (!writeDistinctNumbers(distinct))
        return 1;
    const double peakMixed = peakPerFileByte(mixed, "the mixed file");
    const double peakDistinct = peakPerFileByte(distinct, "distinct numbers");
    if (peakMixed < 0 || peakDistinct < 0)
        return 1;
    metric("keyfile_peak_bytes_per_file_byte", std::max(peakMixed, peakDistinct));

    // Memory: a million rows without notes, through the page.
    page.panel.emptyTable();
    page.show();
    malloc_trim(0);
    const size_t before = heapInUse();
    page.load(plain);
    malloc_trim(0);
    const size_t after = heapInUse();
    metric("bytes_per_key_row", double(after - before) / page.panel.model()->total());
    return 0;
}
