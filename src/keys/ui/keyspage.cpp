/*
 * Hosts the keys page: a device selector with rename and signal buttons above a key table panel,
 * plus reading and writing a controller's key memory through KeyOperations. A transfer begins in
 * chooseTarget, which records the device, its name, access point and direction in m_inHand.
 * whileTransferring runs it under a BusyGuard with the progress bar reset at both ends, and
 * transferEnded clears m_inHand and settles any pending close request. Progress signals update the
 * bar, the read count or write estimate, and transferText. A close during a transfer becomes a
 * deferred question, acted on when the transfer ends.
 */
#include "keyspage.h"

#include "busyguard.h"
#include "deviceicons.h"
#include "devicerenamer.h"
#include "devicetreebox.h"
#include "devicetreemodel.h"
#include "keymerge.h"
#include "keytablepanel.h"
#include "keytablesource.h"
#include "prompt.h"
#include "selecteddevice.h"
#include "syslog.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPointer>
#include <QScopeGuard>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kesta {

namespace {

// The progress bar at 0 and without a text when a read or write begins and
// again when it ends, however it ends.
class ProgressReset
{
public:
    // Resets on construction and again on destruction, so the bar starts clean and ends clean on
    // every exit path.
    explicit ProgressReset(QProgressBar *bar)
        : m_bar(bar)
    {
        reset();
    }
    ~ProgressReset() { reset(); }
    ProgressReset(const ProgressReset &) = delete;
    ProgressReset &operator=(const ProgressReset &) = delete;

private:
    void reset()
    {
        m_bar->setValue(0);
        m_bar->setTextVisible(false);
        // Drops the transfer text set through setFormat, so the next transfer does not show the
        // old one.
        m_bar->resetFormat();
    }

    QProgressBar *m_bar;
};

// Runs a read or a write with the page area disabled, the busy cursor shown
// and the progress bar in use; all three come back however it ends.
template <class F>
auto whileTransferring(BusyState *busy, QProgressBar *bar, F &&op)
{
    // The progress reset is built first and destroyed last, so the busy state ends before the bar
    // is reset.
    const ProgressReset progress(bar);
    const BusyGuard guard(busy);
    return op();
}

QString quotedName(const QString &name, const QString &suffix)
{
    return QLatin1Char('"') + name + QLatin1Char('"') + suffix;
}

} // namespace

KeysPage::KeysPage(AppContext &ctx, QWidget *parent)
    : QWidget(parent)
    , m_ctx(ctx)
    , m_ops(ctx.exchange, ctx.registry, ctx.log)
{
    m_deviceBox = new DeviceTreeBox(ctx.tree, this);
    m_deviceBox->setObjectName(QStringLiteral("dvstree2"));
    m_renameButton = new QToolButton(this);
    m_renameButton->setObjectName(QStringLiteral("Button17"));
    m_renameButton->setToolTip(tr("Изменить имя устройства"));
    m_renameButton->setIcon(DeviceIcons::icon(QStringLiteral("rename")));
    m_renameButton->setAutoRaise(false);
    m_signalButton = new QToolButton(this);
    m_signalButton->setObjectName(QStringLiteral("Button22"));
    m_signalButton->setToolTip(tr("Светозвуковая сигнализация"));
    m_signalButton->setIcon(style()->standardIcon(QStyle::SP_MediaVolume));

    auto *bar = new QHBoxLayout;
    bar->addWidget(new QLabel(tr("Выбранное устройство:"), this));
    bar->addWidget(m_deviceBox, 1);
    bar->addWidget(m_renameButton);
    bar->addWidget(m_signalButton);
    m_keyTable = new KeyTablePanel(ctx, this);
    // The panel asks for the selected device type on demand. It gets 0 when there is no tree.
    m_keyTable->setDeviceTypeSource([&ctx] { return ctx.tree ? ctx.tree->selectedType() : quint16(0); });

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(bar);
    lay->addWidget(m_keyTable, 1);

    connect(m_renameButton, &QToolButton::clicked, this, &KeysPage::renameDevice);
    connect(m_signalButton, &QToolButton::clicked, this, &KeysPage::signalRequested);
    connect(m_keyTable, &KeyTablePanel::readRequested, this, &KeysPage::readKeys);
    connect(m_keyTable, &KeyTablePanel::writeRequested, this, &KeysPage::writeKeys);
    connect(&m_ops, &ops::KeyOperations::progress, this, &KeysPage::showProgress);
    // Dropped keys are reported in an information box, not an error box.
    connect(&m_ops, &ops::KeyOperations::keysDropped, this, [this](const QString &text) { showBox(false, text); });
    connect(&m_ops, &ops::KeyOperations::reportedError, this, &KeysPage::showFailure);
    if (ctx.tree)
        connect(ctx.tree, &DeviceTreeModel::selectionMovedByItself, this, &KeysPage::onSelectionMoved);
}

