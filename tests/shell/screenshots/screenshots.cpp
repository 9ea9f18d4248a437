// The screenshot set: the app on the simulated demo site, in Russian and in
// English, at the classic size (685 x 678) and maximised, one picture per
// step below, saved as LANGUAGE-SIZE-STEP.png in the folder given. Every
// picture is checked not to be blank (a window left black or one colour);
// the program lists those that are and exits 1.
//
// The steps: the configuration page after a read, with the line that says
// where its values came from; its write preview (the question window with
// the two fields changed, over the page, answered "Нет"); the keys page in
// the middle of a write to a slow controller, the progress text on the bar
// and in the status bar; the events page with live events; the overview;
// the site backup dialog after a compare, its device list with differing
// rows and the details pane showing a device that did not answer.
//
// Run by scripts/screenshots.sh (not a test of the test command). A step is
// a name and a function that brings the app to what the picture shows and
// returns the window to take; add a step to the list in main().

#include "pagedriver.h"
#include "shellfixture.h"

#include "configpage.h"
#include "eventspage.h"
#include "hexcodec.h"
#include "keyspage.h"
#include "overviewpage.h"
#include "sitebackupdialog.h"
#include "siteresultsmodel.h"
#include "translationloader.h"
#include "widgetprompt.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <utility>

using namespace kesta;
using namespace kesta::test;

namespace {

struct Shot
{
    Shell &shell;
    sim::SimHarness &sim;
    QTemporaryDir &work;
    bool maximised = false;
    bool english = false;
    MainWindow *w() const { return shell.w(); }
};

struct Step
{
    QString name;
    // Brings the app to the picture; returns the picture (null: failed).
    std::function<QImage(Shot &)> take;
};

bool selectSerial(MainWindow *w, quint32 serial)
{
    for (int i = 0; i < w->deviceTree().count(); ++i)
        if (w->deviceTree().entries()[size_t(i)].data == serial)
            return w->deviceTree().select(i);
    return false;
}

void settle(int ms = 200)
{
    QTest::qWait(ms);
}

// A window and the other top-level windows of the app that lie over it
// (the wait dialog, a dialog), as the operator sees them.
QImage composite(QWidget *window)
{
    QImage image = window->grab().toImage();
    QPainter p(&image);
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (top == window || !top->isVisible() || !window->frameGeometry().intersects(top->frameGeometry()))
            continue;
        if (top->windowType() != Qt::Dialog && top->windowType() != Qt::Window)
            continue;
        p.drawImage(top->geometry().topLeft() - window->geometry().topLeft(), top->grab().toImage());
    }
    return image;
}

// Not blank: enough distinct colours, and not mostly black.
std::optional<QString> blankReason(const QImage &image)
{
    if (image.isNull() || image.width() < 50 || image.height() < 50)
        return QStringLiteral("no picture");
    QSet<QRgb> colours;
    qint64 dark = 0;
    qint64 seen = 0;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3) {
            const QRgb c = image.pixel(x, y);
            colours.insert(c);
            dark += qGray(c) < 16 ? 1 : 0;
            ++seen;
        }
    if (colours.size() < 16)
        return QStringLiteral("%1 colours only").arg(colours.size());
    if (dark * 2 > seen)
        return QStringLiteral("mostly black");
    return std::nullopt;
}

// The device the configuration pictures show, named as an installer would
// name it in the language of the pictures.
constexpr quint32 kDoor = 0x0012AB34;
// The controller whose keys are written: behind the hub, so the hub's
// answers can be slowed down.
constexpr quint32 kKeysController = 0x0012AB35;
constexpr auto kHub = "00A1B2C3";

// The widget of this type and name under root (null when there is none).
template <class W>
W *childNamed(const QObject *root, const char *name)
{
    return root->findChild<W *>(QLatin1String(name));
}

