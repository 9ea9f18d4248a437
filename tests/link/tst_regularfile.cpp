// Data files are read only when they are regular files: FIFOs, device nodes
// and directories are refused at once, without blocking.

#include "regularfile.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace kesta;

// Runs without any application object; each case works in its own temporary folder.
class TestRegularFile : public QObject
{
    Q_OBJECT
private slots:
    // CRLF line ends come back byte for byte, and a regular file gets no refusal reason.
    void readsRegularFilesAndLinks()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("keys.csv"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("1\r\n2;8\r\n");
        f.close();
        FileContents r = readRegularFile(path);
        QVERIFY(r.ok());
        QCOMPARE(r.data, QByteArray("1\r\n2;8\r\n"));
        QVERIFY(!notRegularFileReason(path));

        // A symbolic link to a regular file is followed and accepted like the file itself.
        const QString link = dir.filePath(QStringLiteral("link.csv"));
        QVERIFY(QFile::link(path, link));
        QCOMPARE(readRegularFile(link).data, r.data);
        QVERIFY(!notRegularFileReason(link));
    }

    void refusesSpecialFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("fifo") << "fifo";
        // The device node row uses /dev/null itself as the path; the other kinds are made in the
        // temporary folder.
        QTest::newRow("device node") << "/dev/null";
        QTest::newRow("directory") << "dir";
        QTest::newRow("link to a fifo") << "link";
    }
    void refusesSpecialFiles()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        QString path = kind;
        if (kind == QLatin1String("fifo") || kind == QLatin1String("link")) {
            path = dir.filePath(QStringLiteral("fifo"));
            // The FIFO has no writer, so a blocking read on it would wait forever; the case passes
            // only if refusal comes without such a read.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            if (kind == QLatin1String("link")) {
                const QString link = dir.filePath(QStringLiteral("link"));
                QVERIFY(QFile::link(path, link));
                path = link;
            }
        } else if (kind == QLatin1String("dir")) {
            path = dir.path();
        }
        const FileContents r = readRegularFile(path);
        QVERIFY(!r.ok());
        // A refused special file is not reported as missing, and it does have a reason.
        QVERIFY(!r.missing);
        QVERIFY(r.data.isEmpty());
        QVERIFY(notRegularFileReason(path).has_value());
    }

    void missingAndTooLarge()
    {
        QTemporaryDir dir;
        const FileContents none = readRegularFile(dir.filePath(QStringLiteral("none")));
        QVERIFY(none.missing);
        QVERIFY(!none.ok());
        // A missing file is flagged as missing and gets no not-regular reason.
        QVERIFY(!notRegularFileReason(dir.filePath(QStringLiteral("none"))));

        const QString path = dir.filePath(QStringLiteral("big"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(100, 'x'));
        f.close();
        // The size limit is inclusive: a 100-byte file is refused at 99 with no data kept, and
        // read at 100.
        const FileContents big = readRegularFile(path, 99);
        QVERIFY(!big.ok());
        QVERIFY(big.data.isEmpty());
        QVERIFY(readRegularFile(path, 100).ok());
    }
};

QTEST_APPLESS_MAIN(TestRegularFile)
#include "tst_regularfile.moc"
