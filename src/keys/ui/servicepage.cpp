/*
 * Builds the service page's widgets and connects each button to a handler that sends key commands
 * to the selected device through ops::ServiceKeyOperations. Every device command passes
 * startOperation first, which refuses while m_ctx.busy reports another operation and otherwise
 * yields the selected serial. The command then runs under a BusyGuard, so no second exchange can
 * start meanwhile. Results go to the log as kDone or to m_ctx.prompt, and the bulk write drives
 * the optional wait dialog through its hooks. The key list is plain text with one number a line,
 * and keyLines and keyLineCount apply the same rule to a final line break.
 */
#include "servicepage.h"

#include "busyguard.h"
#include "clampingspinbox.h"
#include "devicetreemodel.h"
#include "keytablesource.h"
#include "prompt.h"
#include "selecteddevice.h"
#include "servicekeylist.h"
#include "servicekeyoperations.h"
#include "syslog.h"
#include "visibletext.h"
#include "waitprogress.h"

#include <QCheckBox>
#include <QComboBox>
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

// Marked with QT_TRANSLATE_NOOP under the page's context, so tr(kDone) in logDone finds the
// translation at run time.
const char kDone[] = QT_TRANSLATE_NOOP("kesta::ServicePage", "Выполнено");
// The erase list's last entry, "0xFF", names no type.
constexpr int kTypes = 7;

