// The key table panel driven through its widgets: adding, changing,
// deleting, clearing, the filter, the search, the header, key files, the
// keyboard and the line that says where the keys came from, with every
// question and message answered by a ScriptedPrompt.

#include "appcontext.h"
#include "busyguard.h"
#include "cp1251.h"
#include "keyfile.h"
#include "keytablepanel.h"
#include "keytablewidgets.h"
#include "protocol.h"
#include "recordinglog.h"
#include "scriptedprompt.h"

#include <sys/stat.h>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <sys/stat.h>

using namespace kesta;
using namespace kesta::keys;

namespace {

using Answer = Prompt::Answer;

// Each test builds its own Fixture. Members are destroyed in reverse order, so the temporary
// directory goes first and the panel goes before the context, busy state, prompt and log that it
// was built against.
struct Fixture
{
    // Records what the panel logs. Tests read log.lines for the text and log.colours for each
    // line's colour.
    test::RecordingLog log;
    // Tests queue replies in prompt.answers and file names in prompt.files, then read
    // prompt.calls. With no answer queued, a question is taken as No, and with no file queued, the
    // file dialog counts as cancelled. The clear and load tests depend on both.
    ScriptedPrompt prompt;
    // Tests check busy.busy() after a load to confirm the busy state was released on success and
    // on every error path.
    BusyState busy;
    AppContext ctx;
    // Read through the lambda passed to setDeviceTypeSource each time the panel asks, so a test
    // can change it after construction. Zero stands for no device selected.
    quint16 device = 0;
    // Held by pointer so it can be created only after ctx has been filled in.
    std::unique_ptr<KeyTablePanel> panel;
    // Every file a test writes or loads lives here and is removed with the fixture.
    QTemporaryDir dir;

    Fixture()
    {
        // The context must point at the log, prompt and busy state before the panel is built,
        // because the panel takes ctx in its constructor.
        ctx.log = &log;
        ctx.prompt = &prompt;
        ctx.busy = &busy;
        panel = std::make_unique<KeyTablePanel>(ctx);
        // The busy state gets the panel as its page area, which needs the panel to exist first.
        busy.setPageArea(panel.get());
        // Captures this, not a copy of device, so later writes to f.device reach the panel.
        panel->setDeviceTypeSource([this] { return device; });
        // A fixed 685x500 size makes the geometry repeatable. The source line test relies on a
        // long path not fitting this width, and the note column test measures its width before
        // widening.
        panel->resize(685, 500);
        panel->show();
        // Clicks are aimed by visualRect, which only has real geometry once the window is exposed.
        // On failure QVERIFY records it and returns from the constructor.
        QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
    }

