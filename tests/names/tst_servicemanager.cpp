// The server check and stop against a fake systemd on a private bus that
// stands in for the system bus.

#include "fakesystemd.h"
#include "servicemanager.h"

#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace kesta;

namespace {

// Asks for the stop and waits, with the event loop running, for its end.
ServiceManager::StopResult stopToTheEnd(ServiceManager &m)
{
    // The spy is attached before stop() so a stopFinished emitted from inside stop() itself is
    // still caught. The isEmpty check then skips a wait that would otherwise sit until a second
    // emission or the 60 s limit.
    QSignalSpy finished(&m, &ServiceManager::stopFinished);
    m.stop();
    if (finished.isEmpty() && !finished.wait(60000))
        return ServiceManager::StopResult::NotStopped;
    // The signal's first argument is the StopResult. A 60 s wait that ends with no signal counts
    // as NotStopped rather than failing the test here.
    return finished.first().first().value<ServiceManager::StopResult>();
}

} // namespace

class TestServiceManager : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void unitNames_data();
    void unitNames();
    void isRunning_data();
    void isRunning();
    void noBus();
    void stopWaitsUntilInactive();
    void stopRefused();
    void stopGivesUp();

private:
    // Holds bus.conf and is also the directory the private bus listens in, so both go away with
    // the test object.
    QTemporaryDir m_dir;
    // The private dbus-daemon, kept in the foreground by --nofork so terminate() in
    // cleanupTestCase reaches it.
    QProcess m_daemon;
    // Owns the fake systemd that answers on the private bus; it stays null until initTestCase gets
    // that far.
    std::unique_ptr<FakeSystemd> m_fake;
};