void KeysPage::renameDevice()
{
    DeviceRenamer::rename(m_ctx);
}

// ---- Reading and writing the key memory

QString KeysPage::Target::text() const
{
    return keys::deviceText(name, serial) + suffix;
}

bool KeysPage::chooseTarget(bool write)
{
    // One read or write at a time (the page is disabled meanwhile anyway).
    if (m_inHand || transferring())
        return false;
    const DeviceEntry *e = m_ctx.tree ? m_ctx.tree->selectedEntry() : nullptr;
    // An entry without data (a hub) names no device the registry knows.
    const std::optional<quint32> serial = e ? std::optional<quint32>(e->data.value_or(e->serial)) : std::nullopt;
    if (const std::optional<ops::OpError> refusal = m_ops.checkDevice(serial)) {
        showFailure(*refusal);
        return false;
    }
    // From here on the operation belongs to this controller, whatever the
    // device list does while the access point is asked (the entry itself
    // may be rebuilt meanwhile).
    m_inHand = Target{*serial, e->text, AccessPoint::Whole, QString(), write};
    // This may ask the operator. Meanwhile m_inHand already holds the target.
    const std::optional<AccessPoint> ap = keyAccessPointOrAsk(m_ctx, *serial);
    if (!ap) {
        // A cancelled choice releases the target so the next attempt is accepted.
        m_inHand.reset();
        return false;
    }
    m_inHand->ap = *ap;
    m_inHand->suffix = accessPointSuffix(*ap);
    return true;
}

void KeysPage::readKeys()
{
    if (!chooseTarget(false))
        return;
    // Clears m_inHand on every return, Cancel included. transferEnded clears it earlier on the
    // transfer path.
    const auto done = qScopeGuard([this] { m_inHand.reset(); });
    // A copy, because transferEnded resets m_inHand while t is still used for the failure box.
    const Target t = *m_inHand;
    keys::KeyReadMode mode = keys::KeyReadMode::Clearing;
    // The question is asked only when the table has rows. Cancel stops, Yes clears, and No merges
    // the read keys with the current rows.
    if (m_keyTable->model()->total() > 0 && m_ctx.prompt) {
        const QString text = tr("Будут считаны все ключи из контроллера %1.\r\n\r\nОчистить текущую таблицу ключей "
                                "перед считыванием?\r\n\r\nЕсли требуется объединить считываемые ключи и текущую "
                                "таблицу ключей, нажмите \"Нет\".")
                                 .arg(quotedName(t.name, t.suffix));
        switch (m_ctx.prompt->question(Prompt::Icon::Question, tr("Считать ключи из контроллера"), text, true)) {
        case Prompt::Answer::Cancel: return;
        case Prompt::Answer::Yes: break;
        case Prompt::Answer::No: mode = keys::KeyReadMode::Merging; break;
        }
    }
    m_keyTable->resetFilter();
    // The table is emptied before the read, so with Clearing the rows are gone even when the read
    // fails.
    if (mode == keys::KeyReadMode::Clearing) {
        m_keyTable->emptyTable();
        m_keyTable->forgetSort();
        m_keyTable->refreshCount();
    }

    // Reset so progressText counts from 0 for this read.
    m_readCount = 0;
    const auto r = whileTransferring(m_ctx.busy, m_keyTable->progressBar(), [&] {
        auto read = m_ops.read(t.serial, t.ap, t.name);
        if (read.ok()) {
            const keys::KeyMergeResult merged = keys::mergeReadKeys(
                read.value(), mode == keys::KeyReadMode::Merging ? m_keyTable->keys() : std::vector<keys::KeyEntry>{},
                mode);
            // Merged into the rows that were there, the table is the
            // controller's keys and more.
            keys::KeyTableSource source = keys::KeyTableSource::controller(t.serial, t.ap, t.name);
            if (mode == keys::KeyReadMode::Merging)
                source.markChanged();
            // When the merge leaves the table as it was, only the count is refreshed.
            if (merged.tableReplaced) {
                m_keyTable->setRows(merged.rows, source);
                m_keyTable->forgetSort();
            }
            m_keyTable->refreshCount();
            for (const QString &line : merged.logLines(t.name, t.suffix))
                logLine(line);
        }
        return read;
    });
    // The pending close is settled before the failure box opens.
    transferEnded(r.ok());
    if (!r.ok())
        showFailure(r.error());
}