    // Builds a new widget finder on each call. It holds only the panel pointer, so it never
    // outlives a panel that is still alive.
    test::KeyTableWidgets ui() const { return test::KeyTableWidgets(panel.get()); }
    KeyTableModel *model() const { return panel->model(); }
    QTableView *table() const { return ui().table(); }
    // The count line reads "shown N of M", for example 1 of 10 under the radio fob filter.
    QString count() const { return ui().countLabel()->text(); }
    // Reads the display role, so numbers and type names compare as the operator sees them.
    QString cell(int row, int col) const { return model()->index(row, col).data().toString(); }
    // Walks rows in their current order, so results reflect any sort or filter in force.
    QStringList column(int col) const
    {
        QStringList out;
        for (int r = 0; r < model()->rowCount(); ++r)
            out << cell(r, col);
        return out;
    }
    // Combo indexes differ from type codes once the list depends on the device: in the radio list,
    // code 9 sits at index 2. Setting the index runs the panel's type-change handling, which can
    // shorten or erase the number field.
    void chooseType(quint8 code) { ui().typeBox()->setCurrentIndex(panel->keyTypeIndex(code)); }
    // Types the number as the operator does, chooses the type, writes the note, presses the button.
    void enter(const QString &number, quint8 type, const QString &note = {})
    {
        // The type is chosen first because choosing it can erase the number and changes the
        // field's length limit.
        chooseType(type);
        ui().numberEdit()->clear();
        // Typed key by key rather than with setText, so the digit filter and maxLength act as they
        // do for the operator.
        QTest::keyClicks(ui().numberEdit(), number);
        ui().noteEdit()->setText(note);
        QTest::mouseClick(ui().addButton(), Qt::LeftButton);
    }
    QPoint cellCenter(int row, int col) const
    {
        // Scrolls first so the cell lies inside the viewport. Otherwise the centre point could
        // fall outside and the click would miss.
        table()->scrollTo(model()->index(row, col));
        return table()->visualRect(model()->index(row, col)).center();
    }
    // Mouse events go to the viewport, which is where the view takes its clicks.
    void clickCell(int row, int col) { QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, cellCenter(row, col)); }
    // Press, release, then the double click, as a mouse sends them.
    void doubleClickCell(int row, int col)
    {
        clickCell(row, col);
        // QTest::mouseDClick sends only the double-click event, so the preceding click supplies
        // the press and release.
        QTest::mouseDClick(table()->viewport(), Qt::LeftButton, {}, cellCenter(row, col));
    }
    // Flattens each prompt call to "kind:title:text". An untitled message therefore looks like
    // "message::text".
    QStringList messages() const
    {
        QStringList out;
        for (const ScriptedPrompt::Call &c : prompt.calls)
            out << c.kind + QLatin1Char(':') + c.title + QLatin1Char(':') + c.text;
        return out;
    }
    QString path(const char *name) const { return dir.filePath(QLatin1String(name)); }
    // The QFile closes when it leaves scope, so the bytes are on disk before the panel reads them.
    // QVERIFY returns from here if the open fails.
    void writeFile(const QString &p, const QByteArray &bytes) const
    {
        QFile f(p);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // An unopenable or missing file reads back as an empty array.
    QByteArray readFile(const QString &p) const
    {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// Types text key by key (keyClicks takes Latin-1 only).
void typeText(QWidget *w, const QString &text)
{
    // Each character goes as a key event that carries the character as its text, so Cyrillic
    // letters reach the field unchanged.
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Ten keys with one of each type code from 1 to 10, each numbered 100 plus its type: type 1 is 101
// and type 10 is 110. The per-filter counts later depend on this one-per-type spread.
std::vector<KeyEntry> oneOfEach()
{
    std::vector<KeyEntry> v;
    for (quint8 t = 1; t <= 10; ++t)
        v.push_back({quint64(100 + t), t, {}});
    return v;
}

} // namespace

// Each slot creates a fresh Fixture, so no state passes between tests.
class TestKeyTablePanel : public QObject
{
    Q_OBJECT
private slots:
    void layoutAndInitialState();
    void typeListAndNumberField();
    void addRules_data();
    void addRules();
    void addSwitchesFilterBackAndKeepsSort();
    void changeThroughIconAndDoubleClick();
    void changeRefusals_data();
    void changeRefusals();
    void changeOfUnsupportedType();
    void changeStateEndsWhenRowsAreReplaced();
    void keyboard();
    void deleteByIconAndKey();
    void clearAsksOnlyWithKeys();
    void filterCountLine();
    void searchThroughTheField();
    void searchMarkGoesWithTheTable_data();
    void searchMarkGoesWithTheTable();
    void noteColumnStretchesWithItsText();
    void headerSortAndMenu();
    void saveAndLoadThroughTheButtons();
    void saveRefusesUnstorableNotes_data();
    void saveRefusesUnstorableNotes();
    void loadErrors();
    void loadNotesAndLineLimit();
    void sourceLine();
};

// Checks that the widgets exist under their object names and that the empty panel starts in its
// default state.
void TestKeyTablePanel::layoutAndInitialState()
{
    Fixture f;
    // The object name doubles as the failure message, naming whichever widget is missing.
    for (const char *name : {"AdvStringGrid1", "ComboBox15", "Edit5", "Label25", "Edit3", "KeyTypes", "Edit4", "Button13",
                             "ToolButton5", "ToolButton6", "clearKeysButton", "findNextButton", "findPrevButton",
                             "Button19", "Button20", "ProgressBar1", "fastsearch2"})
        QVERIFY2(f.panel->findChild<QObject *>(QLatin1String(name)), name);
    QCOMPARE(f.count(), QStringLiteral("Показано ключей 0 из 0"));
    QCOMPARE(f.ui().addButton()->text(), QStringLiteral("Добавить"));
    QVERIFY(!f.ui().findNextButton()->isEnabled());
    QVERIFY(!f.ui().findPrevButton()->isEnabled());
    QCOMPARE(f.ui().findNextButton()->toolTip(), QStringLiteral("найти следующее вхождение"));
    QCOMPARE(f.ui().findPrevButton()->toolTip(), QStringLiteral("найти предыдущее вхождение"));
    QCOMPARE(f.ui().loadFileButton()->toolTip(), QStringLiteral("Считать ключи из файла"));
    QCOMPARE(f.ui().saveFileButton()->toolTip(), QStringLiteral("Сохранить ключи в файл"));
    QCOMPARE(f.ui().clearButton()->toolTip(), QStringLiteral("Очистить таблицу ключей"));
    QCOMPARE(f.ui().filterBox()->count(), 6);
    QCOMPARE(f.ui().filterBox()->currentText(), QStringLiteral("все ключи"));
    QCOMPARE(f.ui().typeBox()->count(), 10);
    QCOMPARE(f.ui().typeBox()->currentText(), QStringLiteral("Обычный ключ"));
    // Twenty digits are enough for the largest 64-bit number, 18446744073709551615, the largest
    // card number that addRules accepts.
    QCOMPARE(f.ui().numberEdit()->maxLength(), 20);
    QCOMPARE(f.ui().numberEdit()->alignment() & Qt::AlignRight, Qt::AlignRight);
    // The type code column is hidden from view but still readable through the model, as addRules
    // does.
    QVERIFY(f.table()->isColumnHidden(KeyTableModel::ColTypeCode));
    // A single-shot 500 ms timer restarts with each keystroke, so the search runs after typing
    // pauses. The search tests wait for it with QTRY_.
    QCOMPARE(f.ui().searchTimer()->interval(), 500);
    QVERIFY(f.ui().searchTimer()->isSingleShot());
    QCOMPARE(f.panel->progressBar()->value(), 0);
    QCOMPARE(f.ui().readButton()->text(), QStringLiteral("Считать"));
    QCOMPARE(f.ui().writeButton()->text(), QStringLiteral("Записать"));

    // Runs only when the environment variable names a folder, and saves a picture of a filled
    // panel there.
    if (const QByteArray shot = qgetenv("KESTA_SHOT"); !shot.isEmpty()) {
        std::vector<KeyEntry> rows = oneOfEach();
        rows[6].note = QStringLiteral("Охрана");
        // Row 7 has type 8, and 4294967295 is the largest number that type accepts, the widest
        // value the number column has to show.
        rows[7].number = 4294967295u;
        f.panel->setRows(rows);
        f.model()->sort(KeyTableModel::ColNumber, Qt::AscendingOrder);
        // A search text that matches nothing, so the picture shows the field marked as a miss.
        f.ui().searchEdit()->setText(QStringLiteral("нет такого"));
        f.panel->searchFromStart();
        QCoreApplication::processEvents();
        f.panel->grab().save(QString::fromLocal8Bit(shot) + QStringLiteral("/key-table.png"));
    }
}

void TestKeyTablePanel::typeListAndNumberField()
{
    Fixture f;
    // Only digits survive: "12a-3 4" becomes "1234".
    QTest::keyClicks(f.ui().numberEdit(), QStringLiteral("12a-3 4"));
    QCOMPARE(f.ui().numberEdit()->text(), QStringLiteral("1234"));
    // 4 digits already in place plus 19 typed would make 23, so the field stops at 20.
    QTest::keyClicks(f.ui().numberEdit(), QStringLiteral("5678901234567890123"));
    QCOMPARE(f.ui().numberEdit()->text(), QStringLiteral("12345678901234567890")); // no digit past 20
    f.ui().numberEdit()->setText(QStringLiteral("123456789012"));
    // The radio fob limit is 10 digits, matching 4294967295. Since the 12 digits already present
    // do not fit, the field is erased rather than cut.
    f.chooseType(kRadioFob); // 12 digits do not fit a radio fob: erased
    QVERIFY(f.ui().numberEdit()->text().isEmpty());
    QCOMPARE(f.ui().numberEdit()->maxLength(), 10);
    // Eleven digits typed under a 10-digit limit leave the first ten.
    QTest::keyClicks(f.ui().numberEdit(), QStringLiteral("12345678901"));
    QCOMPARE(f.ui().numberEdit()->text(), QStringLiteral("1234567890"));
    // Type 7 allows 20 digits, so the 10 present are kept and the limit goes back to 20.
    f.chooseType(7); // fits a card: kept
    QCOMPARE(f.ui().numberEdit()->text(), QStringLiteral("1234567890"));
    QCOMPARE(f.ui().numberEdit()->maxLength(), 20);

    // For a radio device the list shrinks to four types.
    f.panel->listKeyTypesFor(quint16(proto::type::Radio));
    QStringList items;
    for (int i = 0; i < f.ui().typeBox()->count(); ++i)
        items << f.ui().typeBox()->itemText(i);
    QCOMPARE(items, (QStringList{"Обычный ключ", "Радиобрелок", "Мастер-радиобрелок", "Системный радиобрелок"}));
    QCOMPARE(f.panel->keyTypeIndex(9), 2);
    // Code 7 is absent from the radio list and maps to index 0, the first item.
    QCOMPARE(f.panel->keyTypeIndex(7), 0);
    // Rebuilding the list for another device puts the choice back on the first item, type 1.
    f.panel->listKeyTypesFor(quint16(proto::type::DoorAp));
    QCOMPARE(f.ui().typeBox()->count(), 7);
    QCOMPARE(f.ui().typeBox()->currentIndex(), 0);
    QCOMPARE(f.panel->chosenType(), quint8(1));
}

// Each row starts from a table holding only key 555 of type 8, and states the table and the number
// field after one press of the add button.
void TestKeyTablePanel::addRules_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("message"); // empty: added
    QTest::addColumn<QString>("fieldAfter");
    QTest::addColumn<QStringList>("numbers"); // the table afterwards; it starts with 555 Радиобрелок

    const QString bad = QStringLiteral("Неверный номер ключа.");
    const QString exists = QStringLiteral("Ключ с указанным номером уже существует.");
    // Leading zeros are dropped: "007" is stored as 7 and the field is emptied after the add.
    QTest::newRow("007 is stored as 7") << "007" << 1 << "" << "" << QStringList{"555", "7"};
    QTest::newRow("0") << "0" << 1 << bad << "0" << QStringList{"555"};
    QTest::newRow("000") << "000" << 1 << bad << "000" << QStringList{"555"};
    QTest::newRow("empty") << "" << 1 << bad << "" << QStringList{"555"};
    // 18446744073709551615 is 2^64−1, the top of the card range. One more overflows and is refused
    // with the text left in the field.
    QTest::newRow("card max") << "18446744073709551615" << 1 << "" << "" << QStringList{"555", "18446744073709551615"};
    QTest::newRow("card max + 1") << "18446744073709551616" << 1 << bad << "18446744073709551616" << QStringList{"555"};
    // 4294967295 is 2^32−1, the top for type 8.
    QTest::newRow("radio max") << "4294967295" << 8 << "" << "" << QStringList{"555", "4294967295"};
    QTest::newRow("radio max + 1") << "4294967296" << 8 << bad << "4294967296" << QStringList{"555"};
    // Type 1 may share 555 with the type 8 key, while types 9 and 10 may not. Duplicates are
    // judged within a family of types.
    QTest::newRow("card shares a radio number") << "555" << 1 << "" << "" << QStringList{"555", "555"};
    QTest::newRow("radio family conflict") << "555" << 9 << exists << "555" << QStringList{"555"};
    // The zeros are stripped and the field rewritten to "555" before the duplicate check refuses
    // the number.
    QTest::newRow("leading zeros, then conflict") << "0555" << 10 << exists << "555" << QStringList{"555"};
}

void TestKeyTablePanel::addRules()
{
    QFETCH(QString, number);
    QFETCH(int, type);
    QFETCH(QString, message);
    QFETCH(QString, fieldAfter);
    QFETCH(QStringList, numbers);
    Fixture f;
    // Clearing the selection means any selected row afterwards comes from the add or from the
    // conflict handling.
    f.panel->setRows({{555, 8, {}}});
    f.table()->selectionModel()->clearSelection();
    f.enter(number, quint8(type), QStringLiteral("note"));
    QCOMPARE(f.column(KeyTableModel::ColNumber), numbers);
    QCOMPARE(f.ui().numberEdit()->text(), fieldAfter);
    // A refusal shows exactly one untitled message, and a successful add shows none.
    QCOMPARE(f.prompt.calls.size(), message.isEmpty() ? 0 : 1);
    if (!message.isEmpty()) {
        QCOMPARE(f.prompt.calls[0].kind, QStringLiteral("message"));
        QCOMPARE(f.prompt.calls[0].title, QString());
        QCOMPARE(f.prompt.lastText(), message);
        QCOMPARE(f.ui().noteEdit()->text(), QStringLiteral("note")); // fields keep their contents
        // Only the duplicate message begins with this word, so this branch covers the conflict
        // rows alone.
        if (message.startsWith(QStringLiteral("Ключ")))             // the conflicting row is selected
            QCOMPARE(f.table()->currentIndex().row(), 0);
        return;
    }
    QCOMPARE(f.count(), QStringLiteral("Показано ключей 2 из 2"));
    QVERIFY(f.ui().noteEdit()->text().isEmpty());
    QCOMPARE(f.panel->chosenType(), quint8(type)); // the chosen type stays
    QCOMPARE(f.cell(1, KeyTableModel::ColType), keyTypeName(type));
    QCOMPARE(f.cell(1, KeyTableModel::ColNote), QStringLiteral("note"));
    QCOMPARE(f.cell(1, KeyTableModel::ColTypeCode), QString::number(type));
    // Column 0 carries the mark check box, and a new row starts unmarked.
    QCOMPARE(f.model()->index(1, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
    // The new key goes to the end of an unsorted table and becomes the current row.
    QCOMPARE(f.table()->currentIndex().row(), 1); // the new last row is selected
    QVERIFY(f.ui().numberEdit()->hasFocus());
}

void TestKeyTablePanel::addSwitchesFilterBackAndKeepsSort()
{
    Fixture f;
    f.panel->setRows(oneOfEach());
    // Index 4 shows radio fobs. oneOfEach holds only one, key 108 of type 8, hence 1 of 10.
    f.ui().filterBox()->setCurrentIndex(4); // радиобрелоки
    QCOMPARE(f.count(), QStringLiteral("Показано ключей 1 из 10"));
    f.model()->sort(KeyTableModel::ColNumber, Qt::DescendingOrder);
    // 105 already exists with type 5, so a type 1 key of that number is refused. The filter has
    // already returned to all keys by then.
    f.enter(QStringLiteral("105"), 1); // refused, but only after the filter went back
    QCOMPARE(f.ui().filterBox()->currentIndex(), 0);
    QCOMPARE(f.prompt.lastText(), QStringLiteral("Ключ с указанным номером уже существует."));
    f.enter(QStringLiteral("50"), 1);
    // 107 exists with type 7, and a type 8 key of the same number is accepted.
    f.enter(QStringLiteral("107"), 8);
    QCOMPARE(f.count(), QStringLiteral("Показано ключей 12 из 12"));
    // The descending sort survives both adds. The new 107 lands at row 4, after the existing one
    // at row 3.
    QCOMPARE(f.column(KeyTableModel::ColNumber),
             (QStringList{"110", "109", "108", "107", "107", "106", "105", "104", "103", "102", "101", "50"}));
    QCOMPARE(f.cell(4, KeyTableModel::ColType), QStringLiteral("Радиобрелок"));
    QCOMPARE(f.table()->currentIndex().row(), 4); // the new key, at its place
    QCOMPARE(f.table()->horizontalHeader()->sortIndicatorSection(), int(KeyTableModel::ColNumber));
}

void TestKeyTablePanel::changeThroughIconAndDoubleClick()
{
    Fixture f;
    f.panel->setRows({{300, 1, {}}, {200, 8, QStringLiteral("fob")}, {100, 7, QStringLiteral("master")}});
    // A click on the change icon column of a row enters the change state for that row.
    f.clickCell(1, KeyTableModel::ColChange);
    QVERIFY(f.panel->changing());
    QCOMPARE(f.ui().addButton()->text(), QStringLiteral("Изменить"));
    QCOMPARE(f.ui().numberEdit()->text(), QStringLiteral("200"));
    QCOMPARE(f.ui().noteEdit()->text(), QStringLiteral("fob"));
    QCOMPARE(f.ui().typeBox()->currentText(), QStringLiteral("Радиобрелок"));
    QCOMPARE(f.ui().numberEdit()->maxLength(), 10);
    // The table is disabled while a change is open, so another click cannot start a second one.
    QVERIFY(!f.table()->isEnabled());
    QVERIFY(f.ui().numberEdit()->hasFocus());
    // The table can't be used meanwhile.
    f.doubleClickCell(0, KeyTableModel::ColNumber);
    QCOMPARE(f.ui().numberEdit()->text(), QStringLiteral("200"));

    // "0201" is stored as 201. With type 9 it falls in the radio family, and no other row has 201,
    // so the change goes through.
    f.ui().numberEdit()->setText(QStringLiteral("0201"));
    f.chooseType(9);
    f.ui().noteEdit()->setText(QStringLiteral("master fob"));
    QTest::mouseClick(f.ui().addButton(), Qt::LeftButton);
    QVERIFY(f.prompt.calls.isEmpty());
    QVERIFY(!f.panel->changing());
    // The row keeps its place: a change replaces the key in its row and adds nothing.
    QCOMPARE(f.column(KeyTableModel::ColNumber), (QStringList{"300", "201", "100"}));
    QCOMPARE(f.cell(1, KeyTableModel::ColType), QStringLiteral("Мастер-радиобрелок"));
    QCOMPARE(f.cell(1, KeyTableModel::ColNote), QStringLiteral("master fob"));
    QCOMPARE(f.cell(1, KeyTableModel::ColTypeCode), QStringLiteral("9"));
    QCOMPARE(f.ui().addButton()->text(), QStringLiteral("Добавить"));
    QVERIFY(f.ui().numberEdit()->text().isEmpty() && f.ui().noteEdit()->text().isEmpty());
    // Finishing a change resets the form: empty fields, first type and the 20-digit limit.
    QCOMPARE(f.ui().typeBox()->currentIndex(), 0);
    QCOMPARE(f.ui().numberEdit()->maxLength(), 20);
    QVERIFY(f.table()->isEnabled());
    QCOMPARE(f.count(), QStringLiteral("Показано ключей 3 из 3"));

    // Double click on the type column of a sorted table: the changed key moves and stays selected.
    f.model()->sort(KeyTableModel::ColNumber, Qt::AscendingOrder);
    // With the ascending sort the first row is key 100 of type 7, and a double click on any data
    // column starts its change.
    f.doubleClickCell(0, KeyTableModel::ColType);
    QVERIFY(f.panel->changing());
    QCOMPARE(f.ui().numberEdit()->text(), QStringLiteral("100"));
    QCOMPARE(f.ui().typeBox()->currentText(), QStringLiteral("Мастер-карта"));
    f.ui().numberEdit()->setText(QStringLiteral("250"));
    QTest::mouseClick(f.ui().addButton(), Qt::LeftButton);
    // 250 sorts between 201 and 300, and the selection follows the changed key to row 1.
    QCOMPARE(f.column(KeyTableModel::ColNumber), (QStringList{"201", "250", "300"}));
    QCOMPARE(f.table()->currentIndex().row(), 1);
    QCOMPARE(f.model()->total(), 3);
}

void TestKeyTablePanel::changeRefusals_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("message");
    // A number text that is empty or too large gets a message of its own. Zero and duplicates get
    // the same texts as when adding.
    QTest::newRow("empty") << "" << 1 << "Неверный номер карты";
    QTest::newRow("card max + 1") << "18446744073709551616" << 1 << "Неверный номер карты";
    QTest::newRow("radio max + 1") << "4294967296" << 8 << "Неверный номер карты";
    QTest::newRow("zero") << "00" << 1 << "Неверный номер ключа.";
    // Unlike adding, a change is refused for a number held by any other row, even when the types
    // are in different families.
    QTest::newRow("another row's number, other family") << "555" << 1 << "Ключ с указанным номером уже существует.";
    QTest::newRow("another row's number, same family") << "555" << 9 << "Ключ с указанным номером уже существует.";
}

void TestKeyTablePanel::changeRefusals()
{
    QFETCH(QString, number);
    QFETCH(int, type);
    QFETCH(QString, message);
    Fixture f;
    // Key 555 has type 8 and key 10 has type 1 with a note.
    f.panel->setRows({{555, 8, {}}, {10, 1, QStringLiteral("mine")}});
    // Under this filter key 10 is the only row shown, so row 0 below is key 10.
    f.ui().filterBox()->setCurrentIndex(1); // обычные ключи
    f.clickCell(0, KeyTableModel::ColChange);
    QVERIFY(f.panel->changing());
    f.chooseType(quint8(type));
    f.ui().numberEdit()->setText(number);
    QTest::mouseClick(f.ui().addButton(), Qt::LeftButton);
    QCOMPARE(f.prompt.lastText(), message);
    // The filter goes back to "все ключи" only once the number text passed its check.
    QCOMPARE(f.ui().filterBox()->currentIndex(), message == QStringLiteral("Неверный номер карты") ? 1 : 0);
    // A refused change keeps the change state and the form exactly as the operator left it.
    QVERIFY(f.panel->changing()); // the change state stays
    QCOMPARE(f.ui().addButton()->text(), QStringLiteral("Изменить"));
    QCOMPARE(f.ui().noteEdit()->text(), QStringLiteral("mine"));
    // The changed row still holds 10, so a refusal writes nothing to the table.
    QCOMPARE(f.column(KeyTableModel::ColNumber).last(), QStringLiteral("10"));
    // Its own number is no conflict.
    f.ui().numberEdit()->setText(QStringLiteral("10"));
    // The change ends only once the number is the row's own 10 with type 1, which is accepted.
    f.chooseType(1);
    QTest::mouseClick(f.ui().addButton(), Qt::LeftButton);
    QVERIFY(!f.panel->changing());
}

void TestKeyTablePanel::changeOfUnsupportedType()
{
    Fixture f;
    // Type 7 is not in the radio list, and type 8 is.
    f.panel->setRows({{1, 7, {}}, {2, 8, {}}});
    f.device = quint16(proto::type::Radio);
    // The list is rebuilt for the device, which is also what the lambda now reports.
    f.panel->listKeyTypesFor(f.device);
    // The unsupported type is reported by message, and no change state starts.
    f.doubleClickCell(0, KeyTableModel::ColNumber);
    QCOMPARE(f.messages(), QStringList{"message::Неподдерживаемый тип ключа для данного устройства"});
    QVERIFY(!f.panel->changing());
    QVERIFY(f.table()->isEnabled());
    f.doubleClickCell(1, KeyTableModel::ColNote); // a radio fob is fine
    QVERIFY(f.panel->changing());
    // Pressing the button with the loaded values unchanged completes the change.
    QTest::mouseClick(f.ui().addButton(), Qt::LeftButton);
    QVERIFY(!f.panel->changing());

    // No device selected: every row can be changed; a type the list lacks shows its first item.
    f.device = 0;
    // With the device back to 0, the same type 7 row can now be changed. The combo still holds the
    // radio list, so type 7 is shown as its first item.
    f.doubleClickCell(0, KeyTableModel::ColNumber);
    QVERIFY(f.panel->changing());
    QCOMPARE(f.ui().typeBox()->currentText(), QStringLiteral("Обычный ключ"));
}

void TestKeyTablePanel::changeStateEndsWhenRowsAreReplaced()
{
    Fixture f;
    f.panel->setRows(oneOfEach());
    // Row 3 is key 104.
    f.clickCell(3, KeyTableModel::ColChange);
    QVERIFY(f.panel->changing());
    // The queued Yes answers the clear question.
    f.prompt.answers << Answer::Yes;
    QTest::mouseClick(f.ui().clearButton(), Qt::LeftButton);
    QVERIFY(!f.panel->changing());
    QCOMPARE(f.ui().addButton()->text(), QStringLiteral("Добавить"));
    QVERIFY(f.table()->isEnabled());
    // With the change state gone, the button adds again and the table holds only the new key.
    f.enter(QStringLiteral("5"), 1);
    QCOMPARE(f.column(KeyTableModel::ColNumber), QStringList{"5"});
}

// Enter in the number or note field adds the key or completes a change;
// Escape gives a change up, leaving the row as it was; Ctrl+F goes to the
// search field.
void TestKeyTablePanel::keyboard()
{
    Fixture f;
    f.panel->setRows({{300, 1, QStringLiteral("склад")}, {200, 8, {}}});
    // Return in the number field adds key 77 with the current type.
    QTest::keyClicks(f.ui().numberEdit(), "77");
    QTest::keyClick(f.ui().numberEdit(), Qt::Key_Return);
    f.ui().numberEdit()->setText(QStringLiteral("78"));
    // Keypad Enter in the note field adds key 78.
    QTest::keyClick(f.ui().noteEdit(), Qt::Key_Enter);
    QCOMPARE(f.column(KeyTableModel::ColNumber), (QStringList{"300", "200", "77", "78"}));
    QVERIFY(f.prompt.calls.isEmpty());

    // Row 0 is key 300 with a note.
    f.clickCell(0, KeyTableModel::ColChange);
    QVERIFY(f.panel->changing());
    QTest::keyClicks(f.ui().numberEdit(), "1");
    f.ui().noteEdit()->setText(QStringLiteral("другое"));
    // Escape in the note field gives up the change even though the number and note were edited.
    // The row keeps 300 and its note, and stays current.
    QTest::keyClick(f.ui().noteEdit(), Qt::Key_Escape);
    QVERIFY(!f.panel->changing());
    QCOMPARE(f.ui().addButton()->text(), QStringLiteral("Добавить"));
    QVERIFY(f.ui().numberEdit()->text().isEmpty() && f.ui().noteEdit()->text().isEmpty());
    QVERIFY(f.table()->isEnabled());
    QCOMPARE(f.cell(0, KeyTableModel::ColNumber), QStringLiteral("300"));
    QCOMPARE(f.cell(0, KeyTableModel::ColNote), QStringLiteral("склад"));
    QCOMPARE(f.table()->currentIndex().row(), 0);
    // Outside a change Escape changes nothing.
    f.ui().numberEdit()->setText(QStringLiteral("5"));
    // With no change open, Escape leaves the field's text alone.
    QTest::keyClick(f.ui().numberEdit(), Qt::Key_Escape);
    QCOMPARE(f.ui().numberEdit()->text(), QStringLiteral("5"));

    f.clickCell(1, KeyTableModel::ColChange);
    f.ui().numberEdit()->setText(QStringLiteral("201"));
    // Return completes the change of key 200 to 201, and the total stays 4.
    QTest::keyClick(f.ui().numberEdit(), Qt::Key_Return);
    QVERIFY(!f.panel->changing());
    QCOMPARE(f.cell(1, KeyTableModel::ColNumber), QStringLiteral("201"));
    QCOMPARE(f.model()->total(), 4);

    // Ctrl+F works with the table focused and moves focus to the search field.
    QTest::keyClick(f.table(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(f.ui().searchEdit()->hasFocus());
}

void TestKeyTablePanel::deleteByIconAndKey()
{
    Fixture f;
    f.panel->setRows({{1, 1, {}}, {22, 8, {}}, {333, 2, {}}});
    // The first delete is answered No and the second Yes.
    f.prompt.answers << Answer::No << Answer::Yes;
    f.clickCell(1, KeyTableModel::ColDelete);
    // The question names the key's number in quotes.
    QCOMPARE(f.messages(), QStringList{"question:Удалить ключ:Вы действительно хотите удалить ключ \"22\""});
    QCOMPARE(f.model()->total(), 3);
    f.clickCell(1, KeyTableModel::ColDelete);
    // Key 22 goes, and the rest keep their order.
    QCOMPARE(f.column(KeyTableModel::ColNumber), (QStringList{"1", "333"}));
    QCOMPARE(f.count(), QStringLiteral("Показано ключей 2 из 2"));

    // The Delete key on a selected row, under a filter.
    f.ui().filterBox()->setCurrentIndex(2); // системные ключи
    // Under filter 2, key 333 of type 2 is the only row shown. The click makes it current so the
    // Delete key has a target.
    f.clickCell(0, KeyTableModel::ColNumber);
    f.prompt.answers << Answer::Yes;
    QTest::keyClick(f.table(), Qt::Key_Delete);
    QCOMPARE(f.prompt.lastText(), QStringLiteral("Вы действительно хотите удалить ключ \"333\""));
    // Zero rows are shown of the one key left, because key 1 of type 1 falls outside this filter.
    QCOMPARE(f.count(), QStringLiteral("Показано ключей 0 из 1"));
}

void TestKeyTablePanel::clearAsksOnlyWithKeys()
{
    Fixture f;
    // An empty table is cleared without asking.
    QTest::mouseClick(f.ui().clearButton(), Qt::LeftButton);
    QVERIFY(f.prompt.calls.isEmpty());
    f.panel->setRows(oneOfEach());
    f.ui().filterBox()->setCurrentIndex(3);
    // No answer is queued, so the question is taken as No.
    QTest::mouseClick(f.ui().clearButton(), Qt::LeftButton); // No
    QCOMPARE(f.messages(),
             QStringList{"question:Очистить таблицу ключей:Вы действительно хотите очистить таблицу ключей?"});
    // The question defaults to No, so a bare Enter keeps the keys.
    QCOMPARE(f.prompt.calls[0].defaultAnswer, Answer::No); // Enter keeps the table
    QCOMPARE(f.model()->total(), 10);
    QCOMPARE(f.ui().filterBox()->currentIndex(), 3);
    f.prompt.answers << Answer::Yes;
    QTest::mouseClick(f.ui().clearButton(), Qt::LeftButton);
    QCOMPARE(f.model()->total(), 0);
    // A confirmed clear also puts the filter back to all keys.
    QCOMPARE(f.ui().filterBox()->currentIndex(), 0);
    QCOMPARE(f.count(), QStringLiteral("Показано ключей 0 из 0"));
}

void TestKeyTablePanel::filterCountLine()
{
    Fixture f;
    f.panel->setRows(oneOfEach());
    // Calls refreshCount by hand, so the line must already be right after setRows.
    f.panel->refreshCount();
    QCOMPARE(f.count(), QStringLiteral("Показано ключей 10 из 10"));
    // With one key of each type, filter index 2 takes five of the ten types and each of the others
    // takes one.
    const QStringList counts = {"10", "1", "5", "1", "1", "1"};
    for (int i = 0; i < 6; ++i) {
        f.ui().filterBox()->setCurrentIndex(i);
        QCOMPARE(f.count(), QStringLiteral("Показано ключей %1 из 10").arg(counts[i]));
        // The view's row count matches the count line for every filter.
        QCOMPARE(f.table()->model()->rowCount(), counts[i].toInt());
    }
    // resetFilter returns to all keys and refreshes the line.
    f.panel->resetFilter();
    QCOMPARE(f.ui().filterBox()->currentText(), QStringLiteral("все ключи"));
    QCOMPARE(f.count(), QStringLiteral("Показано ключей 10 из 10"));
}

void TestKeyTablePanel::searchThroughTheField()
{
    Fixture f;
    // The search covers numbers and notes. "12 3" with its space matches the note of key 45, not
    // number 123.
    f.panel->setRows({{123, 1, {}}, {45, 8, QStringLiteral("код 12 3")}, {12, 1, {}}, {7, 2, QStringLiteral("Вход")}});
    QLineEdit *e = f.ui().searchEdit();
    QTest::keyClicks(e, QStringLiteral("12 3"));
    // Typing starts the timer, and the search runs once it fires.
    QVERIFY(f.ui().searchTimer()->isActive());
    // A match turns on the find buttons. The first match is row 1's note, which becomes current,
    // and the field stays white.
    QTRY_VERIFY(f.ui().findNextButton()->isEnabled());
    QCOMPARE(f.table()->currentIndex(), f.model()->index(1, KeyTableModel::ColNote));
    QCOMPARE(f.panel->searchPosition(), (KeyTableModel::Cell{1, KeyTableModel::ColNote}));
    QCOMPARE(e->palette().color(QPalette::Base), QColor(Qt::white));
    // Nothing more forward: the position is cleared, and the next press starts from the top.
    QTest::mouseClick(f.ui().findNextButton(), Qt::LeftButton);
    // No later match exists, so the position goes back to the empty Cell.
    QCOMPARE(f.panel->searchPosition(), KeyTableModel::Cell{});
    QTest::mouseClick(f.ui().findNextButton(), Qt::LeftButton);
    // From an empty position the search starts again at the top and finds the same note.
    QCOMPARE(f.panel->searchPosition(), (KeyTableModel::Cell{1, KeyTableModel::ColNote}));

    // Case and wildcards.
    e->clear();
    // The match ignores case, and ? stands for one character, so "вх?Д" finds the note of row 3.
    typeText(e, QStringLiteral("вх?Д"));
    QTRY_COMPARE(f.table()->currentIndex(), f.model()->index(3, KeyTableModel::ColNote));
    e->clear();
    // * stands for any run of characters, so "КОД*3" finds the note of row 1.
    typeText(e, QStringLiteral("КОД*3"));
    QTRY_COMPARE(f.panel->searchPosition(), (KeyTableModel::Cell{1, KeyTableModel::ColNote}));
    e->clear();
    // "12" is a substring of 123, so the first match is row 0's number.
    QTest::keyClicks(e, QStringLiteral("12"));
    QTRY_COMPARE(f.panel->searchPosition(), (KeyTableModel::Cell{0, KeyTableModel::ColNumber}));
    // Backward from the kept cell, then from the end once nothing is left.
    QTest::mouseClick(f.ui().findPrevButton(), Qt::LeftButton);
    // Nothing lies before row 0, so the backward search clears the position.
    QCOMPARE(f.panel->searchPosition(), KeyTableModel::Cell{});
    QTest::mouseClick(f.ui().findPrevButton(), Qt::LeftButton);
    // From an empty position the backward search starts at the end. Row 3 has no "12", so it stops
    // at key 12 in row 2.
    QCOMPARE(f.panel->searchPosition(), (KeyTableModel::Cell{2, KeyTableModel::ColNumber}));
    QTest::mouseClick(f.ui().findPrevButton(), Qt::LeftButton);
    // Moving back from row 2's number, the next hit is row 1's note.
    QCOMPARE(f.panel->searchPosition(), (KeyTableModel::Cell{1, KeyTableModel::ColNote}));

    // No match: light red, both buttons off.
    QTest::keyClicks(e, QStringLiteral("x"));
    // keyClicks appends, so the field reads "12x", which matches nothing. The field turns light
    // red.
    QTRY_COMPARE(e->palette().color(QPalette::Base), QColor(0xFF, 0x7F, 0x80));
    QVERIFY(!f.ui().findNextButton()->isEnabled());
    QVERIFY(!f.ui().findPrevButton()->isEnabled());
    // Emptied: white again, nothing searched.
    e->clear();
    // The backspace is a keystroke on the emptied field that starts the timer. An empty text then
    // clears the mark and searches nothing.
    QTest::keyClick(e, Qt::Key_Backspace);
    QTRY_COMPARE(e->palette().color(QPalette::Base), QColor(Qt::white));
    QVERIFY(!f.ui().findNextButton()->isEnabled());
}

void TestKeyTablePanel::searchMarkGoesWithTheTable_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("a key added") << "add";
    QTest::newRow("a key deleted") << "delete";
    QTest::newRow("the table replaced") << "replace";
    QTest::newRow("the table cleared") << "clear";
    QTest::newRow("a note changed") << "note";
}

void TestKeyTablePanel::searchMarkGoesWithTheTable()
{
    QFETCH(QString, change);
    Fixture f;
    // Nothing in these rows contains "999".
    f.panel->setRows({{123, 1, {}}, {45, 8, QStringLiteral("код")}});
    QLineEdit *e = f.ui().searchEdit();
    QTest::keyClicks(e, QStringLiteral("999"));
    // The miss leaves the field red and the buttons off before the table changes.
    QTRY_COMPARE(e->palette().color(QPalette::Base), QColor(0xFF, 0x7F, 0x80));
    QVERIFY(!f.ui().findNextButton()->isEnabled());

    if (change == QLatin1String("add")) {
        // Key 999 is added, so the changed table holds a match.
        f.enter(QStringLiteral("999"), 1);
    } else if (change == QLatin1String("delete")) {
        f.prompt.answers << Answer::Yes;
        // With Yes queued, row 0 (key 123) is deleted, and still nothing matches.
        f.panel->deleteKey(0);
    } else if (change == QLatin1String("replace")) {
        // The replacement table holds 999.
        f.panel->setRows({{999, 1, {}}});
    } else if (change == QLatin1String("clear")) {
        f.prompt.answers << Answer::Yes;
        f.panel->clearTable();
    } else {
        // Row 1's note becomes "999" through the change form.
        f.panel->startChange(1);
        f.ui().noteEdit()->setText(QStringLiteral("999"));
        QTest::mouseClick(f.ui().addButton(), Qt::LeftButton);
    }
    // The mark was about the table as it was: white, and the buttons search
    // the changed table from its start.
    QCOMPARE(e->palette().color(QPalette::Base), QColor(Qt::white));
    // The text itself is kept. Only the mark and the position are dropped.
    QCOMPARE(e->text(), QStringLiteral("999"));
    QVERIFY(f.ui().findNextButton()->isEnabled());
    QVERIFY(f.ui().findPrevButton()->isEnabled());
    // The position is empty, so the next press searches from the start.
    QCOMPARE(f.panel->searchPosition(), KeyTableModel::Cell{});
    // Only in the cases whose table now contains 999 must the press find a row.
    if (change != QLatin1String("delete") && change != QLatin1String("clear")) {
        QTest::mouseClick(f.ui().findNextButton(), Qt::LeftButton);
        QVERIFY(f.panel->searchPosition().row >= 0);
    }
}

void TestKeyTablePanel::noteColumnStretchesWithItsText()
{
    Fixture f;
    const QString note = QStringLiteral("Иванов Иван Иванович, подъезд 3, этаж 7, квартира 112, брелок от шлагбаума");
    // The second key has no note.
    f.panel->setRows({{123, 1, note}, {45, 8, {}}});
    const QModelIndex cell = f.model()->index(0, KeyTableModel::ColNote);
    // A note shows in full as its cell's tooltip, and an empty note has no tooltip.
    QCOMPARE(cell.data(Qt::ToolTipRole).toString(), note);
    QVERIFY(!f.model()->index(1, KeyTableModel::ColNote).data(Qt::ToolTipRole).isValid());
    // The note column takes what the window gives.
    const int before = f.table()->columnWidth(KeyTableModel::ColNote);
    // The window grows by 915 pixels, most of which the note column must take.
    f.panel->resize(1600, 800);
    QTRY_VERIFY(f.table()->columnWidth(KeyTableModel::ColNote) > before + 800);
    // At this size the column is wider than the note text, so nothing is cut.
    QVERIFY(f.table()->columnWidth(KeyTableModel::ColNote) > f.table()->fontMetrics().horizontalAdvance(note));
}

void TestKeyTablePanel::headerSortAndMenu()
{
    Fixture f;
    f.panel->setRows({{20, 8, {}}, {3, 1, {}}, {100, 7, {}}});
    QHeaderView *h = f.table()->horizontalHeader();
    // Clicks the middle of a section in the header's viewport.
    auto clickHeader = [&](int section) {
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(section) + h->sectionSize(section) / 2, h->height() / 2));
    };
    // The first click sorts ascending by numeric value: 3, 20, 100, not by text.
    clickHeader(KeyTableModel::ColNumber);
    QCOMPARE(f.column(KeyTableModel::ColNumber), (QStringList{"3", "20", "100"}));
    QVERIFY(h->isSortIndicatorShown());
    QCOMPARE(h->sortIndicatorOrder(), Qt::AscendingOrder);
    // A second click on the same section reverses the order.
    clickHeader(KeyTableModel::ColNumber);
    QCOMPARE(f.column(KeyTableModel::ColNumber), (QStringList{"100", "20", "3"}));
    QCOMPARE(h->sortIndicatorOrder(), Qt::DescendingOrder);
    clickHeader(KeyTableModel::ColType);
    // Types sort by their shown names.
    QCOMPARE(f.column(KeyTableModel::ColType), (QStringList{"Мастер-карта", "Обычный ключ", "Радиобрелок"}));
    // A click on the change icon column leaves the sort and the indicator where they were.
    clickHeader(KeyTableModel::ColChange); // not sortable
    QCOMPARE(f.model()->sortColumn(), int(KeyTableModel::ColType));
    QCOMPARE(h->sortIndicatorSection(), int(KeyTableModel::ColType));
    // forgetSort hides the indicator.
    f.panel->forgetSort();
    QVERIFY(!h->isSortIndicatorShown());

    // A click on the mark column opens a menu instead of sorting.
    clickHeader(KeyTableModel::ColMark);
    QTRY_VERIFY(f.ui().headerMenu()->isVisible());
    const QList<QAction *> acts = f.ui().headerMenu()->actions();
    QCOMPARE(acts.size(), 2);
    QCOMPARE(acts[0]->text(), QStringLiteral("Выбрать все ключи"));
    QCOMPARE(acts[1]->text(), QStringLiteral("Снять выбор со всех ключей"));
    acts[0]->trigger();
    // Hidden by hand, since a shown popup menu would stay open.
    f.ui().headerMenu()->hide();
    for (int r = 0; r < 3; ++r)
        QCOMPARE(f.model()->index(r, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    // After forgetSort, marking every row leaves the model unsorted.
    QVERIFY(!f.model()->isSorted());
    acts[1]->trigger();
    QCOMPARE(f.model()->index(2, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
}

void TestKeyTablePanel::saveAndLoadThroughTheButtons()
{
    Fixture f;
    // An empty table is refused with a message, and no save dialog opens.
    QTest::mouseClick(f.ui().saveFileButton(), Qt::LeftButton);
    QCOMPARE(f.messages(), QStringList{"message::Отсутствуют ключи для сохранения"});

    std::vector<KeyEntry> keys;
    // Numbers 49 down to 40 for types 1 to 10, with notes on the odd types only.
    for (quint8 t = 1; t <= 10; ++t)
        keys.push_back({quint64(50 - t), t, t % 2 ? QStringLiteral("Заметка %1").arg(t) : QString()});
    f.panel->setRows(keys);
    f.ui().filterBox()->setCurrentIndex(4); // only radio fobs shown
    f.prompt.calls.clear();
    // The name has no extension, and the saved file ends up as keys.csv.
    f.prompt.files << f.path("keys"); // no extension: .csv is added
    QTest::mouseClick(f.ui().saveFileButton(), Qt::LeftButton);
    // Saving puts the filter back to all keys, and all ten keys are written.
    QCOMPARE(f.ui().filterBox()->currentIndex(), 0);
    QCOMPARE(f.prompt.calls.size(), 1);
    QCOMPARE(f.prompt.calls[0].kind, QStringLiteral("save"));
    const QString saved = f.path("keys.csv");
    // Success is logged in white with the full path in quotes.
    QCOMPARE(f.log.lines.last(), QStringLiteral("Ключи успешно сохранены в файл \"") + saved + QLatin1Char('"'));
    QCOMPARE(f.log.colours.last(), SysColor::White);
    const QByteArray bytes = f.readFile(saved);
    // A line is number;type;note, with no third field when the note is empty. Notes are in the
    // cp1251 encoding and lines end with CRLF. Key 49 of type 1 comes first, then 48 of type 2.
    QVERIFY(bytes.startsWith(QByteArray("49;1;") + cp1251::encode(QStringLiteral("Заметка 1")) + "\r\n48;2\r\n"));
    // Ten keys give ten line feeds, so the last line ends with CRLF too.
    QCOMPARE(bytes.count('\n'), 10);

    // Loading asks, then replaces the table with the file's keys sorted by number.
    f.ui().filterBox()->setCurrentIndex(2);
    f.prompt.calls.clear();
    f.prompt.answers << Answer::Yes;
    f.prompt.files << saved;
    QTest::mouseClick(f.ui().loadFileButton(), Qt::LeftButton);
    // The question comes first and the open dialog second, with a CSV filter.
    QCOMPARE(f.messages(),
             (QStringList{"question:Считать ключи из файла:Вы действительно хотите считать ключи из файла в таблицу?"
                          "\r\n\r\nВНИМАНИЕ: перед считыванием ключей таблица будет очищена!",
                          "open:Считать ключи из файла:CSV (*.csv)"}));
    // The question defaults to No, since loading clears the table.
    QCOMPARE(f.prompt.calls[0].defaultAnswer, Answer::No);
    QCOMPARE(f.log.lines.last(), QStringLiteral("Ключи в кол-ве 10 считаны из файла"));
    // A load keeps the chosen filter: index 2 shows five of the ten.
    QCOMPARE(f.ui().filterBox()->currentIndex(), 2); // the filter stays
    QCOMPARE(f.count(), QStringLiteral("Показано ключей 5 из 10"));
    f.panel->resetFilter();
    // Sorted by number, the keys come out in the reverse of the saved order, 40 up to 49.
    std::vector<KeyEntry> sorted(keys.rbegin(), keys.rend());
    QCOMPARE(f.panel->keys(), sorted);
    QCOMPARE(f.table()->horizontalHeader()->sortIndicatorSection(), int(KeyTableModel::ColNumber));
    // After the load the busy state is released and the panel enabled again.
    QVERIFY(!f.busy.busy());
    QVERIFY(f.panel->isEnabled());
}

void TestKeyTablePanel::saveRefusesUnstorableNotes_data()
{
    // Key 3 holds both bad characters, yet the message names key 2, the first bad row in table
    // order.
    QTest::addColumn<QString>("note"); // of key 2; key 3's note holds both
    QTest::addColumn<QString>("text");
    QTest::newRow("semicolon") << "a;b" << "Примечание ключа \"2\" содержит знак \";\"";
    // A pasted note: its tail would come back as a line of its own, here a key 12345.
    QTest::newRow("line break") << "a\n12345" << "Примечание ключа \"2\" содержит перенос строки";
}

void TestKeyTablePanel::saveRefusesUnstorableNotes()
{
    QFETCH(QString, note);
    QFETCH(QString, text);
    Fixture f;
    // The rows are keys 1, 2 and 3, all of type 1.
    f.panel->setRows({{1, 1, {}}, {2, 1, note}, {3, 1, QStringLiteral(";\n")}});
    const QString p = f.path("keys.csv");
    // Gives the target file old contents, so any write would show.
    f.writeFile(p, "old");
    f.prompt.files << p;
    QTest::mouseClick(f.ui().saveFileButton(), Qt::LeftButton);
    // The only prompt call is the message. The refusal comes before the save dialog, so the queued
    // file name is never used.
    QCOMPARE(f.prompt.calls.size(), 1);
    QCOMPARE(f.prompt.calls[0].kind, QStringLiteral("message"));
    QVERIFY2(f.prompt.lastText().startsWith(text), qPrintable(f.prompt.lastText()));
    // The row whose note is refused becomes current.
    QCOMPARE(f.table()->currentIndex().row(), 1);
    // The old file keeps its bytes, so nothing was written.
    QCOMPARE(f.readFile(p), QByteArray("old"));
    QVERIFY(f.log.lines.isEmpty());
}

void TestKeyTablePanel::loadErrors()
{
    Fixture f;
    f.panel->setRows(oneOfEach());
    // No: nothing changes, no dialog.
    QTest::mouseClick(f.ui().loadFileButton(), Qt::LeftButton);
    // With no answer queued the question is taken as No, so no file dialog is opened.
    QCOMPARE(f.prompt.calls.size(), 1);
    QCOMPARE(f.model()->total(), 10);
    // Cancelled dialog: nothing changes.
    f.prompt.answers << Answer::Yes;
    // The Yes is queued but no file is, so the dialog counts as cancelled and the table keeps its
    // ten keys.
    QTest::mouseClick(f.ui().loadFileButton(), Qt::LeftButton);
    QCOMPARE(f.model()->total(), 10);

    // A fourth field: error, the table stays empty, no log line.
    const QString bad = f.path("bad.csv");
    // The first two lines read, but the third has a fourth field.
    f.writeFile(bad, "1\r\n2;3;note\r\n5;3;note;x\r\n");
    f.prompt.answers << Answer::Yes;
    f.prompt.files << bad;
    QTest::mouseClick(f.ui().loadFileButton(), Qt::LeftButton);
    QCOMPARE(f.prompt.calls.last().kind, QStringLiteral("message"));
    QCOMPARE(f.prompt.calls.last().title, QStringLiteral("Ошибка"));
    QCOMPARE(f.prompt.lastText(), QStringLiteral("Ошибка чтения ключей из файла"));
    // The table was already cleared by the time the bad line was read, so it stays empty.
    QCOMPARE(f.model()->total(), 0);
    QCOMPARE(f.count(), QStringLiteral("Показано ключей 0 из 0"));
    QVERIFY(f.log.lines.isEmpty());

    // A missing file: error naming it.
    f.prompt.answers << Answer::Yes;
    // The missing file's error names its path, and the busy state is released again.
    f.prompt.files << f.path("missing.csv");
    QTest::mouseClick(f.ui().loadFileButton(), Qt::LeftButton);
    QVERIFY(f.prompt.lastText().startsWith(QStringLiteral("Не удалось открыть файл \"") + f.path("missing.csv")));
    QVERIFY(!f.busy.busy());
    QVERIFY(f.log.lines.isEmpty());

    // A FIFO without a writer is refused at once instead of freezing the window.
    const QString fifo = f.path("fifo.csv");
    // mkfifo makes a named pipe in the temporary folder. With no writer, opening it for reading
    // would block, so the panel must refuse it as not a regular file.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    f.prompt.answers << Answer::Yes;
    f.prompt.files << fifo;
    QTest::mouseClick(f.ui().loadFileButton(), Qt::LeftButton);
    QCOMPARE(f.prompt.lastText(),
             QStringLiteral("Не удалось открыть файл \"%1\": \"%1\" не является обычным файлом").arg(fifo));
    // Still the empty table left by the failed load above.
    QCOMPARE(f.model()->total(), 0);
    QVERIFY(!f.busy.busy());
}

void TestKeyTablePanel::loadNotesAndLineLimit()
{
    Fixture f;
    // A spreadsheet's UTF-8 file: names read as types, a number repeated in
    // its family dropped, a type that names none counted with its first line.
    const QString sheet = f.path("sheet.csv");
    f.writeFile(sheet, QStringLiteral("\uFEFF77;Мастер-карта\r\n15;Радиобрелок\r\n15\r\n015;1\r\n16;Карта\r\n"
                                      "17;карта\r\n15;8\r\n")
                           .toUtf8());
    f.prompt.answers << Answer::Yes;
    f.prompt.files << sheet;
    QTest::mouseClick(f.ui().loadFileButton(), Qt::LeftButton);
    QCOMPARE(f.log.lines.last(), QStringLiteral("Ключи в кол-ве 5 считаны из файла. Отброшено дубликатов номеров: 2. "
                                                "Строк с неизвестным типом (считаны как обычный ключ): 2, первая — "
                                                "строка 5"));
    QCOMPARE(f.panel->keys(), (std::vector<KeyEntry>{{15, 8, {}}, {15, 1, {}}, {16, 1, {}}, {17, 1, {}}, {77, 7, {}}}));

    // One line past the limit: refused before the table is touched.
    const int logged = f.log.lines.size();
    // kMaxKeyFileLines CRLF lines followed by a final unterminated "2" make one line more than the
    // limit.
    const QString huge = f.path("huge.csv");
    f.writeFile(huge, QByteArray("1\r\n").repeated(kMaxKeyFileLines) + "2");
    f.prompt.answers << Answer::Yes;
    f.prompt.files << huge;
    QTest::mouseClick(f.ui().loadFileButton(), Qt::LeftButton);
    QCOMPARE(f.prompt.calls.last().title, QStringLiteral("Ошибка"));
    QCOMPARE(f.prompt.lastText(), QStringLiteral("Файл \"") + huge
                                      + QStringLiteral("\" содержит больше 1000000 строк: столько ключей не вмещает ни "
                                                       "один контроллер. Файл не считан"));
    // The line count is checked before the table is cleared, so the five keys remain and nothing
    // is logged.
    QCOMPARE(f.model()->total(), 5);
    QCOMPARE(f.log.lines.size(), logged);
    QVERIFY(!f.busy.busy());
}

// The line above the table says where its keys came from: typed in, a key
// file (its path), and "изменена" after an edit; emptied, the table has no
// source.
void TestKeyTablePanel::sourceLine()
{
    Fixture f;
    // Looks the label up by object name on each call.
    const auto line = [&f] { return f.panel->findChild<QLabel *>(QStringLiteral("tableSourceLabel")); };
    // An empty table shows the empty text before anything else happens.
    QCOMPARE(line()->text(), QStringLiteral("Таблица ключей пуста"));
    // A key typed in marks the table as entered by hand.
    f.enter(QStringLiteral("12"), 1);
    QCOMPARE(f.panel->sourceText(), QStringLiteral("Таблица ключей введена вручную"));

    const QString path = f.path("a very long name of a folder that does not fit/keys.csv");
    // The long folder name has to exist before the file can be written in it.
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    f.writeFile(path, "5\r\n6;8\r\n");
    f.prompt.answers << Answer::Yes;
    f.prompt.files << path;
    QTest::mouseClick(f.ui().loadFileButton(), Qt::LeftButton);
    const QString fromFile = QStringLiteral("Таблица ключей из файла \"%1\"").arg(path);
    // sourceText keeps the whole path, while the label shows a shortened form.
    QCOMPARE(f.panel->sourceText(), fromFile);
    // Too long for the line: its middle is left out, the whole path is the tooltip.
    QVERIFY(line()->text().contains(QStringLiteral("…")));
    // The shortened line keeps the file name at its end.
    QVERIFY(line()->text().endsWith(QStringLiteral("keys.csv\"")));
    // The shortened text fits within the label's width.
    QVERIFY(line()->sizeHint().width() <= line()->width());
    QCOMPARE(line()->toolTip(), fromFile);

    // No answer is queued, so the delete is refused and the source stays as it was.
    f.clickCell(0, KeyTableModel::ColDelete);
    QCOMPARE(f.panel->sourceText(), fromFile); // asked, and No
    f.prompt.answers << Answer::Yes;
    f.clickCell(0, KeyTableModel::ColDelete);
    // A confirmed delete appends the edited mark to the file source.
    QCOMPARE(f.panel->sourceText(), fromFile + QStringLiteral(", изменена"));
    f.prompt.answers << Answer::Yes;
    // A confirmed clear empties the table and with it the source.
    QTest::mouseClick(f.ui().clearButton(), Qt::LeftButton);
    QCOMPARE(line()->text(), QStringLiteral("Таблица ключей пуста"));
}

// QTEST_MAIN creates the application and runs each private slot. The class is declared in this
// file, so the moc output is included at the end.
QTEST_MAIN(TestKeyTablePanel)
#include "tst_keytablepanel.moc"
