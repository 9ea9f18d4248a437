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

// commandEdit: only hex digits get in, letters as capitals.
class HexDigitsValidator : public QValidator
{
public:
    using QValidator::QValidator;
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
    setWindowTitle(QStringLiteral("Debug"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(false);
    resize(kWidth, kHeight);

    traceView = new TraceView(this);

    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("Panel1"));
    bar->setFixedHeight(kBarHeight);
    Button1 = new QPushButton(QStringLiteral("Clear"), bar);
    Button1->setObjectName(QStringLiteral("Button1"));
    ButtonSave = new QPushButton(QStringLiteral("Save"), bar);
    ButtonSave->setObjectName(QStringLiteral("ButtonSave"));
    tx = new QCheckBox(QStringLiteral("TX"), bar);
    tx->setObjectName(QStringLiteral("tx"));
    tx->setChecked(true);
    rx = new QCheckBox(QStringLiteral("RX"), bar);
    rx->setObjectName(QStringLiteral("rx"));
    rx->setChecked(true);
    Label1 = new QLabel(QStringLiteral("0x2303"), bar);
    Label1->setObjectName(QStringLiteral("Label1"));
    commandEdit = new QLineEdit(bar);
    commandEdit->setObjectName(QStringLiteral("Edit1"));
    commandEdit->setValidator(new HexDigitsValidator(commandEdit));
    commandEdit->setMaxLength(2 * ops::RawOperations::kFramePayloadBytes);
    Label2 = new QLabel(QStringLiteral("24"), bar);
    Label2->setObjectName(QStringLiteral("Label2"));
    Button2 = new QPushButton(QStringLiteral("Send"), bar);
    Button2->setObjectName(QStringLiteral("Button2"));
    ButtonService = new QPushButton(QStringLiteral("Сервис"), bar);
    ButtonService->setObjectName(QStringLiteral("ButtonService"));
    ButtonService->setToolTip(QStringLiteral("Сервисные инструменты ключей в главном окне"));

    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 4, 4, 4);
    row->addWidget(Button1);
    row->addWidget(ButtonSave);
    row->addWidget(tx);
    row->addWidget(rx);
    row->addWidget(Label1);
    row->addWidget(commandEdit, 1);
    row->addWidget(Label2);
    row->addWidget(Button2);
    row->addWidget(ButtonService);

    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(traceView, 1);
    lay->addWidget(bar);

    // Return in the command line sends; no button takes it as the default.
    for (QPushButton *b : {Button1, ButtonSave, Button2, ButtonService})
        b->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, &DebugConsole::clearTrace);
    connect(ButtonSave, &QPushButton::clicked, this, &DebugConsole::saveTrace);
    connect(Button2, &QPushButton::clicked, this, &DebugConsole::sendCommand);
    connect(ButtonService, &QPushButton::clicked, this, &DebugConsole::openServicePage);
    connect(commandEdit, &QLineEdit::returnPressed, this, &DebugConsole::sendCommand);
    connect(commandEdit, &QLineEdit::textChanged, this, &DebugConsole::onCommandEdited);
    connect(tx, &QCheckBox::toggled, this, &DebugConsole::updateTraceSwitch);
    connect(rx, &QCheckBox::toggled, this, &DebugConsole::updateTraceSwitch);
}

DebugConsole::~DebugConsole()
{
    setTracing(false);
}

void DebugConsole::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!m_centred) {
        m_centred = true;
        if (const QScreen *s = screen()) {
            QRect g = frameGeometry();
            g.moveCenter(s->availableGeometry().center());
            move(g.topLeft());
        }
    }
    setTracing(true);
}

void DebugConsole::hideEvent(QHideEvent *e)
{
    QDialog::hideEvent(e);
    // Minimised with the main window: still open.
    if (e->spontaneous())
        return;
    setTracing(false);
    traceView->flush();
    emit closed();
}

void DebugConsole::setTracing(bool on)
{
    m_tracing = on;
    ComExchange *ex = m_ctx.exchange;
    if (!ex)
        return;
    if (on && !m_traceConnection)
        m_traceConnection = connect(ex, &ComExchange::traced, traceView, &TraceView::addTrace);
    else if (!on && m_traceConnection)
        disconnect(m_traceConnection);
    updateTraceSwitch();
}

void DebugConsole::updateTraceSwitch()
{
    if (m_ctx.exchange)
        m_ctx.exchange->setTraceEnabled(m_tracing && tx->isChecked(), m_tracing && rx->isChecked());
}

void DebugConsole::clearTrace()
{
    traceView->clearTrace();
}

void DebugConsole::saveTrace()
{
    if (!m_ctx.prompt)
        return;
    const QString path = m_ctx.prompt->saveFileName(QStringLiteral("Сохранить трассировку"),
                                                    QStringLiteral("Текст (*.txt)"), QStringLiteral("txt"));
    if (path.isEmpty())
        return;
    const std::optional<QString> err = AtomicFileWriter::replaceFile(path, traceView->traceText().toUtf8());
    const QString shown = QDir::toNativeSeparators(path);
    if (err) {
        m_ctx.prompt->error(QStringLiteral("Не удалось сохранить трассировку в файл \"") + shown
                            + QStringLiteral("\": ") + *err);
        return;
    }
    if (m_ctx.log)
        m_ctx.log->AddSysEvent(QStringLiteral("Трассировка сохранена в файл \"") + shown + QStringLiteral("\""),
                               SysColor::White);
}

void DebugConsole::onCommandEdited(const QString &text)
{
    if (text.size() % 2 == 0)
        Label1->setText(QStringLiteral("0x23") + byteText(quint8(text.size() / 2 + 3)));
}

void DebugConsole::sendCommand()
{
    Prompt *prompt = m_ctx.prompt;
    if (!prompt || !m_ctx.exchange || !m_ctx.registry)
        return;
    // One operator operation at a time: a second exchange would take the
    // first one's answers.
    if ((m_ctx.busy && m_ctx.busy->busy()) || !Button2->isEnabled())
        return;
    const QString text = commandEdit->text().trimmed();
    if (const std::optional<ops::OpError> refusal = ops::RawOperations::checkCommand(text)) {
        prompt->information(refusal->message);
        return;
    }
    const std::optional<quint32> serial = selectedDeviceOrTell(m_ctx);
    if (!serial)
        return;
    const AccessPoint ap = m_ap2 && m_ap2() ? AccessPoint::Second : AccessPoint::Whole;
    const ops::OpResult<QString> command = ops::RawOperations::commandPayload(text, ap);
    if (!command) {
        prompt->information(command.error().message);
        return;
    }
    qCDebug(logShell).noquote() << "console command" << *command << "to" << serialText(*serial);
    // The answer itself is not shown here: the trace shows it as its RX line.
    std::optional<ops::OpError> failure;
    {
        BusyGuard busy(m_ctx.busy);
        Button2->setEnabled(false);
        const ops::OpResult<QString> r = ops::RawOperations(m_ctx.exchange).send(*serial, *command, kTimeoutMs);
        if (!r)
            failure = r.error();
        Button2->setEnabled(true);
    }
    if (failure)
        prompt->error(ops::errorText(*failure));
}

void DebugConsole::openServicePage()
{
    emit serviceRequested();
}

} // namespace kesta