void KeysPage::writeKeys()
{
    if (!chooseTarget(true))
        return;
    const auto done = qScopeGuard([this] { m_inHand.reset(); });
    const Target t = *m_inHand;
    m_keyTable->resetFilter();
    // Without a prompt the destructive question cannot be asked, and nothing is written.
    if (!m_ctx.prompt)
        return;
    const QString text = tr("Вы действительно хотите записать все ключи из таблицы в контроллер %1?\r\n\r\n"
                            "ВНИМАНИЕ: перед записью ключей вся память контроллера будет очищена!\r\nВо время записи "
                            "ключей могут наблюдаться трудности с проходами через данный контроллер.")
                             .arg(quotedName(t.name, t.suffix));
    if (m_ctx.prompt->destructiveQuestion(tr("Записать ключи в контроллер"), text) != Prompt::Answer::Yes)
        return;
    if (!confirmOtherKeyMemory(t))
        return;

    const auto r = whileTransferring(m_ctx.busy, m_keyTable->progressBar(),
                                     [&] { return m_ops.write(t.serial, t.ap, m_keyTable->keys(), t.name); });
    // A write counts as successful only when it also reports itself complete. An incomplete write
    // therefore keeps the program open under an accepted close offer.
    transferEnded(r.ok() && r->complete());
    if (!r.ok())
        showFailure(r.error());
}

bool KeysPage::confirmOtherKeyMemory(const Target &t)
{
    const keys::KeyTableSource &source = m_keyTable->source();
    // A table that holds no other controller's key memory needs no second question.
    if (!source.isOtherKeyMemory(t.serial, t.ap))
        return true;
    const QString from = source.controllerText();
    const QString to = t.text();
    const QString text
        = (source.changed() ? tr("Таблица ключей считана из контроллера %1 и изменена, а записана будет в "
                                 "контроллер %2.")
                            : tr("Таблица ключей считана из контроллера %1, а записана будет в контроллер %2."))
              .arg(from, to)
          + QStringLiteral("\r\n\r\n")
          + tr("Заменить все ключи контроллера %1 ключами из таблицы контроллера %2?").arg(to, from);
    // Only Yes lets the write go on.
    return m_ctx.prompt->destructiveQuestion(tr("Ключи другого контроллера"), text) == Prompt::Answer::Yes;
}

void KeysPage::transferEnded(bool ok)
{
    // What the log says from here on (also while a failure's box is open)
    // is no longer about a transfer in hand.
    m_inHand.reset();
    m_lastEndedOk = ok;
    emit transferText(QString());
    // Nothing more to do unless the operator accepted the offer to close when done.
    if (m_closeOffer != CloseOffer::Accepted)
        return;
    // Cleared so a later transfer does not inherit the accepted offer.
    m_closeOffer = CloseOffer::None;
    if (ok)
        emit closeWhenDone();
    else
        logLine(tr("Программа не закрыта: операция с ключами закончилась ошибкой."), true);
}

// ---- Closing the window meanwhile

bool KeysPage::offerToCloseWhenDone()
{
    // Returns false when no transfer is running. Otherwise it returns true, whether or not a
    // question is asked now.
    if (!m_inHand || !transferring())
        return false;
    // One question at a time; once the operator has said yes, nothing more to ask.
    if (m_closeOffer != CloseOffer::None || !m_ctx.prompt)
        return true;
    // Asked keeps further calls from asking again until onCloseOfferAnswered resets it.
    m_closeOffer = CloseOffer::Asked;
    const QString progress = progressText();
    const QString text
        = m_inHand->write
              ? tr("Идёт запись ключей в контроллер %1: %2.\r\nПрерванная запись оставила бы в контроллере только "
                   "часть ключей, поэтому программа не закрывается.\r\n\r\nЗакрыть программу, когда запись "
                   "закончится?")
                    .arg(m_inHand->text(), progress)
              : tr("Идёт чтение ключей из контроллера %1: %2.\r\nПока оно идёт, программа не закрывается.\r\n\r\n"
                   "Закрыть программу, когда чтение закончится?")
                    .arg(m_inHand->text(), progress);
    // The answer is dropped if the page is destroyed before it arrives.
    const QPointer<KeysPage> self(this);
    m_ctx.prompt->questionLater(Prompt::Icon::Question, tr("Закрыть программу"), text, Prompt::Answer::Yes,
                                [self](Prompt::Answer answer) {
                                    if (self)
                                        self->onCloseOfferAnswered(answer);
                                });
    return true;
}