QImage configurationPage(Shot &s)
{
    selectSerial(s.w(), kDoor);
    pagesOf(s.w())->setCurrentWidget(s.w()->configPage);
    if (s.w()->deviceTree().selectedEntry()->text == serialText(kDoor)) {
        s.shell.prompt.inputs << (s.english ? QStringLiteral("Main entrance") : QStringLiteral("Главный вход"));
        s.w()->configPage->renameDevice();
        selectSerial(s.w(), kDoor);
        // The simulator's standard record holds two bytes that the page
        // writes otherwise (the built-in buzzer and the external light
        // beside an external sounder); the controller is given the record
        // its page writes, so that the write preview lists the operator's
        // changes alone.
        s.w()->configPage->readConfiguration();
        if (const std::optional<QString> element = s.w()->configPage->encodeRecord(AccessPoint::First))
            s.sim.command(QStringLiteral("set %1 ap=1 record=%2").arg(serialText(kDoor), element->mid(4)));
    }
    // The source line under the device bar: "Считано с «NAME» (SERIAL), ТД#1, HH:MM".
    s.w()->configPage->readConfiguration();
    settle();
    return composite(s.w());
}

// "Записать" after two fields were changed: the real question window with
// its table of changes, over the page. Answered "Нет"; the values read are
// put back afterwards.
QImage configurationWritePreview(Shot &s)
{
    selectSerial(s.w(), kDoor);
    pagesOf(s.w())->setCurrentWidget(s.w()->configPage);
    s.w()->configPage->readConfiguration();
    test::DoorPageDriver door(s.w()->configPage, 1);
    door.spin("ASpinEdit3")->setValue(door.spin("ASpinEdit3")->value() + 15); // control pulse, tenths of a second
    door.spin("AdvSpinEdit1")->setValue(door.spin("AdvSpinEdit1")->value() + 9); // fire alarm group
    settle();

    WidgetPrompt windows(s.w());
    Prompt *scripted = std::exchange(s.w()->context().prompt, &windows);
    QImage image;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!box || box->objectName() != QLatin1String("TableQuestion") || !box->isVisible())
            return;
        poll.stop();
        settle();
        image = composite(s.w());
        box->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::No)->click();
    });
    poll.start();
    s.w()->configPage->writeConfiguration();
    poll.stop();
    s.w()->context().prompt = scripted;
    s.w()->configPage->restoreRead();
    return image;
}

// A write of a few hundred keys to a slow controller, taken a third of the
// way through, once the time left is known: the progress text on the bar
// and in the status bar.
QImage keysPageWriting(Shot &s)
{
    s.sim.command(QStringLiteral("keys %1 fill 400").arg(serialText(kKeysController)));
    selectSerial(s.w(), kKeysController);
    pagesOf(s.w())->setCurrentWidget(s.w()->keysPage);
    s.shell.prompt.answers << Prompt::Answer::Yes; // a table left from before is emptied first
    s.w()->keysPage->readKeys();
    s.shell.prompt.answers.clear();
    QImage image;
    QProgressBar *bar = nullptr;
    for (QProgressBar *b : s.w()->keysPage->findChildren<QProgressBar *>())
        if (b->isVisible())
            bar = b;
    if (!bar)
        return {};
    // The time left is "MM:SS"; the text has no colon before it is known.
    const QMetaObject::Connection c = QObject::connect(bar, &QProgressBar::valueChanged, [&](int value) {
        if (image.isNull() && bar->maximum() > 1 && value * 3 >= bar->maximum()
            && statusBarOf(s.w())->activityText().contains(QLatin1Char(':')))
            image = composite(s.w());
    });
    s.sim.command(QStringLiteral("delay %1 40").arg(QLatin1String(kHub)));
    for (int i = 0; i < 4; ++i)
        s.shell.prompt.answers << Prompt::Answer::Yes;
    s.w()->keysPage->writeKeys();
    s.sim.command(QStringLiteral("delay %1 0").arg(QLatin1String(kHub)));
    QObject::disconnect(c);
    s.shell.prompt.answers.clear();
    return image;
}

QImage eventsPage(Shot &s)
{
    s.sim.command(QStringLiteral("autoevents 20"));
    pagesOf(s.w())->setCurrentWidget(s.w()->eventsPage);
    settle(1500);
    s.sim.command(QStringLiteral("autoevents off"));
    settle();
    return composite(s.w());
}

