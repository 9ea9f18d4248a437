// The configuration page and its dialogs in English, on the simulator's demo
// site: every kind of page (door controller with one and with two access
// points, the five radio/barrier formats, the converter) and the dialogs show
// no Russian text, and at the main window's size no label or button is cut.
// KESTA_PICTURES=DIR saves each page as DIR/trconfig-ROW.png to look at.

#include "configpagefixture.h"
#include "configprotocol.h"
#include "interfacelanguage.h"
#include "ioassignmentdialog.h"
#include "onscreenkeyboard.h"
#include "pagedriver.h"
#include "pagewidgets.h"
#include "sequenceeditordialog.h"
#include "simharness.h"
#include "translationloader.h"
#include "workingmodedialog.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using namespace kesta;

namespace {

const quint32 kDoorTwo = 0x0012AB34;   // type 260, two access points
const quint32 kDoorOne = 0x0012AB35;   // type 263, one access point
const quint32 kBarrier = 0x0012AB38;   // type 261
const quint32 kConverter = 0x00C0FFEE; // type 262, an adapter of its own

const QRegularExpression &cyrillic()
{
    static const QRegularExpression re(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    return re;
}

// Where a widget's text is, for the failure message.
QString where(const QWidget *w, const char *what)
{
    return QStringLiteral("%1 \"%2\" (%3)").arg(QLatin1String(w->metaObject()->className()), w->objectName(),
                                                 QLatin1String(what));
}

// Every text the operator can see on the visible widgets under root (root
// included), with where it is.
QList<std::pair<QString, QString>> visibleTexts(QWidget *root)
{
    QList<std::pair<QString, QString>> out;
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    for (QWidget *w : widgets) {
        if (!w->isVisible())
            continue;
        out.append({where(w, "tooltip"), w->toolTip()});
        if (w->isWindow())
            out.append({where(w, "window title"), w->windowTitle()});
        if (auto *l = qobject_cast<QLabel *>(w))
            out.append({where(w, "text"), l->text()});
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            out.append({where(w, "text"), b->text()});
        if (auto *g = qobject_cast<QGroupBox *>(w))
            out.append({where(w, "title"), g->title()});
        if (auto *e = qobject_cast<QLineEdit *>(w))
            out.append({where(w, "placeholder"), e->placeholderText()});
        if (auto *c = qobject_cast<QComboBox *>(w))
            for (int i = 0; i < c->count(); ++i)
                out.append({where(w, "item"), c->itemText(i)});
        if (auto *t = qobject_cast<QTabWidget *>(w))
            for (int i = 0; i < t->count(); ++i)
                out.append({where(w, "tab"), t->tabText(i)});
        if (auto *v = qobject_cast<QAbstractItemView *>(w); v && v->model()) {
            const QAbstractItemModel *m = v->model();
            for (int i = 0; i < m->columnCount(); ++i)
                out.append({where(w, "header"), m->headerData(i, Qt::Horizontal).toString()});
        }
    }
    return out;
}

QStringList russianTexts(QWidget *root)
{
    QStringList out;
    for (const auto &[place, text] : visibleTexts(root))
        if (text.contains(cyrillic()))
            out << place + QStringLiteral(": ") + text;
    return out;
}

// True when the widget sits in a scroll area: the area scrolls to what is cut.
bool scrolled(const QWidget *w)
{
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QScrollArea *>(p))
            return true;
    return false;
}

// Labels and buttons narrower (or, wrapped, lower) than their text needs.
QStringList cutTexts(QWidget *root)
{
    QStringList out;
    for (QWidget *w : root->findChildren<QWidget *>()) {
        if (!w->isVisible())
            continue;
        if (auto *l = qobject_cast<QLabel *>(w); l && !l->text().isEmpty() && l->pixmap().isNull()) {
            const bool cut = l->wordWrap() ? l->heightForWidth(l->width()) > l->height() + 1
                                           : l->width() + 1 < l->minimumSizeHint().width();
            if (cut)
                out << where(w, "label") + QStringLiteral(": ") + l->text();
        } else if (auto *b = qobject_cast<QAbstractButton *>(w); b && !b->text().isEmpty()) {
            // The text itself, with its icon and the box or the frame's margins.
            int need = b->fontMetrics().horizontalAdvance(b->text()) + 2;
            if (!b->icon().isNull())
                need += b->iconSize().width() + 4;
            if (qobject_cast<QCheckBox *>(b))
                need += 16;
            // The on-screen keyboard's keycaps name keys alike in both languages.
            if (b->width() < need && !scrolled(b) && !qobject_cast<OnScreenKeyboard *>(b->parentWidget()))
                out << where(w, "button") + QStringLiteral(": ") + b->text();
        } else if (auto *g = qobject_cast<QGroupBox *>(w); g && !g->title().isEmpty()) {
            if (g->width() < g->fontMetrics().horizontalAdvance(g->title()) + 8)
                out << where(w, "group") + QStringLiteral(": ") + g->title();
        }
    }
    return out;
}

void savePicture(QWidget *w, const QString &name)
{
    const QString dir = qEnvironmentVariable("KESTA_PICTURES");
    if (dir.isEmpty())
        return;
    QString file = name;
    file.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
    w->grab().save(dir + QStringLiteral("/trconfig-") + file + QStringLiteral(".png"));
}

void choose(QComboBox *box, int index)
{
    box->setCurrentIndex(index);
    emit box->activated(index);
}

} // namespace

