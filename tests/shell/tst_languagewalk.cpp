// The whole app in each interface language on the demo site: every page for
// every kind of device, every dialog, and the message boxes, questions and
// log lines the operator meets on the way. In English no visible text holds
// a Cyrillic letter; in Russian no operator text is in Latin letters only,
// except the names that are Latin on purpose.

#include "shellfixture.h"

#include "configpage.h"
#include "connectiondialog.h"
#include "debugconsole.h"
#include "eventspage.h"
#include "ioassignmentdialog.h"
#include "keyspage.h"
#include "keytablepanel.h"
#include "keytablemodel.h"
#include "overviewpage.h"
#include "accesspointdialog.h"
#include "sequenceeditordialog.h"
#include "servicepage.h"
#include "sitebackupdialog.h"
#include "translationloader.h"
#include "waitdialog.h"
#include "workingmodedialog.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionComboBox>
#include <QAbstractItemView>
#include <QAction>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLegendMarker>
#include <QLineEdit>
#include <QAbstractAxis>
#include <QAbstractSeries>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTextDocumentFragment>

using namespace kesta;
using namespace kesta::test;

namespace {

// One text the operator sees, and where.
struct Seen
{
    QString where;
    QString text;
};

// Gathers the texts of windows as shown: titles, labels, buttons, group
// titles, combo-box items, placeholders, tab titles, tooltips, context-menu
// actions, table headers and cells, charts.
class TextWalk
{
public:
    QList<Seen> seen;
    // Texts that do not fit their widget at the window's size.
    QList<Seen> cut;
    // Pictures of the windows walked (KESTA_SHOT=folder), by language and step.
    QString shots;
    QString language;

    void add(const QString &where, const QString &text)
    {
        QString t = text;
        if (Qt::mightBeRichText(t))
            t = QTextDocumentFragment::fromHtml(t).toPlainText();
        t.remove(QLatin1Char('&'));
        if (!t.trimmed().isEmpty())
            seen.append({where, t});
    }

    void window(const QString &step, QWidget *root)
    {
        QCoreApplication::processEvents();
        if (!shots.isEmpty()) {
            QString name = step;
            name.replace(QLatin1Char(' '), QLatin1Char('-'));
            root->grab().save(QStringLiteral("%1/%2-%3.png").arg(shots, language, name));
        }
        const QString at = step + QLatin1Char('/');
        add(at + QStringLiteral("title"), root->windowTitle());
        QList<QWidget *> widgets{root};
        widgets += root->findChildren<QWidget *>();
        for (QWidget *w : std::as_const(widgets)) {
            if (w != root && !w->isVisibleTo(root))
                continue;
            const QString where = at + (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                                  : w->objectName());
            add(where + QStringLiteral(" tooltip"), w->toolTip());
            if (w->isVisible())
                fits(where, w);
            for (const QAction *a : w->actions()) {
                add(where + QStringLiteral(" action"), a->text());
                add(where + QStringLiteral(" action tooltip"), a->toolTip() == a->text() ? QString() : a->toolTip());
            }
            if (auto *l = qobject_cast<QLabel *>(w))
                add(where, l->text());
            else if (auto *b = qobject_cast<QAbstractButton *>(w))
                add(where, b->text());
            else if (auto *g = qobject_cast<QGroupBox *>(w))
                add(where, g->title());
            else if (auto *c = qobject_cast<QComboBox *>(w)) {
                for (int i = 0; i < c->count(); ++i)
                    add(where + QStringLiteral(" item"), c->itemText(i));
            } else if (auto *e = qobject_cast<QLineEdit *>(w))
                add(where + QStringLiteral(" placeholder"), e->placeholderText());
            else if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
                for (int i = 0; i < tabs->count(); ++i)
                    if (tabs->isTabVisible(i)) {
                        add(where + QStringLiteral(" tab"), tabs->tabText(i));
                        add(where + QStringLiteral(" tab tooltip"), tabs->tabToolTip(i));
                    }
            } else if (auto *v = qobject_cast<QAbstractItemView *>(w))
                itemView(where, v);
            else if (auto *chart = qobject_cast<QChartView *>(w))
                chartTexts(where, chart->chart());
        }
    }

    // Prompts as the operator saw them: titles, texts, questions, captions.
    void prompts(const QString &step, const ScriptedPrompt &prompt)
    {
        for (const ScriptedPrompt::Call &c : prompt.calls) {
            add(step + QStringLiteral("/") + c.kind + QStringLiteral(" title"), c.title);
            add(step + QStringLiteral("/") + c.kind, c.text);
            for (const QString &h : c.header)
                add(step + QStringLiteral("/") + c.kind + QStringLiteral(" header"), h);
            for (const QStringList &row : c.rows)
                for (const QString &cell : row)
                    add(step + QStringLiteral("/") + c.kind + QStringLiteral(" row"), cell);
        }
    }

