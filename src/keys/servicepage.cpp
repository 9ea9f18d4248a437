/*
 * Builds the service page: a list of key numbers with its line count, a generator, buttons for
 * bulk write, sort and erase-all, groups for writing and erasing one key, and a label naming the
 * selected device. Every device action first calls startOperation, which refuses while another
 * exchange is busy and otherwise yields the selected serial. runCommand then holds a BusyGuard
 * while ServiceKeyOperations talks to the device, and reportResult turns its reply into a log line
 * or an error box. The bulk write instead shows a wait dialog and processes events between keys.
 */
#include "servicepage.h"

#include "busyguard.h"
#include "clampingspinbox.h"
#include "devicetreemodel.h"
#include "hexcodec.h"
#include "prompt.h"
#include "selecteddevice.h"
#include "servicekeylist.h"
#include "servicekeyoperations.h"
#include "syslog.h"
#include "waitprogress.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QSpinBox>
#include <QTextBlock>
#include <QVBoxLayout>

namespace kesta {

using keys::BulkForm;
using keys::SingleForm;

namespace {

// Logged after each successful generation, write or erase.
const QString kDone = QStringLiteral("Выполнено");
// The erase list's last entry, "0xFF", names no type.
constexpr int kTypes = 7;

// Sets the object name and returns the same pointer, so creating and naming a widget fit in one
// expression.
template <class W>
W *named(W *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

QLineEdit *digitsEdit(const char *name, int maxLength, QWidget *parent)
{
    auto *e = named(new QLineEdit(QStringLiteral("1"), parent), name);
    e->setMaxLength(maxLength);
    // The validator admits only digits, the empty text included. readKeyNumber later reads empty
    // text as 0.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    return e;
}

QComboBox *listBox(const char *name, const QStringList &items, QWidget *parent)
{
    auto *c = named(new QComboBox(parent), name);
    c->addItems(items);
    c->setCurrentIndex(0);
    return c;
}

// The wait dialog for as long as the scope lasts.
class WaitScope
{
public:
    // With a null dialog the scope does nothing. Otherwise the destructor closes the dialog on
    // every exit path, including early returns and exceptions.
    WaitScope(WaitProgress *wait, int max)
        : m_wait(wait)
    {
        if (m_wait)
            m_wait->StartWait(max, true);
    }
    ~WaitScope()
    {
        if (m_wait)
            m_wait->StopWait();
    }
    WaitScope(const WaitScope &) = delete;
    WaitScope &operator=(const WaitScope &) = delete;

private:
    WaitProgress *m_wait;
};

} // namespace

ServicePage::ServicePage(AppContext &ctx, QWidget *parent)
    : QWidget(parent)
    , m_ctx(ctx)
{
    setObjectName(QStringLiteral("TabSheet2"));

    Memo2 = named(new QPlainTextEdit(this), "Memo2");
    Memo2->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Twenty digits, the longest key number, and the scroll bar.
    Memo2->setFixedWidth(Memo2->fontMetrics().horizontalAdvance(QString(kKeyDigits + 1, u'0'))
                         + Memo2->verticalScrollBar()->sizeHint().width() + 2 * Memo2->frameWidth());
    Label27 = named(new QLabel(QStringLiteral("0"), this), "Label27");

    auto *generator = named(new QGroupBox(QStringLiteral(" генератор ключей "), this), "GroupBox1");
    Edit2 = digitsEdit("Edit2", kStartKeyDigits, generator);
    CheckBox1 = named(new QCheckBox(QStringLiteral("random"), generator), "CheckBox1");
    generatedCountSpin = named(new ClampingSpinBox(generator), "SpinEdit1");
    // A count of 0 is allowed and makes the generator produce an empty list.
    generatedCountSpin->setRange(0, kMaxGenerated);
    generatedCountSpin->setValue(1);
    Button4 = named(new QPushButton(QStringLiteral("Заполнить"), generator), "Button4");
    auto *genLay = new QVBoxLayout(generator);
    genLay->addWidget(new QLabel(QStringLiteral("Стартовый ключ:"), generator));
    genLay->addWidget(Edit2);
    genLay->addWidget(CheckBox1);
    auto *countRow = new QHBoxLayout;
    countRow->addWidget(new QLabel(QStringLiteral("Количество ключей:"), generator));
    countRow->addWidget(generatedCountSpin, 1);
    genLay->addLayout(countRow);
    genLay->addWidget(Button4);

    ComboBox16 = listBox("ComboBox16", keys::servicecmd::bulkFormNames(), this);
    Button3 = named(new QPushButton(QStringLiteral("Записать ключи"), this), "Button3");
    Button5 = named(new QPushButton(QStringLiteral("Считать ключи"), this), "Button5");
    Button5->setEnabled(false);
    Button21 = named(new QPushButton(QStringLiteral("Button21"), this), "Button21");
    Button21->setToolTip(QStringLiteral("Упорядочить список ключей по возрастанию"));
    Button11 = named(new QPushButton(QStringLiteral("Стереть все ключи"), this), "Button11");

    auto *single = named(new QGroupBox(this), "GroupBox2");
    ComboBox17 = listBox("ComboBox17", keys::servicecmd::singleFormNames(), single);
    // Without the "0xFF" entry the list holds exactly the seven types, so writeSingleKey takes
    // index + 1 as the type.
    ComboBox18 = listBox("ComboBox18", keys::servicecmd::typeNames(false), single);
    Edit6 = digitsEdit("Edit6", kKeyDigits, single);
    CheckBox2 = named(new QCheckBox(QStringLiteral("Проверять перед записью (Tag 09)"), single), "CheckBox2");
    Button14 = named(new QPushButton(QStringLiteral("Записать одиночный ключ"), single), "Button14");
    auto *singleFields = new QFormLayout;
    singleFields->addRow(QStringLiteral("Тип:"), ComboBox18);
    singleFields->addRow(QStringLiteral("Номер:"), Edit6);
    auto *singleLay = new QVBoxLayout(single);
    singleLay->addWidget(ComboBox17);
    singleLay->addLayout(singleFields);
    singleLay->addWidget(CheckBox2);
    singleLay->addWidget(Button14);

    auto *erase = named(new QGroupBox(this), "GroupBox3");
    // The extra "0xFF" entry sits at index kTypes, which eraseSingleKey maps to no type.
    ComboBox19 = listBox("ComboBox19", keys::servicecmd::typeNames(true), erase);
    Edit7 = digitsEdit("Edit7", kKeyDigits, erase);
    Button16 = named(new QPushButton(QStringLiteral("Стереть одиночный ключ"), erase), "Button16");
    auto *eraseFields = new QFormLayout;
    eraseFields->addRow(QStringLiteral("Тип:"), ComboBox19);
    eraseFields->addRow(QStringLiteral("Номер:"), Edit7);
    auto *eraseLay = new QVBoxLayout(erase);
    eraseLay->addLayout(eraseFields);
    eraseLay->addWidget(Button16);

    targetLabel = named(new QLabel(this), "targetLabel");
    targetLabel->setTextFormat(Qt::PlainText);

    auto *listColumn = new QVBoxLayout;
    listColumn->addWidget(Memo2, 1);
    listColumn->addWidget(Label27);

    auto *bulk = new QVBoxLayout;
    bulk->addWidget(ComboBox16);
    bulk->addWidget(Button3);
    bulk->addWidget(Button5);
    bulk->addWidget(Button21);
    bulk->addWidget(Button11);
    bulk->addStretch(1);

    auto *tools = new QGridLayout;
    tools->addWidget(generator, 0, 0);
    tools->addLayout(bulk, 0, 1);
    tools->addWidget(single, 1, 0);
    tools->addWidget(erase, 1, 1, Qt::AlignTop);
    tools->setRowStretch(2, 1);
    tools->setColumnStretch(0, 1);
    tools->setColumnStretch(1, 1);

    auto *columns = new QHBoxLayout;
    columns->addLayout(listColumn);
    columns->addLayout(tools, 1);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(targetLabel);
    lay->addLayout(columns, 1);

    if (m_ctx.tree) {
        // A rebuild brings names the operator has just given.
        connect(m_ctx.tree, &DeviceTreeModel::selectionChanged, this, &ServicePage::updateTarget);
        connect(m_ctx.tree, &DeviceTreeModel::rebuilt, this, &ServicePage::updateTarget);
    }
    // Called once here so the label is right before any signal arrives.
    updateTarget();

    connect(Memo2, &QPlainTextEdit::textChanged, this, &ServicePage::updateLineCount);
    connect(CheckBox1, &QCheckBox::toggled, this, &ServicePage::onRandomToggled);
    connect(Button4, &QPushButton::clicked, this, &ServicePage::fillKeyList);
    connect(Button3, &QPushButton::clicked, this, &ServicePage::writeKeyList);
    connect(Button11, &QPushButton::clicked, this, &ServicePage::eraseAllKeys);
    connect(Button14, &QPushButton::clicked, this, &ServicePage::writeSingleKey);
    connect(Button16, &QPushButton::clicked, this, &ServicePage::eraseSingleKey);
    connect(Button21, &QPushButton::clicked, this, &ServicePage::sortKeyList);
}

// Splits on '\n' and drops the empty piece a trailing newline leaves, so "1\n2\n" gives two lines.
// Blank lines in the middle stay, and prepareBulkKeys reports them as skipped.
QStringList ServicePage::keyLines() const
{
    const QString text = Memo2->toPlainText();
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        lines.removeLast();
    return lines;
}

int ServicePage::keyLineCount() const
{
    const QTextDocument *doc = Memo2->document();
    // A document always has one block or more. A last block of length 1 holds only its separator
    // and is not counted, so empty text shows 0 and "1\n2\n" shows 2, the same count keyLines
    // gives.
    return doc->blockCount() - (doc->lastBlock().length() <= 1 ? 1 : 0);
}

void ServicePage::updateLineCount()
{
    Label27->setText(QString::number(keyLineCount()));
}

void ServicePage::onRandomToggled(bool on)
{
    // Random numbers ignore the start key, so its field is disabled while random is checked.
    Edit2->setEnabled(!on);
}

void ServicePage::fillKeyList()
{
    const std::optional<QStringList> lines = keys::generateKeyLines(CheckBox1->isChecked(), Edit2->text(),
                                                                    generatedCountSpin->value(), *QRandomGenerator::global());
    // A start that is 0 or does not read empties the list and logs nothing.
    Memo2->setPlainText(lines ? lines->join(QLatin1Char('\n')) : QString());
    if (lines)
        logDone();
}

void ServicePage::sortKeyList()
{
    const QStringList lines = keyLines();
    QElapsedTimer clock;
    clock.start();
    const QStringList sorted = keys::sortKeyLines(lines);
    // Only the sort itself is timed, and the milliseconds are logged after the {SORT} tag.
    const qint64 ms = clock.elapsed();
    if (m_ctx.log)
        m_ctx.log->AddSysEvent(QStringLiteral("{SORT} ") + QString::number(ms), SysColor::White);
    Memo2->setPlainText(sorted.join(QLatin1Char('\n')));
}

std::optional<quint32> ServicePage::startOperation()
{
    // One operation at a time: a second exchange would take the first one's answers.
    if (m_ctx.busy && m_ctx.busy->busy())
        return std::nullopt;
    // Yields the selected device's serial, or nullopt, in which case every caller stops.
    return selectedDeviceOrTell(m_ctx);
}

void ServicePage::logDone()
{
    if (m_ctx.log)
        m_ctx.log->AddSysEvent(kDone, SysColor::White);
}

void ServicePage::reportResult(const std::optional<Reply> &reply)
{
    if (!reply)
        return;
    if (reply->ok())
        logDone();
    else if (m_ctx.prompt)
        m_ctx.prompt->error(ops::errorText(reply->status.error()));
}

void ServicePage::writeKeyList()
{
    const QStringList lines = keyLines();
    // An empty list returns before the busy check and the device selection are looked at.
    if (lines.isEmpty())
        return;
    const std::optional<quint32> serial = startOperation();
    if (!serial)
        return;
    keys::BulkWriteOutcome outcome;
    {
        // busy is declared before wait, so the dialog closes first and the busy state ends second.
        // Both end before the result box opens.
        BusyGuard busy(m_ctx.busy);
        WaitScope wait(m_wait, int(lines.size()));
        keys::ServiceBulkWrite::Hooks hooks;
        // The dialog's break request is what the bulk write sees as stopRequested.
        hooks.stopRequested = [this] { return m_wait && m_wait->breakRequested(); };
        hooks.progress = [this](int handled) {
            if (m_wait)
                m_wait->setPosition(handled);
            // processEvents keeps the dialog painting and lets its break button be pressed during
            // the write. A second operation started meanwhile is refused by startOperation's busy
            // check.
            QCoreApplication::processEvents();
        };
        // ComboBox16's index is cast straight to BulkForm, so the order of bulkFormNames must
        // match the enum.
        outcome = ops::ServiceKeyOperations(m_ctx.exchange)
                      .writeList(*serial, lines, BulkForm(ComboBox16->currentIndex()), m_ctx.log, hooks);
    }
    if (m_ctx.prompt)
        m_ctx.prompt->information(outcome.message());
}

std::optional<ServicePage::Reply> ServicePage::runCommand(const Command &command)
{
    const std::optional<quint32> serial = startOperation();
    if (!serial)
        return std::nullopt;
    BusyGuard busy(m_ctx.busy);
    // The busy state covers only the command itself, after the device check.
    return command(ops::ServiceKeyOperations(m_ctx.exchange), *serial);
}

void ServicePage::writeSingleKey()
{
    const auto form = SingleForm(ComboBox17->currentIndex());
    const auto type = quint8(ComboBox18->currentIndex() + 1);
    // Empty or unreadable text reads as 0 and is passed on unchecked.
    const quint64 number = keys::readKeyNumber(Edit6->text());
    const bool checkFirst = CheckBox2->isChecked();
    const std::optional<Reply> reply = runCommand([&](const ops::ServiceKeyOperations &op, quint32 serial) {
        return op.writeKey(serial, form, type, number, checkFirst);
    });
    if (!reply)
        return;
    // Unlike reportResult, a failed write shows the device's raw answer after "ERROR: " in an
    // information box.
    if (reply->ok())
        logDone();
    else if (m_ctx.prompt)
        m_ctx.prompt->information(QStringLiteral("ERROR: ") + reply->answer);
}

void ServicePage::eraseSingleKey()
{
    const int index = ComboBox19->currentIndex();
    // Index 7 is "0xFF", which becomes nullopt, so the erase command carries no type element.
    const std::optional<quint8> type = index < kTypes ? std::optional<quint8>(quint8(index + 1)) : std::nullopt;
    const quint64 number = keys::readKeyNumber(Edit7->text());
    reportResult(runCommand([&](const ops::ServiceKeyOperations &op, quint32 serial) {
        return op.eraseKey(serial, number, type);
    }));
}

QString ServicePage::deviceText(quint32 serial) const
{
    const QString name = m_ctx.tree ? m_ctx.tree->names().nameFor(serial) : QString();
    const QString sn = QStringLiteral("s/n:") + serialText(serial);
    // With a name the text reads "name" (s/n:…); without one it reads s/n:… alone.
    return name.isEmpty() ? sn : QLatin1Char('"') + name + QStringLiteral("\" (") + sn + QLatin1Char(')');
}

void ServicePage::updateTarget()
{
    const DeviceEntry *e = m_ctx.tree ? m_ctx.tree->selectedEntry() : nullptr;
    targetLabel->setText(e && e->data ? QStringLiteral("Устройство: ") + deviceText(*e->data)
                                      : QStringLiteral("Устройство не выбрано"));
}

void ServicePage::eraseAllKeys()
{
    const std::optional<quint32> serial = startOperation();
    // Without a prompt no confirmation can be asked, and nothing is erased.
    if (!serial || !m_ctx.prompt)
        return;
    // Every key of the device goes: the operator confirms which device it is.
    if (m_ctx.prompt->question(Prompt::Icon::Warning, QStringLiteral("Стереть все ключи"),
                               QStringLiteral("Стереть все ключи из памяти устройства ") + deviceText(*serial)
                                   + QStringLiteral("?"))
        != Prompt::Answer::Yes)
        return;
    // runCommand checks the busy state and the selection again before the erase is sent.
    reportResult(runCommand([](const ops::ServiceKeyOperations &op, quint32 serial) { return op.eraseAll(serial); }));
}

} // namespace kesta