void TestServiceManager::initTestCase()
{
    const QString exe = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    // Without the daemon the whole test case is skipped, leaving m_daemon not running and m_fake
    // null.
    if (exe.isEmpty())
        QSKIP("dbus-daemon is not installed (Debian package dbus-daemon)");
    const QString conf = m_dir.filePath(QStringLiteral("bus.conf"));
    QFile f(conf);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // The config listens on a fresh socket in the temporary directory and allows every send,
    // eavesdropping and ownership of any name, so the fake can claim its name on the bus and the
    // manager can reach it.
    f.write(QStringLiteral(R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)").arg(m_dir.path()).toUtf8());
    f.close();

    // --print-address writes the bus address to standard output, which the loop below reads.
    m_daemon.start(exe, {QStringLiteral("--config-file=") + conf, QStringLiteral("--print-address"), QStringLiteral("--nofork")});
    QVERIFY2(m_daemon.waitForStarted(5000), qPrintable(m_daemon.errorString()));
    QByteArray line;
    // Up to 50 waits of 100 ms, about 5 s, for the first full line of output; partial reads are
    // appended until a newline arrives.
    for (int i = 0; i < 50 && !line.contains('\n'); ++i) {
        m_daemon.waitForReadyRead(100);
        line += m_daemon.readAllStandardOutput();
    }
    // The trimmed line is the bus address; if nothing came, the daemon's standard error becomes
    // the failure message.
    const QString address = QString::fromUtf8(line).trimmed();
    QVERIFY2(!address.isEmpty(), m_daemon.readAllStandardError().constData());

    // Before anything touches QDBusConnection::systemBus().
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", address.toUtf8());
    m_fake = std::make_unique<FakeSystemd>();
    QVERIFY(m_fake->start(address));
    // Checks that the environment variable took effect, so systemBus() now connects to the private
    // daemon.
    QVERIFY(QDBusConnection::systemBus().isConnected());
}

void TestServiceManager::cleanupTestCase()
{
    // The fake goes first, while the daemon it is connected to is still running.
    m_fake.reset();
    // After a skip the daemon was never started, so there is nothing to terminate.
    if (m_daemon.state() != QProcess::NotRunning) {
        m_daemon.terminate();
        m_daemon.waitForFinished(5000);
    }
}

void TestServiceManager::init()
{
    // Each test starts with no units on the fake; the null check covers a fake that was never
    // created.
    if (m_fake)
        m_fake->clearUnits();
}

void TestServiceManager::unitNames_data()
{
    // unitName trims blanks and appends .service only when the setting lacks it.
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("unit");
    QTest::newRow("plain") << "TAVServer" << "TAVServer.service";
    QTest::newRow("with suffix") << "tav.service" << "tav.service";
    QTest::newRow("blanks") << " TAVServer " << "TAVServer.service";
}

void TestServiceManager::unitNames()
{
    QFETCH(QString, setting);
    QFETCH(QString, unit);
    QCOMPARE(SystemdServiceManager::unitName(setting), unit);
}

void TestServiceManager::isRunning_data()
{
    QTest::addColumn<QString>("state"); // "" = no such unit
    QTest::addColumn<bool>("running");
    // Only active counts as running; activating and failed do not.
    QTest::newRow("active") << "active" << true;
    QTest::newRow("inactive") << "inactive" << false;
    QTest::newRow("activating") << "activating" << false;
    QTest::newRow("failed") << "failed" << false;
    QTest::newRow("no such unit") << "" << false;
}

void TestServiceManager::isRunning()
{
    QFETCH(QString, state);
    QFETCH(bool, running);
    // An empty state leaves the unit unregistered, so the fake has no such unit.
    if (!state.isEmpty())
        m_fake->setUnit(QStringLiteral("TAVServer.service"), state);
    SystemdServiceManager m(QStringLiteral("TAVServer"));
    QCOMPARE(m.isRunning(), running);
    // The manager's first call on the bus is GetUnit with the full unit name, here built from the
    // plain setting.
    QCOMPARE(m_fake->calls().value(0), QStringLiteral("GetUnit TAVServer.service"));
    if (state.isEmpty())
        QVERIFY(m.lastError().contains(QStringLiteral("org.freedesktop.systemd1.NoSuchUnit")));
}

void TestServiceManager::noBus()
{
    // A named connection to a socket path nothing listens on gives a disconnected bus to hand to
    // the manager.
    const QDBusConnection none = QDBusConnection::connectToBus(
        QStringLiteral("unix:path=%1").arg(m_dir.filePath(QStringLiteral("nobody-listens"))), QStringLiteral("nobus"));
    QVERIFY(!none.isConnected());
    SystemdServiceManager m(QStringLiteral("TAVServer"), none);
    QVERIFY(!m.isRunning());
    // Both the check and the stop fail without the bus, and the stop still ends through
    // stopFinished.
    QCOMPARE(stopToTheEnd(m), ServiceManager::StopResult::NotStopped);
    QVERIFY(!m.lastError().isEmpty());
    // Removes the named connection so it does not outlive the test.
    QDBusConnection::disconnectFromBus(QStringLiteral("nobus"));
}

void TestServiceManager::stopWaitsUntilInactive()
{
    m_fake->setUnit(QStringLiteral("tav.service"), QStringLiteral("active"), FakeSystemd::OnStop::Stops, 500);
    SystemdServiceManager m(QStringLiteral("tav.service"));
    QVERIFY(m.isRunning());

    bool timerRan = false; // the event loop keeps running during the wait
    // A 100 ms timer that can only fire if stopToTheEnd spins the event loop while the unit is
    // still stopping.
    QTimer::singleShot(100, this, [&] { timerRan = true; });
    QCOMPARE(stopToTheEnd(m), ServiceManager::StopResult::Stopped);
    QVERIFY(timerRan);
    QVERIFY(!m.isRunning());
    // The fake recorded the Stop request with its replace argument.
    QVERIFY(m_fake->calls().contains(QStringLiteral("Stop replace")));
}

void TestServiceManager::stopRefused()
{
    m_fake->setUnit(QStringLiteral("TAVServer.service"), QStringLiteral("active"), FakeSystemd::OnStop::Refuses);
    SystemdServiceManager m(QStringLiteral("TAVServer"));
    QCOMPARE(stopToTheEnd(m), ServiceManager::StopResult::Refused);
    QVERIFY(m.lastError().contains(QStringLiteral("AccessDenied")));
    // A refused stop leaves the unit active.
    QVERIFY(m.isRunning());
}

void TestServiceManager::stopGivesUp()
{
    m_fake->setUnit(QStringLiteral("TAVServer.service"), QStringLiteral("active"), FakeSystemd::OnStop::Hangs);
    SystemdServiceManager m(QStringLiteral("TAVServer"));
    // The unit never leaves its stopping state, so the polling set here runs out and the result is
    // NotStopped, with deactivating in lastError.
    m.setStopPolling(50, 400);
    QCOMPARE(stopToTheEnd(m), ServiceManager::StopResult::NotStopped);
    QVERIFY(m.lastError().contains(QStringLiteral("deactivating")));

    m_fake->clearUnits(); // unit gone before the stop was asked for
    // The same manager can be asked again; with no unit at all the stop also ends NotStopped.
    QCOMPARE(stopToTheEnd(m), ServiceManager::StopResult::NotStopped);
}

QTEST_GUILESS_MAIN(TestServiceManager)
#include "tst_servicemanager.moc"