void KeysPage::onCloseOfferAnswered(Prompt::Answer answer)
{
    // Back to None first, so only a Yes during a transfer leaves the state at Accepted.
    m_closeOffer = CloseOffer::None;
    if (answer != Prompt::Answer::Yes)
        return;
    // Still running: transferEnded will close the program or log the refusal once the transfer
    // ends.
    if (transferring()) {
        m_closeOffer = CloseOffer::Accepted;
        logLine(tr("Программа закроется, когда операция с ключами закончится."));
        return;
    }
    // The transfer ended while the question was open.
    if (m_lastEndedOk)
        emit closeWhenDone();
    else
        logLine(tr("Программа не закрыта: операция с ключами закончилась ошибкой."), true);
}

// ---- The device list

void KeysPage::onSelectionMoved(quint32 before, std::optional<quint32> after)
{
    // m_ctx.tree is not checked here because this slot is connected only when a tree exists.
    const auto textOf = [this](quint32 serial) {
        return keys::deviceText(m_ctx.tree->nameFor(serial), serial);
    };
    QString text = after ? tr("Выбранное устройство %1 пропало из списка устройств, выбрано %2.")
                               .arg(textOf(before), textOf(*after))
                         : tr("Выбранное устройство %1 пропало из списка устройств, устройство не выбрано.")
                               .arg(textOf(before));
    const keys::KeyTableSource &source = m_keyTable->source();
    // A transfer in hand goes on with the former controller, and the log says so. When idle, the
    // note about the table's source is added whenever the table came from a controller other than
    // the new selection, including when nothing is selected now.
    if (m_inHand)
        text += QLatin1Char(' ')
                + (m_inHand->write ? tr("Запись ключей идёт в прежний контроллер %1.")
                                   : tr("Чтение ключей идёт из прежнего контроллера %1."))
                      .arg(m_inHand->text());
    else if (source.kind() == keys::KeyTableSource::Kind::Controller && source.serial() != after)
        text += QLatin1Char(' ') + tr("Ключи в таблице — из контроллера %1.").arg(source.controllerText());
    logLine(text, true);
}

// ---- Boxes, progress and log

void KeysPage::showFailure(const ops::OpError &e)
{
    // A key table that does not fit, or a transfer already running, is an
    // error as much as a failed command.
    const bool askedFirst = e.failure == ops::Failure::Refused && e.refusal != ops::Refusal::KeyTable
                            && e.refusal != ops::Refusal::Busy;
    // Refusals other than KeyTable and Busy get an information box. Every other failure gets an
    // error box.
    showBox(!askedFirst, ops::errorText(e));
}

void KeysPage::showBox(bool error, const QString &text)
{
    if (!m_ctx.prompt)
        return;
    // A box in the middle of a write is answered with the ordinary pointer.
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    if (error)
        m_ctx.prompt->error(text);
    else
        m_ctx.prompt->information(text);
    // Paired with the override above, so the cursor stack is left as it was.
    QGuiApplication::restoreOverrideCursor();
}

void KeysPage::showProgress(int position, int maximum)
{
    QProgressBar *bar = m_keyTable->progressBar();
    // A range of 0..0 would make the bar a busy indicator.
    const int top = std::max(1, maximum);
    // The range is changed only when the top differs, so repeated reports do not reset it.
    if (bar->maximum() != top)
        bar->setRange(0, top);
    // Clamped into 0..top. A report of 12 with maximum 0 gives top 1 and value 1.
    bar->setValue(std::clamp(position, 0, top));
    if (!m_inHand)
        return;
    if (m_inHand->write) {
        // Position 0 of a write starts the estimate with the total, and later positions update it.
        if (position == 0)
            m_estimate.start(maximum);
        else
            m_estimate.update(position);
    } else if (position < maximum) {
        // A read ends by filling the bar: its last report is no count.
        m_readCount = position;
    }
    const QString text = progressText();
    // The bar's format takes %p, %v and %m; the text has no "%".
    bar->setFormat(text);
    bar->setTextVisible(true);
    emit transferText(text);
}

QString KeysPage::progressText() const
{
    // While a write is in hand the text is the estimate. Otherwise it is the read count, also when
    // no transfer is running.
    if (m_inHand && m_inHand->write)
        return m_estimate.text();
    return tr("считано ключей: %1").arg(m_readCount);
}

void KeysPage::logLine(const QString &text, bool warning)
{
    // Without a log the line is dropped.
    if (m_ctx.log)
        m_ctx.log->addLine(text, warning ? SysColor::Warning : SysColor::White);
}

} // namespace kesta