// Sets the object name and returns the same pointer, so a widget can be created, named and stored
// in one expression.
template <class W>
W *named(W *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

// A digits-only field that starts at "1". The validator accepts any run of 0-9, including an empty
// one, and maxLength caps it: kKeyDigits (20) for a key number, kStartKeyDigits (19) for the
// generator's start. The validator is parented to the field, so it goes with it.
QLineEdit *digitsEdit(const char *name, int maxLength, QWidget *parent)
{
    auto *e = named(new QLineEdit(QStringLiteral("1"), parent), name);
    e->setMaxLength(maxLength);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    return e;
}

// Filled with the given items and set to the first, so each list starts on its first form or type.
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
    // With a null dialog the scope does nothing at all. Pairing start and stop here means an early
    // return from the bulk write still stops the dialog.
    WaitScope(WaitProgress *wait, int max)
        : m_wait(wait)
    {
        if (m_wait)
            m_wait->startWait(max, true);
    }
    ~WaitScope()
    {
        if (m_wait)
            m_wait->stopWait();
    }
    // Copying is deleted, so one start is never stopped twice.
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

    // Without wrapping, each number stays on one row, and the width set below is measured for the
    // longest number.
    m_keyList = named(new QPlainTextEdit(this), "Memo2");
    m_keyList->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Twenty digits, the longest key number, and the scroll bar.
    m_keyList->setFixedWidth(m_keyList->fontMetrics().horizontalAdvance(QString(kKeyDigits + 1, u'0'))
                         + m_keyList->verticalScrollBar()->sizeHint().width() + 2 * m_keyList->frameWidth());
    // Starts at "0" for the empty list; updateLineCount rewrites it on every text change.
    m_lineCountLabel = named(new QLabel(QStringLiteral("0"), this), "Label27");

    auto *generator = named(new QGroupBox(tr(" генератор ключей "), this), "GroupBox1");
    m_startKeyEdit = digitsEdit("Edit2", kStartKeyDigits, generator);
    m_randomBox = named(new QCheckBox(QStringLiteral("random"), generator), "CheckBox1");
    m_countSpin = named(new ClampingSpinBox(generator), "SpinEdit1");
    // Counts are clamped to 0..kMaxGenerated (30000), starting at 1.
    m_countSpin->setRange(0, kMaxGenerated);
    m_countSpin->setValue(1);
    m_fillButton = named(new QPushButton(tr("Заполнить"), generator), "Button4");
    auto *genLay = new QVBoxLayout(generator);
    genLay->addWidget(new QLabel(tr("Стартовый ключ:"), generator));
    genLay->addWidget(m_startKeyEdit);
    genLay->addWidget(m_randomBox);
    auto *countRow = new QHBoxLayout;
    countRow->addWidget(new QLabel(tr("Количество ключей:"), generator));
    countRow->addWidget(m_countSpin, 1);
    genLay->addLayout(countRow);
    genLay->addWidget(m_fillButton);

    // writeKeyList turns the current index into BulkForm(index), so this list's order must match
    // the form values.
    m_bulkFormBox = listBox("ComboBox16", keys::servicecmd::bulkFormNames(), this);
    m_writeListButton = named(new QPushButton(tr("Записать ключи"), this), "Button3");
    m_readListButton = named(new QPushButton(tr("Считать ключи"), this), "Button5");
    m_readListButton->setEnabled(false);
    m_sortButton = named(new QPushButton(QStringLiteral("Button21"), this), "Button21");
    m_sortButton->setToolTip(tr("Упорядочить список ключей по возрастанию"));
    m_eraseAllButton = named(new QPushButton(tr("Стереть все ключи"), this), "Button11");

    auto *single = named(new QGroupBox(this), "GroupBox2");
    m_singleFormBox = listBox("ComboBox17", keys::servicecmd::singleFormNames(), single);
    // writeSingleKey sends index + 1 as the type code, so item 0 is type 1.
    m_singleTypeBox = listBox("ComboBox18", keys::servicecmd::typeNames(false), single);
    m_singleNumberEdit = digitsEdit("Edit6", kKeyDigits, single);
    m_checkFirstBox = named(new QCheckBox(tr("Проверять перед записью (Tag 09)"), single), "CheckBox2");
    m_writeSingleButton = named(new QPushButton(tr("Записать одиночный ключ"), single), "Button14");
    auto *singleFields = new QFormLayout;
    singleFields->addRow(tr("Тип:"), m_singleTypeBox);
    singleFields->addRow(tr("Номер:"), m_singleNumberEdit);
    auto *singleLay = new QVBoxLayout(single);
    singleLay->addWidget(m_singleFormBox);
    singleLay->addLayout(singleFields);
    singleLay->addWidget(m_checkFirstBox);
    singleLay->addWidget(m_writeSingleButton);

    auto *erase = named(new QGroupBox(this), "GroupBox3");
    // Built with the extra "0xFF" entry last; eraseSingleKey turns indices below kTypes into codes
    // 1..7 and that last entry into no type.
    m_eraseTypeBox = listBox("ComboBox19", keys::servicecmd::typeNames(true), erase);
    m_eraseNumberEdit = digitsEdit("Edit7", kKeyDigits, erase);
    m_eraseSingleButton = named(new QPushButton(tr("Стереть одиночный ключ"), erase), "Button16");
    auto *eraseFields = new QFormLayout;
    eraseFields->addRow(tr("Тип:"), m_eraseTypeBox);
    eraseFields->addRow(tr("Номер:"), m_eraseNumberEdit);
    auto *eraseLay = new QVBoxLayout(erase);
    eraseLay->addLayout(eraseFields);
    eraseLay->addWidget(m_eraseSingleButton);

    m_targetLabel = named(new QLabel(this), "targetLabel");
    // Plain text, so a device name containing markup characters is shown as typed.
    m_targetLabel->setTextFormat(Qt::PlainText);

    auto *listColumn = new QVBoxLayout;
    listColumn->addWidget(m_keyList, 1);
    listColumn->addWidget(m_lineCountLabel);

    auto *bulk = new QVBoxLayout;
    bulk->addWidget(m_bulkFormBox);
    bulk->addWidget(m_writeListButton);
    bulk->addWidget(m_readListButton);
    bulk->addWidget(m_sortButton);
    bulk->addWidget(m_eraseAllButton);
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
    lay->addWidget(m_targetLabel);
    lay->addLayout(columns, 1);

    // m_ctx.tree may be null; then the first updateTarget below leaves "Устройство не выбрано" in
    // place.
    if (m_ctx.tree) {
        // A rebuild brings names the operator has just given.
        connect(m_ctx.tree, &DeviceTreeModel::selectionChanged, this, &ServicePage::updateTarget);
        connect(m_ctx.tree, &DeviceTreeModel::rebuilt, this, &ServicePage::updateTarget);
    }
    updateTarget();

    // textChanged also fires on setPlainText, so the count follows fill and sort as well as
    // typing.
    connect(m_keyList, &QPlainTextEdit::textChanged, this, &ServicePage::updateLineCount);
    connect(m_randomBox, &QCheckBox::toggled, this, &ServicePage::onRandomToggled);
    connect(m_fillButton, &QPushButton::clicked, this, &ServicePage::fillKeyList);
    connect(m_writeListButton, &QPushButton::clicked, this, &ServicePage::writeKeyList);
    connect(m_eraseAllButton, &QPushButton::clicked, this, &ServicePage::eraseAllKeys);
    connect(m_writeSingleButton, &QPushButton::clicked, this, &ServicePage::writeSingleKey);
    connect(m_eraseSingleButton, &QPushButton::clicked, this, &ServicePage::eraseSingleKey);
    connect(m_sortButton, &QPushButton::clicked, this, &ServicePage::sortKeyList);
}

