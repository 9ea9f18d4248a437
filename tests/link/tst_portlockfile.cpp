// A port's lock file left by a killed run of another user: named in the
// message when its process is gone, never when it lives, is ours (the
// serial-port library removes ours itself) or comes from another host.

#include "portlockfile.h"

#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/wait.h>
#include <unistd.h>

using namespace kesta;

namespace {

// The id of a process that has ended (and been reaped).
qint64 deadPid()
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return pid;
}

} // namespace

class TestPortLockFile : public QObject
{
    Q_OBJECT
private slots:
    void staleLock_data();
    void staleLock();
};

void TestPortLockFile::staleLock_data()
{
    // The lock's process, its owner (-1: ours), its host; whether the port
    // is reported as blocked by a stale lock of another user.
    QTest::addColumn<QString>("process");
    QTest::addColumn<int>("owner");
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("stale");
    QTest::newRow("dead process, another user") << "dead" << 65534 << "this" << true;
    QTest::newRow("dead process, no host line") << "dead" << 65534 << "" << true;
    QTest::newRow("dead process, our own lock") << "dead" << -1 << "this" << false;
    QTest::newRow("live process, another user") << "live" << 65534 << "this" << false;
    QTest::newRow("dead process, another host") << "dead" << 65534 << "elsewhere" << false;
    QTest::newRow("no process id") << "none" << 65534 << "this" << false;
    QTest::newRow("no lock file") << "" << 65534 << "this" << false;
}

void TestPortLockFile::staleLock()
{
    QFETCH(QString, process);
    QFETCH(int, owner);
    QFETCH(QString, host);
    QFETCH(bool, stale);
    if (owner >= 0 && ::geteuid() != 0)
        QSKIP("giving a file to another user needs root");
    QTemporaryDir dir;
    const QStringList folders{dir.filePath(QStringLiteral("missing")), dir.path()};
    const QString lock = dir.filePath(QStringLiteral("LCK..pts_7"));
    const qint64 pid = process == QLatin1String("dead") ? deadPid() : qint64(::getpid());
    if (!process.isEmpty()) {
        QFile f(lock);
        QVERIFY(f.open(QIODevice::WriteOnly));
        const QString hostLine = host == QLatin1String("this") ? QSysInfo::machineHostName() : host;
        f.write(QStringLiteral("%1\nkestacan-cli\n%2\n")
                    .arg(process == QLatin1String("none") ? QStringLiteral("x") : QString::number(pid), hostLine)
                    .toUtf8());
        f.close();
        if (owner >= 0)
            QCOMPARE(::chown(QFile::encodeName(lock).constData(), uid_t(owner), gid_t(-1)), 0);
    }
    QCOMPARE(portLockFile(QStringLiteral("/dev/pts/7"), folders), process.isEmpty() ? QString() : lock);
    const std::optional<QString> text = stalePortLockText(QStringLiteral("/dev/pts/7"), folders);
    QCOMPARE(text.has_value(), stale);
    if (stale)
        QCOMPARE(*text, QStringLiteral("порт заблокирован устаревшим файлом блокировки другого пользователя "
                                       "(uid 65534): %1 (процесса %2 больше нет); удалите этот файл")
                            .arg(lock)
                            .arg(pid));
}

QTEST_APPLESS_MAIN(TestPortLockFile)
#include "tst_portlockfile.moc"