    void logLines(const QString &step, const QStringList &messages)
    {
        for (const QString &m : messages)
            add(step + QStringLiteral("/log"), m);
    }

private:
    // Whether the widget's text is shown whole: a label without word wrap,
    // a button's text (after its icon or check mark), a group's title, the
    // chosen item of a combo box.
    void fits(const QString &where, QWidget *w)
    {
        const QFontMetrics fm = w->fontMetrics();
        const auto width = [&](QString text) {
            text.remove(QLatin1Char('&'));
            int widest = 0;
            for (const QString &line : text.split(QLatin1Char('\n')))
                widest = std::max(widest, fm.horizontalAdvance(line));
            return widest;
        };
        QString text;
        int need = 0;
        int room = 0;
        if (auto *l = qobject_cast<QLabel *>(w)) {
            if (l->wordWrap() || l->text().isEmpty() || Qt::mightBeRichText(l->text()) || !l->pixmap().isNull())
                return;
            text = l->text();
            need = l->sizeHint().width();
            room = l->width();
        } else if (auto *b = qobject_cast<QPushButton *>(w)) {
            if (b->text().isEmpty())
                return;
            text = b->text();
            need = width(text) + (b->icon().isNull() ? 0 : b->iconSize().width() + 4) + 4;
            room = b->width();
        } else if (auto *b = qobject_cast<QAbstractButton *>(w); b && (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w))) {
            if (b->text().isEmpty())
                return;
            text = b->text();
            need = b->sizeHint().width();
            room = b->width();
        } else if (auto *g = qobject_cast<QGroupBox *>(w)) {
            if (g->title().isEmpty())
                return;
            text = g->title();
            need = width(text) + (g->isCheckable() ? 20 : 0) + 8;
            room = g->width();
        } else if (auto *c = qobject_cast<QComboBox *>(w)) {
            if (c->currentText().isEmpty() || c->isEditable())
                return;
            QStyleOptionComboBox opt;
            opt.initFrom(c);
            text = c->currentText();
            need = width(text);
            room = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c).width();
        } else {
            return;
        }
        if (need > room + 1)
            cut.append({where + QStringLiteral(" (%1 px for %2)").arg(room).arg(need), text});
    }

    void itemView(const QString &where, QAbstractItemView *view)
    {
        const QAbstractItemModel *m = view->model();
        if (!m)
            return;
        for (int c = 0; c < m->columnCount(); ++c) {
            add(where + QStringLiteral(" header"), m->headerData(c, Qt::Horizontal).toString());
            add(where + QStringLiteral(" header tooltip"), m->headerData(c, Qt::Horizontal, Qt::ToolTipRole).toString());
        }
        // The first rows show what every row shows.
        const std::function<void(const QModelIndex &, int)> rows = [&](const QModelIndex &parent, int depth) {
            for (int r = 0; r < std::min(m->rowCount(parent), 40); ++r)
                for (int c = 0; c < m->columnCount(parent); ++c) {
                    const QModelIndex i = m->index(r, c, parent);
                    add(where + QStringLiteral(" cell"), i.data().toString());
                    add(where + QStringLiteral(" cell tooltip"), i.data(Qt::ToolTipRole).toString());
                    if (c == 0 && depth < 2 && m->hasChildren(i))
                        rows(i, depth + 1);
                }
        };
        rows(QModelIndex(), 0);
    }

    void chartTexts(const QString &where, QChart *chart)
    {
        add(where + QStringLiteral(" chart title"), chart->title());
        for (QAbstractAxis *axis : chart->axes())
            add(where + QStringLiteral(" axis"), axis->titleText());
        for (QAbstractSeries *s : chart->series())
            add(where + QStringLiteral(" series"), s->name());
    }
};

bool hasCyrillic(const QString &text)
{
    static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    return text.contains(cyrillic);
}