// For "12\n34\n" the split gives "12", "34", "" and the trailing empty item is dropped, leaving
// two lines. "12\n\n" keeps one empty line after "12". Empty text gives an empty list, not one
// empty line.
QStringList ServicePage::keyLines() const
{
    const QString text = m_keyList->toPlainText();
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        lines.removeLast();
    return lines;
}

// A block's length includes its separator, so an empty last block has length 1 and is not counted.
// "12\n34\n" has three blocks, the last empty, giving 2; empty text has one empty block, giving 0,
// which matches keyLines.
int ServicePage::keyLineCount() const
{
    const QTextDocument *doc = m_keyList->document();
    return doc->blockCount() - (doc->lastBlock().length() <= 1 ? 1 : 0);
}

void ServicePage::updateLineCount()
{
    m_lineCountLabel->setText(QString::number(keyLineCount()));
}

// Random numbers need no start key, so the field is disabled while "random" is on.
void ServicePage::onRandomToggled(bool on)
{
    m_startKeyEdit->setEnabled(!on);
}

// On nullopt from keys::generateKeyLines the list is emptied and nothing is logged.
void ServicePage::fillKeyList()
{
    const std::optional<QStringList> lines = keys::generateKeyLines(
        m_randomBox->isChecked(), m_startKeyEdit->text(), m_countSpin->value(), *QRandomGenerator::global());
    m_keyList->setPlainText(lines ? lines->join(QLatin1Char('\n')) : QString());
    if (lines)
        logDone();
}

// Only keys::sortKeyLines is timed and logged as "{SORT}" with the milliseconds. The sorted text
// is written back without a final line break.
void ServicePage::sortKeyList()
{
    const QStringList lines = keyLines();
    QElapsedTimer clock;
    clock.start();
    const QStringList sorted = keys::sortKeyLines(lines);
    const qint64 ms = clock.elapsed();
    if (m_ctx.log)
        m_ctx.log->addLine(QStringLiteral("{SORT} ") + QString::number(ms), SysColor::White);
    m_keyList->setPlainText(sorted.join(QLatin1Char('\n')));
}

std::optional<quint32> ServicePage::startOperation()
{
    // One operation at a time: a second exchange would take the first one's answers.
    if (m_ctx.busy && m_ctx.busy->busy())
        return std::nullopt;
    // A busy refusal above returns without any message; only this device check may tell the
    // operator something.
    return selectedDeviceOrTell(m_ctx);
}

void ServicePage::logDone()
{
    if (m_ctx.log)
        m_ctx.log->addLine(tr(kDone), SysColor::White);
}

// nullopt means nothing was sent (busy, or no device), so nothing is reported. The error box needs
// m_ctx.prompt; without one a failure goes unreported.
void ServicePage::reportResult(const std::optional<Reply> &reply)
{
    if (!reply)
        return;
    if (reply->ok())
        logDone();
    else if (m_ctx.prompt)
        m_ctx.prompt->error(ops::errorText(reply->status.error()));
}

// An empty list sends nothing. The busy guard and the wait scope live in the inner block, so the
// dialog stops and the busy state ends before the outcome box opens.
void ServicePage::writeKeyList()
{
    const QStringList lines = keyLines();
    if (lines.isEmpty())
        return;
    const std::optional<quint32> serial = startOperation();
    if (!serial)
        return;
    keys::BulkWriteOutcome outcome;
    {
        BusyGuard busy(m_ctx.busy);
        // The dialog's maximum is the line count, e.g. 500 lines give 500, matching the handled
        // count the progress hook reports.
        WaitScope wait(m_wait, int(lines.size()));
        keys::ServiceBulkWrite::Hooks hooks;
        // writeList asks this to learn of the break button; with no dialog it always answers
        // false.
        hooks.stopRequested = [this] { return m_wait && m_wait->breakRequested(); };
        // The dialog repaints, and takes a press of its break button, while
        // each command waits for its answer.
        hooks.progress = [this](int handled) {
            if (m_wait)
                m_wait->setPosition(handled);
        };
        outcome = ops::ServiceKeyOperations(m_ctx.exchange)
                      .writeList(*serial, lines, BulkForm(m_bulkFormBox->currentIndex()), m_ctx.log, hooks);
    }
    if (m_ctx.prompt)
        m_ctx.prompt->information(outcome.message());
}