class TestConfigEnglish : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(m_loader.load(InterfaceLanguage::kEnglish), qPrintable(m_loader.errorString()));
    }

    void pages_data()
    {
        QTest::addColumn<quint32>("serial");
        QTest::addColumn<int>("accessPoint");  // 2: the second access point's page
        QTest::addColumn<int>("radioFormat");  // -1: as read
        QTest::addColumn<QString>("pageName"); // the page that must be shown
        QTest::newRow("door, two points, AP 1") << kDoorTwo << 1 << -1 << "TabSheet6";
        QTest::newRow("door, two points, AP 2") << kDoorTwo << 2 << -1 << "TabSheet7";
        QTest::newRow("door, one point") << kDoorOne << 1 << -1 << "TabSheet6";
        const char *formats[] = {"radio relay", "radio reader", "barrier", "barrier with lights", "sluice"};
        for (int f = 0; f < 5; ++f)
            QTest::newRow(formats[f]) << kBarrier << 1 << f << "TabSheet9";
        QTest::newRow("converter") << kConverter << 1 << -1 << "TabSheet8";
    }
    void pages()
    {
        QFETCH(quint32, serial);
        QFETCH(int, accessPoint);
        QFETCH(int, radioFormat);
        QFETCH(QString, pageName);
        test::ConfigPageFixture fx(sim::SimHarness::demoSite());
        QVERIFY(fx.startForPictures());
        QVERIFY(fx.select(serial));
        if (accessPoint == 2)
            QTest::mouseClick(test::named<QAbstractButton>(fx.page, "SpeedButton2"), Qt::LeftButton);
        // The record read, as an operator sees the page after "Считать".
        QTest::mouseClick(test::named<QAbstractButton>(fx.page, "Button2"), Qt::LeftButton);
        if (radioFormat >= 0)
            choose(test::named<QComboBox>(fx.page, "ComboBox30"), radioFormat);
        QTRY_VERIFY(fx.page->findChild<QWidget *>(pageName) && fx.page->findChild<QWidget *>(pageName)->isVisible());
        for (const ScriptedPrompt::Call &c : fx.prompt.calls)
            QFAIL(qPrintable(QStringLiteral("unexpected box: ") + c.title + QLatin1Char('|') + c.text));
        QCoreApplication::processEvents();
        savePicture(&fx.window, QString::fromLatin1(QTest::currentDataTag()));

        const QStringList russian = russianTexts(&fx.window);
        QVERIFY2(russian.isEmpty(), qPrintable(russian.join(QLatin1Char('\n'))));
        const QStringList cut = cutTexts(&fx.window);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
        // The page's log line of the read is English too.
        QVERIFY(!fx.log.lines.isEmpty());
        QVERIFY2(fx.log.lines.constLast().startsWith(QLatin1String("Configuration read from")),
                 qPrintable(fx.log.lines.constLast()));
    }

    // The dialogs the pages open, as they open.
    void dialogs_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("kind");
        QTest::newRow("keyboard sequence") << "sequence" << 0;
        QTest::newRow("working mode") << "mode" << 0;
        QTest::newRow("sensor line") << "io" << int(IoLineKind::Sensor);
        QTest::newRow("I/O line") << "io" << int(IoLineKind::InOut);
        QTest::newRow("relay line") << "io" << int(IoLineKind::Relay);
    }
    void dialogs()
    {
        QFETCH(QString, dialog);
        QFETCH(int, kind);
        QStringList russian;
        QStringList cut;
        auto look = [&](QWidget *d) {
            savePicture(d, QString::fromLatin1(QTest::currentDataTag()));
            russian = russianTexts(d);
            cut = cutTexts(d);
            d->close();
        };
        if (dialog == QLatin1String("sequence")) {
            SequenceEditorDialog d;
            d.show();
            QVERIFY(QTest::qWaitForWindowExposed(&d));
            look(&d);
        } else if (dialog == QLatin1String("mode")) {
            WorkingModeDialog d;
            QTimer::singleShot(50, &d, [&] { look(&d); });
            d.choose(pagewidgets::modeButtonText(), 1);
        } else {
            IoAssignmentDialog d;
            QLineEdit field;
            field.setProperty("Tag", 1);
            const IoLineKind k = IoLineKind(kind);
            const IoAssignment a;
            field.setText(ioassign::compose(k, a));
            QTimer::singleShot(50, &d, [&] { look(&d); });
            if (k == IoLineKind::Sensor)
                d.editSensor(&field);
            else if (k == IoLineKind::InOut)
                d.editIoLine(&field);
            else
                d.editRelay(&field);
        }
        QVERIFY2(russian.isEmpty(), qPrintable(russian.join(QLatin1Char('\n'))));
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QLatin1Char('\n'))));
    }

    // An unused line reads back in either language: the field may hold a
    // code written while the other one was chosen.
    void unusedCodeInBothLanguages()
    {
        QCOMPARE(ioassign::unusedText(), QStringLiteral("not used"));
        for (const QString &text : {ioassign::unusedText(), QStringLiteral("не используется")}) {
            const std::optional<IoAssignment> a = ioassign::parse(IoLineKind::Relay, text);
            QVERIFY2(a && !a->used, qPrintable(text));
        }
    }

    // The exchange's failure texts that site backups store stay as written;
    // only what is shown follows the language.
    void storedTextsStayRussian()
    {
        QCOMPARE(configproto::kNoAnswerText, QStringLiteral("Команда не выполнена"));
        QCOMPARE(configproto::kBadAnswerText, QStringLiteral("Некорректный ответ"));
        QCOMPARE(configproto::shownText(configproto::kNoAnswerText), QStringLiteral("Command failed"));
        QCOMPARE(configproto::deviceErrorText(7), QStringLiteral("Error #7"));
        configproto::Outcome o;
        o.status = configproto::Outcome::Status::BadAnswer;
        QCOMPARE(o.message(), QStringLiteral("Invalid answer"));
    }

private:
    TranslationLoader m_loader;
};

QTEST_MAIN(TestConfigEnglish)
#include "tst_configenglish.moc"