// A Russian text in Latin letters only, once what is Latin on purpose is
// taken out: the names TX/RX, Wiegand, Dallas, CRC, CAN, USB, PC, NO/NC and
// the board's terminals (Sens 1, I/O 1); device serials and hex; the names
// the trees give hubs and converters; key caps of the converter's keyboard;
// port and file names; and the few controls whose captions are English in
// the Russian interface too (the console's, the service page's tools).
bool latinOnly(const QString &text)
{
    if (hasCyrillic(text))
        return false;
    static const QStringList englishByDesign{
        QStringLiteral("Debug"), QStringLiteral("Clear"), QStringLiteral("Send"), QStringLiteral("Save"),
        QStringLiteral("random"), QStringLiteral("Button21")};
    if (englishByDesign.contains(text))
        return false;
    static const QRegularExpression onPurpose(QStringLiteral(
        "\\b(TX|RX|Wiegand|Dallas|CRC|CAN|USB|PC|NO|NC|Sens|I/O|HUB|CONV|PNG|CSV|ID)\\b"
        "|\\b(RAV2IDI|DIRUvIdoruvivo)_[0-9A-F]{8}\\b"
        "|\\b0x[0-9A-Fa-f]+\\b|\\b[0-9A-Fa-f]{2,}\\b|\\b[0-9A-F]h\\b"
        "|/[\\w./-]+|\\*\\.\\w+|\\b\\w+\\.(csv|txt|png|ini|json)\\b"
        "|\\b(LEFT|RIGHT|SHIFT|CTRL|ALT|GUI|Enter|Tab|Space|Esc|Backspace|Caps|Lock|Home|End|PgUp|PgDn"
        "|Ins|Del|Up|Down|Left|Right|F\\d+|[A-Z])\\b"));
    QString rest = text;
    rest.remove(onPurpose);
    static const QRegularExpression latin(QStringLiteral("[A-Za-z]{2,}"));
    return rest.contains(latin);
}

} // namespace

class TestLanguageWalk : public QObject
{
    Q_OBJECT

    std::unique_ptr<sim::SimHarness> sim;

    static bool selectSerial(MainWindow *w, quint32 serial)
    {
        for (int i = 0; i < w->deviceTree().count(); ++i)
            if (w->deviceTree().entries()[size_t(i)].data == serial)
                return w->deviceTree().select(i);
        return false;
    }

    // Walks the app in the language and returns what it showed.
    TextWalk walk(const QString &language)
    {
        TranslationLoader loader;
        if (!loader.load(language)) {
            QTest::qFail(qPrintable(loader.errorString()), __FILE__, __LINE__);
            return {};
        }
        TextWalk texts;
        texts.shots = qEnvironmentVariable("KESTA_SHOT");
        texts.language = language;
        Shell s(sim->ports());
        s.prompt.accessPoint = AccessPoint::First;
        MainWindow *w = s.w();
        w->show();
        if (!QTest::qWaitForWindowExposed(w))
            return {};
        texts.window(QStringLiteral("start"), w);
        w->discovery().scan();
        if (!QTest::qWaitFor([&] { return w->deviceTree().count() >= 8; }, 10000))
            return {};
        QTabWidget *pages = pagesOf(w);

        // The configuration and key pages of every kind of device: door
        // controllers with one and two access points and without modes, the
        // radio receiver and the barrier, the converter.
        const QList<quint32> serials{0x0012AB34, 0x0012AB35, 0x0012AB37, 0x0012AB38, 0x0012AB39, 0x00C0FFEE};
        for (quint32 serial : serials) {
            const QString step = QString::number(serial, 16).toUpper();
            selectSerial(w, serial);
            pages->setCurrentWidget(w->configPage);
            w->configPage->readConfiguration();
            texts.window(QStringLiteral("config ") + step, w);
            if (w->configPage->selectorShown()) {
                w->configPage->showAccessPoint(AccessPoint::Second);
                texts.window(QStringLiteral("config AP2 ") + step, w);
                w->configPage->showAccessPoint(AccessPoint::First);
            }
            pages->setCurrentWidget(w->keysPage);
            texts.window(QStringLiteral("keys ") + step, w);
        }

        // A write's question, not answered "Да": every field of access point 2,
        // never read.
        selectSerial(w, 0x0012AB34);
        pages->setCurrentWidget(w->configPage);
        w->configPage->showAccessPoint(AccessPoint::Second);
        w->configPage->writeConfiguration();
        texts.window(QStringLiteral("config write question"), w);
        w->configPage->showAccessPoint(AccessPoint::First);

        // Keys read into the table, and a write refused for a converter.
        selectSerial(w, 0x0012AB35);
        w->keysPage->readKeys();
        texts.window(QStringLiteral("keys read"), w);
        selectSerial(w, 0x00C0FFEE);
        w->keysPage->readKeys();

        // A configuration refused: the barrier's sluice layout with an input
        // used twice.
        selectSerial(w, 0x0012AB38);
        pages->setCurrentWidget(w->configPage);
        w->configPage->readConfiguration();
        if (auto *formats = w->configPage->findChild<QComboBox *>(QStringLiteral("ComboBox30"))) {
            formats->setCurrentIndex(4);
            emit formats->activated(4);
        }
        w->configPage->writeConfiguration();
        texts.window(QStringLiteral("config refused"), w);
        w->configPage->renameDevice();

        // Events of every kind the demo site sends, and the overview.
        sim->command(QStringLiteral("autoevents 20"));
        pages->setCurrentWidget(w->eventsPage);
        QTest::qWaitFor([&] { return false; }, 1500);
        sim->command(QStringLiteral("autoevents off"));
        texts.window(QStringLiteral("events"), w);
        w->eventsPage->saveTable();
        pages->setCurrentWidget(w->overviewPage);
        texts.window(QStringLiteral("overview"), w);
        w->overviewPage->showSite();
        texts.window(QStringLiteral("overview site"), w);
        w->showServicePage();
        texts.window(QStringLiteral("service"), w);

        // The dialogs.
        ConnectionDialog *connection = s.app->connectionDialog();
        connection->show();
        for (int mode = 0; mode < 3; ++mode) {
            connection->findChild<QComboBox *>(QStringLiteral("ComboBox1"))->setCurrentIndex(mode);
            texts.window(QStringLiteral("connection %1").arg(mode), connection);
        }
        connection->hide();
        const QList<QWidget *> dialogs{s.app->accessPointDialog(), s.app->workingModeDialog(),
                                       s.app->sequenceEditor(), s.app->ioAssignmentDialog(),
                                       s.app->debugConsole()};
        for (QWidget *d : dialogs) {
            d->show();
            texts.window(d->objectName(), d);
            d->hide();
        }
        s.app->waitDialog()->startWait(100, true);
        texts.window(QStringLiteral("wait"), s.app->waitDialog());
        s.app->waitDialog()->stopWait();
        w->showSiteBackup();
        texts.window(QStringLiteral("site backup"), w->siteBackupDialog());
        w->siteBackupDialog()->hide();

        texts.prompts(QStringLiteral("prompt"), s.prompt);
        texts.logLines(QStringLiteral("log"), s.messages());
        for (int panel = 0; panel < 3; ++panel)
            texts.add(QStringLiteral("status bar"), statusBarOf(w)->panelText(panel));
        return texts;
    }