// Checks busy state and device first; nullopt here means the command never ran.
std::optional<ServicePage::Reply> ServicePage::runCommand(const Command &command)
{
    const std::optional<quint32> serial = startOperation();
    if (!serial)
        return std::nullopt;
    return runCommand(*serial, command);
}

// The guard holds the busy state for the whole command, and each call builds its own
// ServiceKeyOperations over m_ctx.exchange.
ServicePage::Reply ServicePage::runCommand(quint32 serial, const Command &command)
{
    BusyGuard busy(m_ctx.busy);
    return command(ops::ServiceKeyOperations(m_ctx.exchange), serial);
}

// Unlike reportResult, a failure here shows the raw answer bytes in hex in an information box, not
// an error text.
void ServicePage::writeSingleKey()
{
    const auto form = SingleForm(m_singleFormBox->currentIndex());
    const auto type = quint8(m_singleTypeBox->currentIndex() + 1);
    const quint64 number = keys::readKeyNumber(m_singleNumberEdit->text());
    const bool checkFirst = m_checkFirstBox->isChecked();
    // The lambda captures the locals by reference, which holds because runCommand calls it before
    // returning.
    const std::optional<Reply> reply = runCommand([&](const ops::ServiceKeyOperations &op, quint32 serial) {
        return op.writeKey(serial, form, type, number, checkFirst);
    });
    if (!reply)
        return;
    if (reply->ok())
        logDone();
    else if (m_ctx.prompt)
        m_ctx.prompt->information(QStringLiteral("ERROR: ") + reply->answer.toHex());
}

// With kTypes 7, indices 0..6 become type codes 1..7, and index 7, the "0xFF" entry, becomes
// nullopt, which eraseKey receives as no type.
void ServicePage::eraseSingleKey()
{
    const int index = m_eraseTypeBox->currentIndex();
    const std::optional<quint8> type = index < kTypes ? std::optional<quint8>(quint8(index + 1)) : std::nullopt;
    const quint64 number = keys::readKeyNumber(m_eraseNumberEdit->text());
    reportResult(runCommand([&](const ops::ServiceKeyOperations &op, quint32 serial) {
        return op.eraseKey(serial, number, type);
    }));
}

// Without a tree the name is empty, so keys::deviceText gets only the serial.
QString ServicePage::deviceText(quint32 serial) const
{
    return keys::deviceText(m_ctx.tree ? visibleText(m_ctx.tree->nameFor(serial)) : QString(), serial);
}

// An entry without data counts as no selection.
void ServicePage::updateTarget()
{
    const DeviceEntry *e = m_ctx.tree ? m_ctx.tree->selectedEntry() : nullptr;
    m_targetLabel->setText(e && e->data ? tr("Устройство: %1").arg(deviceText(*e->data)) : tr("Устройство не выбрано"));
}

// Without a prompt the erase cannot be confirmed, so it is not sent. The question's default answer
// is No.
void ServicePage::eraseAllKeys()
{
    const std::optional<quint32> serial = startOperation();
    if (!serial || !m_ctx.prompt)
        return;
    // Every key of the device goes: the operator confirms which device it is,
    // and the erase goes to that device even if the selection has moved
    // while the question was open.
    if (m_ctx.prompt->question(Prompt::Icon::Warning, tr("Стереть все ключи"),
                               tr("Стереть все ключи из памяти устройства %1?").arg(deviceText(*serial)), false,
                               Prompt::Answer::No)
        != Prompt::Answer::Yes)
        return;
    // The serial overload skips startOperation, so the selection is not read again after the
    // question.
    reportResult(runCommand(*serial, [](const ops::ServiceKeyOperations &op, quint32 serial) { return op.eraseAll(serial); }));
}

} // namespace kesta
