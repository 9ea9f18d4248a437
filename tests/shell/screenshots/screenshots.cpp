// The screenshot set: the app on the simulated demo site, in Russian and in
// English, at the classic size (685 x 678) and maximised, one picture per
// step below, saved as LANGUAGE-SIZE-STEP.png in the folder given. Every
// picture is checked not to be blank (a window left black or one colour);
// the program lists those that are and exits 1.
//
// Run by scripts/screenshots.sh (not a test of the test command). A step is
// a name and a function that brings the app to what the picture shows and
// returns the window to take; add a step to the list in main().

#include "shellfixture.h"

#include "configpage.h"
#include "eventspage.h"
#include "keyspage.h"
#include "overviewpage.h"
#include "sitebackupdialog.h"
#include "translationloader.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTableView>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

using namespace kesta;
using namespace kesta::test;

namespace {

struct Shot
{
    Shell &shell;
    sim::SimHarness &sim;
    QTemporaryDir &work;
    bool maximised = false;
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

QImage configurationPage(Shot &s)
{
    selectSerial(s.w(), 0x0012AB34);
    pagesOf(s.w())->setCurrentWidget(s.w()->configPage);
    s.w()->configPage->readConfiguration();
    settle();
    return composite(s.w());
}

QImage keysPageWriting(Shot &s)
{
    selectSerial(s.w(), 0x0012AB35);
    pagesOf(s.w())->setCurrentWidget(s.w()->keysPage);
    s.w()->keysPage->readKeys();
    // Taken in the middle of the write, when its progress is a third on.
    QImage image;
    QProgressBar *bar = nullptr;
    for (QProgressBar *b : s.w()->keysPage->findChildren<QProgressBar *>())
        if (b->isVisible())
            bar = b;
    if (!bar)
        return {};
    const QMetaObject::Connection c = QObject::connect(bar, &QProgressBar::valueChanged, [&](int value) {
        if (image.isNull() && bar->maximum() > 0 && value * 3 >= bar->maximum())
            image = composite(s.w());
    });
    for (int i = 0; i < 4; ++i)
        s.shell.prompt.answers << Prompt::Answer::Yes;
    s.w()->keysPage->writeKeys();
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

QImage backupDialog(Shot &s)
{
    s.w()->showSiteBackup();
    SiteBackupDialog *d = s.w()->siteBackupDialog();
    if (d->backupFolder().isEmpty()) {
        s.shell.prompt.files << s.work.filePath(QStringLiteral("backup-%1").arg(QDateTime::currentMSecsSinceEpoch()));
        d->saveBackup();
        // One change on the site, so the compare has a difference to show.
        s.sim.command(QStringLiteral("keys 0012AB35 add 777"));
    }
    d->compareWithBackup();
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
            Shot shot{shell, sim, work, maximised};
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