    // The texts found, each once, printed whole (a failure's message is
    // cut short); the failure names the heading.
    static QString report(const QString &heading, const QList<Seen> &bad)
    {
        QStringList lines;
        for (const Seen &b : bad)
            if (!lines.contains(b.where + QStringLiteral(": ") + b.text))
                lines << b.where + QStringLiteral(": ") + b.text;
        if (!lines.isEmpty())
            qInfo().noquote() << heading + QLatin1Char('\n') + lines.join(QLatin1Char('\n'));
        return QStringLiteral("%1 %2 (listed above)").arg(lines.size()).arg(heading);
    }

private slots:
    void init()
    {
        sim = std::make_unique<sim::SimHarness>(sim::SimHarness::demoSite());
        QVERIFY2(sim->start(), qPrintable(sim->errorString()));
    }
    void cleanup() { sim.reset(); }

    void englishHasNoCyrillic()
    {
        const TextWalk walked = walk(QStringLiteral("en"));
        const QList<Seen> &seen = walked.seen;
        QVERIFY(seen.size() > 500);
        QList<Seen> bad;
        for (const Seen &s : seen)
            if (hasCyrillic(s.text))
                bad << s;
        const QString russian = report(QStringLiteral("Russian in the English interface:"), bad);
        const QString cut = report(QStringLiteral("Cut off in English:"), walked.cut);
        QVERIFY2(bad.isEmpty(), qPrintable(russian));
        QVERIFY2(walked.cut.isEmpty(), qPrintable(cut));
    }

    void russianHasNoLatinOperatorText()
    {
        const TextWalk walked = walk(QStringLiteral("ru"));
        const QList<Seen> &seen = walked.seen;
        QVERIFY(seen.size() > 500);
        QList<Seen> bad;
        for (const Seen &s : seen)
            if (latinOnly(s.text))
                bad << s;
        const QString latin = report(QStringLiteral("Latin-only texts in the Russian interface:"), bad);
        const QString cut = report(QStringLiteral("Cut off in Russian:"), walked.cut);
        QVERIFY2(bad.isEmpty(), qPrintable(latin));
        QVERIFY2(walked.cut.isEmpty(), qPrintable(cut));
    }
};

QTEST_MAIN(TestLanguageWalk)
#include "tst_languagewalk.moc"