QImage overviewPage(Shot &s)
{
    pagesOf(s.w())->setCurrentWidget(s.w()->overviewPage);
    s.w()->overviewPage->showSite();
    settle();
    return composite(s.w());
}

// The backup dialog after a compare: two devices differ from the backup
// (keys added, a working mode changed), one does not answer, and the details
// pane shows that failure.
QImage backupDialog(Shot &s)
{
    s.w()->showSiteBackup();
    SiteBackupDialog *d = s.w()->siteBackupDialog();
    if (d->backupFolder().isEmpty()) {
        s.shell.prompt.files << s.work.filePath(QStringLiteral("backup-%1").arg(QDateTime::currentMSecsSinceEpoch()));
        d->saveBackup();
    }
    s.sim.command(QStringLiteral("keys 0012AB35 add 777"));
    s.sim.command(QStringLiteral("set 0012AB37 wmode=2"));
    s.sim.command(QStringLiteral("silence 0012AB38 on"));
    d->compareWithBackup();
    s.sim.command(QStringLiteral("silence 0012AB38 off"));
    auto *results = childNamed<QTableView>(d, "resultsTable");
    for (int row = 0; row < d->results().rowCount(); ++row)
        if (d->results().results().at(row).outcome == ops::SiteOutcome::Failed)
            results->setCurrentIndex(results->model()->index(row, 0));
    if (s.maximised)
        d->showMaximized();
    else
        d->showNormal();
    settle();
    const QImage image = d->grab().toImage();
    d->showNormal();
    d->hide();
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    QDir().mkpath(out);

    const QList<Step> steps{
        {QStringLiteral("configuration"), configurationPage},
        {QStringLiteral("configuration-write-preview"), configurationWritePreview},
        {QStringLiteral("keys-writing"), keysPageWriting},
        {QStringLiteral("events"), eventsPage},
        {QStringLiteral("overview"), overviewPage},
        {QStringLiteral("site-backup"), backupDialog},
    };

    QStringList blank;
    int taken = 0;
    for (const QString &language : {QStringLiteral("ru"), QStringLiteral("en")}) {
        TranslationLoader loader;
        if (!loader.load(language))
            std::fprintf(stderr, "%s\n", qPrintable(loader.errorString()));
        sim::SimHarness sim(sim::SimHarness::demoSite());
        if (!sim.start()) {
            std::fprintf(stderr, "simulator: %s\n", qPrintable(sim.errorString()));
            return 2;
        }
        QTemporaryDir work;
        Shell shell(sim.ports());
        MainWindow *w = shell.w();
        w->show();
        if (!QTest::qWaitForWindowExposed(w))
            return 2;
        w->discovery().scan();
        if (!QTest::qWaitFor([&] { return w->deviceTree().count() >= 8; }, 10000)) {
            std::fprintf(stderr, "the demo site was not found\n");
            return 2;
        }
        for (const bool maximised : {false, true}) {
            if (maximised)
                w->showMaximized();
            else
                w->showNormal();
            if (!maximised)
                w->resize(MainWindow::kClientWidth, MainWindow::kClientHeight);
            settle(500);
            Shot shot{shell, sim, work, maximised, language == QLatin1String("en")};
            for (const Step &step : steps) {
                const QString file = QStringLiteral("%1/%2-%3-%4.png")
                                         .arg(out, language, maximised ? QStringLiteral("maximised") : QStringLiteral("685x678"),
                                              step.name);
                const QImage image = step.take(shot);
                if (const std::optional<QString> why = blankReason(image))
                    blank << QStringLiteral("%1: %2").arg(file, *why);
                if (!image.isNull())
                    image.save(file);
                ++taken;
            }
        }
    }
    std::printf("%d pictures in %s\n", taken, qPrintable(QDir(out).absolutePath()));
    for (const QString &b : blank)
        std::fprintf(stderr, "blank: %s\n", qPrintable(b));
    return blank.isEmpty() ? 0 : 1;
}
