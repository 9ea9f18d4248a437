/*
 * Builds the debug console dialog: a trace view above a bar with clear and save buttons, TX and RX
 * boxes, a hex command field between frame start and end labels, and send and service buttons.
 * Each show connects the exchange's traced signal to the view and turns exchange tracing on for
 * the ticked directions. A hide that is not spontaneous turns tracing off, flushes the view and
 * emits closed. A typed command is checked, built for the chosen access point and sent to the
 * selected device under the shared busy guard. Refusals and failures go to the context's prompt.
 */
#include "debugconsole.h"

#include "atomicfilewriter.h"
#include "busyguard.h"
#include "comexchange.h"
#include "hexcodec.h"
#include "logcategories.h"
#include "prompt.h"
#include "rawoperations.h"
#include "selecteddevice.h"
#include "syslog.h"
#include "traceview.h"

#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QValidator>
#include <QVBoxLayout>

namespace kesta {

namespace {

// The command field: only hex digits get in, letters as capitals.
class HexDigitsValidator : public QValidator
{
public:
    using QValidator::QValidator;
    // The text is uppercased in place, so the field shows capitals whatever was typed. Any text
    // that fails isHexText returns Invalid, and QLineEdit then drops the whole edit, so a paste
    // with one stray character changes nothing.
    State validate(QString &input, int &) const override
    {
        input = input.toUpper();
        return isHexText(input) ? Acceptable : Invalid;
    }
};

} // namespace

DebugConsole::DebugConsole(AppContext &ctx, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
{
    setObjectName(QStringLiteral("TForm4"));
    setWindowTitle(tr("Debug"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Not modal, so the main window stays usable while packets are traced.
    setModal(false);
    resize(kWidth, kHeight);

    m_traceView = new TraceView(this);

    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("Panel1"));
    bar->setFixedHeight(kBarHeight);
    m_clearButton = new QPushButton(tr("Clear"), bar);
    m_clearButton->setObjectName(QStringLiteral("Button1"));
    m_saveButton = new QPushButton(tr("Save"), bar);
    m_saveButton->setObjectName(QStringLiteral("ButtonSave"));
    m_sentBox = new QCheckBox(QStringLiteral("TX"), bar);
    m_sentBox->setObjectName(QStringLiteral("tx"));
    // Both directions start ticked, so the first show traces everything.
    m_sentBox->setChecked(true);
    m_receivedBox = new QCheckBox(QStringLiteral("RX"), bar);
    m_receivedBox->setObjectName(QStringLiteral("rx"));
    m_receivedBox->setChecked(true);
    // The initial text is what onCommandEdited produces for an empty command.
    m_frameStartLabel = new QLabel(QStringLiteral("0x2303"), bar);
    m_frameStartLabel->setObjectName(QStringLiteral("Label1"));
    m_commandEdit = new QLineEdit(bar);
    m_commandEdit->setObjectName(QStringLiteral("Edit1"));
    m_commandEdit->setValidator(new HexDigitsValidator(m_commandEdit));
    // Two hex digits per byte, so the field holds at most a full frame payload.
    m_commandEdit->setMaxLength(2 * ops::RawOperations::kFramePayloadBytes);
    m_frameEndLabel = new QLabel(QStringLiteral("24"), bar);
    m_frameEndLabel->setObjectName(QStringLiteral("Label2"));
    m_sendButton = new QPushButton(tr("Send"), bar);
    m_sendButton->setObjectName(QStringLiteral("Button2"));
    m_serviceButton = new QPushButton(tr("Сервис"), bar);
    m_serviceButton->setObjectName(QStringLiteral("ButtonService"));
    m_serviceButton->setToolTip(tr("Сервисные инструменты ключей в главном окне"));

    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 4, 4, 4);
    row->addWidget(m_clearButton);
    row->addWidget(m_saveButton);
    row->addWidget(m_sentBox);
    row->addWidget(m_receivedBox);
    row->addWidget(m_frameStartLabel);
    // Stretch 1: the command field takes the bar's spare width and the buttons keep their size.
    row->addWidget(m_commandEdit, 1);
    row->addWidget(m_frameEndLabel);
    row->addWidget(m_sendButton);
    row->addWidget(m_serviceButton);

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    // The trace view takes all spare height; the bar below keeps its fixed height.
    lay->addWidget(m_traceView, 1);
    lay->addWidget(bar);

    // Return in the command line sends; no button takes it as the default.
    for (QPushButton *b : {m_clearButton, m_saveButton, m_sendButton, m_serviceButton})
        b->setAutoDefault(false);
    // Return and the Send button share one slot, as do the two direction boxes.
    connect(m_clearButton, &QPushButton::clicked, this, &DebugConsole::clearTrace);
    connect(m_saveButton, &QPushButton::clicked, this, &DebugConsole::saveTrace);
    connect(m_sendButton, &QPushButton::clicked, this, &DebugConsole::sendCommand);
    connect(m_serviceButton, &QPushButton::clicked, this, &DebugConsole::openServicePage);
    connect(m_commandEdit, &QLineEdit::returnPressed, this, &DebugConsole::sendCommand);
    // Every edit updates the frame start label, which shows the length of the typed command.
    connect(m_commandEdit, &QLineEdit::textChanged, this, &DebugConsole::onCommandEdited);
    // A toggle pushes the new TX and RX state to the exchange at once, while the window shows.
    connect(m_sentBox, &QCheckBox::toggled, this, &DebugConsole::updateTraceSwitch);
    connect(m_receivedBox, &QCheckBox::toggled, this, &DebugConsole::updateTraceSwitch);
}

DebugConsole::~DebugConsole()
{
    // Turns exchange tracing off and drops the connection, so the exchange does not keep tracing
    // for a view that is gone.
    setTracing(false);
}

void DebugConsole::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Centred on the first show only; later shows keep wherever the operator moved it.
    if (!m_centred) {
        m_centred = true;
        if (const QScreen *s = screen()) {
            QRect g = frameGeometry();
            g.moveCenter(s->availableGeometry().center());
            move(g.topLeft());
        }
    }
    // Runs on every show, so a console reopened after closed traces again.
    setTracing(true);
}

void DebugConsole::hideEvent(QHideEvent *e)
{
    // A spontaneous hide comes from the window system, as when the main window is minimised. It
    // leaves tracing on, and no closed is sent.
    QDialog::hideEvent(e);
    // Minimised with the main window: still open.
    if (e->spontaneous())
        return;
    setTracing(false);
    // Flushed after tracing stops, so no line arrives after the flush.
    m_traceView->flush();
    // MainWindow resets its double-click counter on this, so the console can be opened again.
    emit closed();
}

void DebugConsole::setTracing(bool on)
{
    // Stored before the exchange check, so updateTraceSwitch sees the new state even when there is
    // no exchange.
    m_tracing = on;
    ComExchange *ex = m_ctx.exchange;
    if (!ex)
        return;
    // A connection is made only while none is held, so a second show without a hide adds no
    // duplicate trace lines.
    if (on && !m_traceConnection)
        m_traceConnection = connect(ex, &ComExchange::traced, m_traceView, &TraceView::addTrace);
    else if (!on && m_traceConnection)
        disconnect(m_traceConnection);
    updateTraceSwitch();
}

void DebugConsole::updateTraceSwitch()
{
    // Each direction is enabled only while tracing and its box is ticked. While hidden, both are
    // off whatever the boxes show; shown with only RX ticked, the call is (false, true).
    if (m_ctx.exchange)
        m_ctx.exchange->setTraceEnabled(m_tracing && m_sentBox->isChecked(), m_tracing && m_receivedBox->isChecked());
}

void DebugConsole::clearTrace()
{
    m_traceView->clearTrace();
}

void DebugConsole::saveTrace()
{
    // Without a prompt there is no way to ask for a file name, so nothing is saved.
    if (!m_ctx.prompt)
        return;
    const QString path = m_ctx.prompt->saveFileName(tr("Сохранить трассировку"),
                                                    tr("Текст (*.txt)"), QStringLiteral("txt"));
    // An empty path means the operator cancelled the file dialog.
    if (path.isEmpty())
        return;
    // The whole trace text is written as UTF-8. A set optional carries the error text, and the
    // message shows the path in native separators.
    const std::optional<QString> err = AtomicFileWriter::replaceFile(path, m_traceView->traceText().toUtf8());
    const QString shown = QDir::toNativeSeparators(path);
    if (err) {
        m_ctx.prompt->error(tr("Не удалось сохранить трассировку в файл \"%1\": %2").arg(shown, *err));
        return;
    }
    if (m_ctx.log)
        m_ctx.log->addLine(tr("Трассировка сохранена в файл \"%1\"").arg(shown),
                               SysColor::White);
}

void DebugConsole::onCommandEdited(const QString &text)
{
    // Only even lengths, that is whole bytes, update the label; a half-typed byte leaves it as it
    // was. With 4 digits (2 bytes) the length byte is 2 + 3 = 5.
    if (text.size() % 2 == 0)
        m_frameStartLabel->setText(QStringLiteral("0x23") + byteText(quint8(text.size() / 2 + 3)));
}

void DebugConsole::sendCommand()
{
    Prompt *prompt = m_ctx.prompt;
    // Needs a prompt, an exchange and a registry; without any of them the command is silently
    // dropped.
    if (!prompt || !m_ctx.exchange || !m_ctx.registry)
        return;
    // One operator operation at a time: a second exchange would take the
    // first one's answers.
    if ((m_ctx.busy && m_ctx.busy->busy()) || !m_sendButton->isEnabled())
        return;
    // Checked in order: the text itself, then a selected device, then the payload for the access
    // point. Each refusal is shown as information and sends nothing.
    const QString text = m_commandEdit->text().trimmed();
    if (const std::optional<ops::OpError> refusal = ops::RawOperations::checkCommand(text)) {
        prompt->information(refusal->message);
        return;
    }
    const std::optional<quint32> serial = selectedDeviceOrTell(m_ctx);
    if (!serial)
        return;
    // Access point 2 is used only when the callback is set and returns true; an unset callback
    // means the whole device.
    const AccessPoint ap = m_ap2Chosen && m_ap2Chosen() ? AccessPoint::Second : AccessPoint::Whole;
    const ops::OpResult<QString> command = ops::RawOperations::commandPayload(text, ap);
    if (!command) {
        prompt->information(command.error().message);
        return;
    }
    qCDebug(logShell).noquote() << "console command" << *command << "to" << serialText(*serial);
    // The answer itself is not shown here: the trace shows it as its RX line.
    std::optional<ops::OpError> failure;
    {
        // The busy guard and the disabled Send button both end with this block. The error is kept
        // in failure and shown only after both are released, so the error box does not appear
        // while the program still counts as busy.
        BusyGuard busy(m_ctx.busy);
        m_sendButton->setEnabled(false);
        // Waits up to kTimeoutMs for an answer. A successful answer is dropped here, since the RX
        // trace line shows it.
        const ops::OpResult<QString> r = ops::RawOperations(m_ctx.exchange).send(*serial, *command, kTimeoutMs);
        if (!r)
            failure = r.error();
        m_sendButton->setEnabled(true);
    }
    if (failure)
        prompt->error(ops::errorText(*failure));
}

void DebugConsole::openServicePage()
{
    // MainWindow connects this to showServicePage, which unhides and selects the service tab.
    emit serviceRequested();
}

} // namespace kesta
