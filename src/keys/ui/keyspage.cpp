#include "keyspage.h"

#include "busyguard.h"
#include "deviceicons.h"
#include "devicerenamer.h"
#include "devicetreebox.h"
#include "devicetreemodel.h"
#include "keymerge.h"
#include "keytablepanel.h"
#include "prompt.h"
#include "selecteddevice.h"
#include "syslog.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kesta {

namespace {

// The progress bar at 0 when a read or write begins and again when it ends,
// however it ends.
class ProgressReset
{
public:
    explicit ProgressReset(QProgressBar *bar)
        : m_bar(bar)
    {
        m_bar->setValue(0);
    }
    ~ProgressReset() { m_bar->setValue(0); }
    ProgressReset(const ProgressReset &) = delete;
    ProgressReset &operator=(const ProgressReset &) = delete;

private:
    QProgressBar *m_bar;
};

// Runs a read or a write with the page area disabled, the busy cursor shown
// and the progress bar in use; all three come back however it ends.
template <class F>
auto whileTransferring(BusyState *busy, QProgressBar *bar, F &&op)
{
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
    m_keyTable->setDeviceTypeSource([&ctx] { return ctx.tree ? ctx.tree->selectedType() : quint16(0); });

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(bar);
    lay->addWidget(m_keyTable, 1);

    connect(m_renameButton, &QToolButton::clicked, this, &KeysPage::renameDevice);
    connect(m_signalButton, &QToolButton::clicked, this, &KeysPage::signalRequested);
    connect(m_keyTable, &KeyTablePanel::readRequested, this, &KeysPage::readKeys);
    connect(m_keyTable, &KeyTablePanel::writeRequested, this, &KeysPage::writeKeys);
    connect(&m_ops, &ops::KeyOperations::progress, this, &KeysPage::showProgress);
    connect(&m_ops, &ops::KeyOperations::keysDropped, this, [this](const QString &text) { showBox(false, text); });
    connect(&m_ops, &ops::KeyOperations::reportedError, this, &KeysPage::showFailure);
}

void KeysPage::renameDevice()
{
    DeviceRenamer::rename(m_ctx);
}

// ---- Reading and writing the key memory

std::optional<KeysPage::Target> KeysPage::chooseTarget()
{
    // One read or write at a time (the page is disabled meanwhile anyway).
    if (transferring())
        return std::nullopt;
    const DeviceEntry *e = m_ctx.tree ? m_ctx.tree->selectedEntry() : nullptr;
    // An entry without data (a hub) names no device the registry knows.
    const std::optional<quint32> serial = e ? std::optional<quint32>(e->data.value_or(e->serial)) : std::nullopt;
    if (const std::optional<ops::OpError> refusal = m_ops.checkDevice(serial)) {
        showFailure(*refusal);
        return std::nullopt;
    }
    const std::optional<AccessPoint> ap = keyAccessPointOrAsk(m_ctx, *serial);
    if (!ap)
        return std::nullopt;
    return Target{*serial, e->text, *ap, accessPointSuffix(*ap)};
}

void KeysPage::readKeys()
{
    const std::optional<Target> t = chooseTarget();
    if (!t)
        return;
    keys::KeyReadMode mode = keys::KeyReadMode::Clearing;
    if (m_keyTable->model()->total() > 0 && m_ctx.prompt) {
        const QString text = tr("Будут считаны все ключи из контроллера %1.\r\n\r\nОчистить текущую таблицу ключей "
                                "перед считыванием?\r\n\r\nЕсли требуется объединить считываемые ключи и текущую "
                                "таблицу ключей, нажмите \"Нет\".")
                                 .arg(quotedName(t->name, t->suffix));
        switch (m_ctx.prompt->question(Prompt::Icon::Question, tr("Считать ключи из контроллера"), text, true)) {
        case Prompt::Answer::Cancel: return;
        case Prompt::Answer::Yes: break;
        case Prompt::Answer::No: mode = keys::KeyReadMode::Merging; break;
        }
    }
    m_keyTable->resetFilter();
    if (mode == keys::KeyReadMode::Clearing) {
        m_keyTable->emptyTable();
        m_keyTable->forgetSort();
        m_keyTable->refreshCount();
    }

    const auto r = whileTransferring(m_ctx.busy, m_keyTable->progressBar(), [&] {
        auto read = m_ops.read(t->serial, t->ap, t->name);
        if (read.ok()) {
            const keys::KeyMergeResult merged = keys::mergeReadKeys(
                read.value(), mode == keys::KeyReadMode::Merging ? m_keyTable->keys() : std::vector<keys::KeyEntry>{},
                mode);
            if (merged.tableReplaced) {
                m_keyTable->setRows(merged.rows);
                m_keyTable->forgetSort();
            }
            m_keyTable->refreshCount();
            for (const QString &line : merged.logLines(t->name, t->suffix))
                logWhite(line);
        }
        return read;
    });
    if (!r.ok())
        showFailure(r.error());
}

void KeysPage::writeKeys()
{
    const std::optional<Target> t = chooseTarget();
    if (!t)
        return;
    m_keyTable->resetFilter();
    if (!m_ctx.prompt)
        return;
    const QString text = tr("Вы действительно хотите записать все ключи из таблицы в контроллер %1?\r\n\r\n"
                            "ВНИМАНИЕ: перед записью ключей вся память контроллера будет очищена!\r\nВо время записи "
                            "ключей могут наблюдаться трудности с проходами через данный контроллер.")
                             .arg(quotedName(t->name, t->suffix));
    if (m_ctx.prompt->question(Prompt::Icon::Question, tr("Записать ключи в контроллер"), text) != Prompt::Answer::Yes)
        return;

    const auto r = whileTransferring(m_ctx.busy, m_keyTable->progressBar(),
                                     [&] { return m_ops.write(t->serial, t->ap, m_keyTable->keys(), t->name); });
    if (!r.ok())
        showFailure(r.error());
}

void KeysPage::showFailure(const ops::OpError &e)
{
    // A key table that does not fit, or a transfer already running, is an
    // error as much as a failed command.
    const bool askedFirst = e.failure == ops::Failure::Refused && e.refusal != ops::Refusal::KeyTable
                            && e.refusal != ops::Refusal::Busy;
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
    QGuiApplication::restoreOverrideCursor();
}

void KeysPage::showProgress(int position, int maximum)
{
    QProgressBar *bar = m_keyTable->progressBar();
    // A range of 0..0 would make the bar a busy indicator.
    const int top = std::max(1, maximum);
    if (bar->maximum() != top)
        bar->setRange(0, top);
    bar->setValue(std::clamp(position, 0, top));
}

void KeysPage::logWhite(const QString &text)
{
    if (m_ctx.log)
        m_ctx.log->addLine(text, SysColor::White);
}

} // namespace kesta
