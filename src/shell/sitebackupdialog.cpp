/*
 * Provides a dialog that saves a whole site to a backup folder, opens a saved backup, and restores
 * it to, or compares it with, the devices on the site. Restore and compare use the backup in hand
 * (m_backup) or ask for a folder, then take the devices ticked in m_devices. Every operation runs
 * through runOperation, which resets the progress bars and the results model, routes the
 * operation's signals into them, holds the shared busy state and disables the controls until run()
 * returns. Stop and close only ask the running operation to stop after its current device. The
 * results fill m_results; the table's current row drives the details pane, and a comparison's
 * outcomes go back to the device list so that the differing devices can be ticked.
 */
#include "sitebackupdialog.h"

#include "appsettings.h"
#include "backupdevicesmodel.h"
#include "busyguard.h"
#include "configprotocol.h"
#include "deviceregistry.h"
#include "discovery.h"
#include "elidedlabel.h"
#include "portenumerator.h"
#include "hexcodec.h"
#include "kestaversion.h"
#include "prompt.h"
#include "sitebackup.h"
#include "sitediff.h"
#include "sitefile.h"
#include "siteresultsmodel.h"
#include "visibletext.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QClipboard>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

#include <memory>
#include <set>

namespace kesta {

namespace {

// Used as the dialog caption and in every message box. The class context lets it share
// translations with this class's tr() strings.
QString title()
{
    return QCoreApplication::translate("kesta::SiteBackupDialog", "Резервная копия объекта");
}

// Least gap between two updates of the key bar, which means at most about ten repaints a second.
constexpr qint64 kProgressIntervalMs = 100;

// Gives the serial alone, or the serial followed by the name in guillemets; the name passes
// through visibleText.
QString deviceText(quint32 serial, const QString &name)
{
    return name.isEmpty() ? serialText(serial)
                          : serialText(serial) + QStringLiteral(" «") + visibleText(name) + QStringLiteral("»");
}

} // namespace

SiteBackupDialog::SiteBackupDialog(AppContext &ctx, QWidget *parent)
    : QDialog(parent)
    , m_ctx(ctx)
    , m_results(new SiteResultsModel(this))
    , m_devices(new BackupDevicesModel(this))
{
    setObjectName(QStringLiteral("SiteBackupDialog"));
    setWindowTitle(title());

    m_saveButton = new QPushButton(tr("Сохранить…"), this);
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
    m_saveButton->setToolTip(tr("Считать все устройства объекта в новую папку"));
    m_openButton = new QPushButton(tr("Открыть копию…"), this);
    m_openButton->setObjectName(QStringLiteral("openButton"));
    m_openButton->setToolTip(tr("Выбрать сохранённую копию и показать её устройства"));
    m_restoreButton = new QPushButton(tr("Восстановить…"), this);
    m_restoreButton->setObjectName(QStringLiteral("restoreButton"));
    m_restoreButton->setToolTip(tr("Записать отмеченным устройствам объекта сохранённую копию"));
    m_compareButton = new QPushButton(tr("Сравнить…"), this);
    m_compareButton->setObjectName(QStringLiteral("compareButton"));
    m_compareButton->setToolTip(tr("Показать, чем отмеченные устройства объекта отличаются от сохранённой копии"));
    m_keysBox = new QCheckBox(tr("Вместе с ключами"), this);
    m_keysBox->setObjectName(QStringLiteral("keysBox"));
    // Ticked by default; save, restore and compare each read it when they start.
    m_keysBox->setChecked(true);
    // No button takes Enter: none of them is the one obvious action, and
    // a restore must not start by a key pressed in passing.
    for (QPushButton *b : {m_saveButton, m_openButton, m_restoreButton, m_compareButton})
        b->setAutoDefault(false);

    // A table of whole rows, read only, one line a row.
    const auto table = [this](const QString &name, QAbstractItemModel *model) {
        auto *view = new QTableView(this);
        view->setObjectName(name);
        view->setModel(model);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->verticalHeader()->hide();
        // Rows as high as in the program's other tables.
        view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
        view->horizontalHeader()->setStretchLastSection(true);
        view->setWordWrap(false);
        return view;
    };
    // A long folder name is shortened in the middle rather than widening
    // the device list at the cost of the results.
    m_backupLabel = new ElidedLabel(this);
    m_backupLabel->setObjectName(QStringLiteral("backupLabel"));
    m_backupLabel->setFullText(tr("Копия не выбрана"));
    m_deviceList = table(QStringLiteral("backupDevices"), m_devices);
    m_allButton = new QPushButton(tr("Все"), this);
    m_allButton->setObjectName(QStringLiteral("allDevicesButton"));
    m_allButton->setToolTip(tr("Отметить все устройства копии"));
    m_differingButton = new QPushButton(tr("Только отличающиеся"), this);
    m_differingButton->setObjectName(QStringLiteral("differingDevicesButton"));
    m_differingButton->setToolTip(tr("Отметить только устройства, которые сравнение нашло отличающимися или отсутствующими"));
    for (QPushButton *b : {m_allButton, m_differingButton})
        b->setAutoDefault(false);

    m_statusLabel = new QLabel(this);
    m_statusLabel->setObjectName(QStringLiteral("statusLabel"));
    m_devicesBar = new QProgressBar(this);
    m_devicesBar->setObjectName(QStringLiteral("devicesBar"));
    // The placeholders %v and %m are the bar's value and maximum, for example "2 из 5".
    m_devicesBar->setFormat(tr("Устройства: %v из %m"));
    m_devicesBar->setValue(0);
    m_keysBar = new QProgressBar(this);
    m_keysBar->setObjectName(QStringLiteral("keysBar"));
    m_keysBar->setFormat(tr("Ключи: %v"));
    m_keysBar->setValue(0);

    m_table = table(QStringLiteral("resultsTable"), m_results);
    m_details = new QPlainTextEdit(this);
    m_details->setObjectName(QStringLiteral("detailsPane"));
    m_details->setReadOnly(true);
    m_details->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_details->setPlaceholderText(tr("Подробности выбранного устройства"));

    m_stopButton = new QPushButton(tr("Остановить"), this);
    m_stopButton->setObjectName(QStringLiteral("stopButton"));
    m_stopButton->setToolTip(tr("Закончить текущее устройство и остановиться"));
    m_copyButton = new QPushButton(tr("Копировать"), this);
    m_copyButton->setObjectName(QStringLiteral("copyButton"));
    m_copyButton->setToolTip(tr("Скопировать выделенные строки (или всю таблицу) в буфер обмена"));
    m_closeButton = new QPushButton(tr("Закрыть"), this);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    for (QPushButton *b : {m_stopButton, m_copyButton, m_closeButton})
        b->setAutoDefault(false);

    auto *actions = new QHBoxLayout;
    actions->addWidget(m_saveButton);
    actions->addWidget(m_openButton);
    actions->addWidget(m_restoreButton);
    actions->addWidget(m_compareButton);
    actions->addStretch(1);
    actions->addWidget(m_keysBox);

    // Left: the backup's devices to tick; right: the results over the details.
    auto *devicesArea = new QWidget(this);
    auto *devicesLayout = new QVBoxLayout(devicesArea);
    devicesLayout->setContentsMargins(0, 0, 0, 0);
    devicesLayout->addWidget(m_backupLabel);
    devicesLayout->addWidget(m_deviceList, 1);
    auto *ticks = new QHBoxLayout;
    ticks->addWidget(m_allButton);
    ticks->addWidget(m_differingButton);
    ticks->addStretch(1);
    devicesLayout->addLayout(ticks);
    auto *resultsSplit = new QSplitter(Qt::Vertical, this);
    resultsSplit->addWidget(m_table);
    resultsSplit->addWidget(m_details);
    resultsSplit->setStretchFactor(0, 3);
    resultsSplit->setStretchFactor(1, 2);
    auto *split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName(QStringLiteral("backupSplit"));
    split->addWidget(devicesArea);
    split->addWidget(resultsSplit);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 2);
    // The initial widths add up to the default width of 1160 set below.
    split->setSizes({470, 690});
    // Neither pane can be dragged down to nothing.
    split->setChildrenCollapsible(false);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_stopButton);
    bottom->addStretch(1);
    bottom->addWidget(m_copyButton);
    bottom->addWidget(m_closeButton);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(actions);
    lay->addWidget(split, 1);
    lay->addWidget(m_statusLabel);
    lay->addWidget(m_devicesBar);
    lay->addWidget(m_keysBar);
    lay->addLayout(bottom);

    connect(m_saveButton, &QPushButton::clicked, this, &SiteBackupDialog::saveBackup);
    connect(m_openButton, &QPushButton::clicked, this, &SiteBackupDialog::openBackup);
    connect(m_restoreButton, &QPushButton::clicked, this, &SiteBackupDialog::restoreBackup);
    connect(m_compareButton, &QPushButton::clicked, this, &SiteBackupDialog::compareWithBackup);
    connect(m_allButton, &QPushButton::clicked, this, &SiteBackupDialog::checkAllDevices);
    connect(m_differingButton, &QPushButton::clicked, this, &SiteBackupDialog::checkDifferingDevices);
    connect(m_stopButton, &QPushButton::clicked, this, &SiteBackupDialog::stop);
    connect(m_copyButton, &QPushButton::clicked, this, &SiteBackupDialog::copyResults);
    connect(m_closeButton, &QPushButton::clicked, this, &SiteBackupDialog::reject);
    // The details follow the current row, whether the user moves it or showFirstNotableResult sets
    // it.
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &SiteBackupDialog::showDetails);
    // A reset of the results model also refreshes the pane, so details of rows that are gone do
    // not remain.
    connect(m_results, &QAbstractItemModel::modelReset, this, &SiteBackupDialog::showDetails);

    // Sets the idle state of the controls: Stop off, and "only differing" off until a comparison
    // has run.
    setRunning(false);
    // The device list with its compare column beside the results with
    // their result column, on any screen that has the room.
    QSize size(1160, 600);
    // screen() may be null before the dialog is placed; the fixed size is then kept.
    if (const QScreen *shown = screen())
        size = size.boundedTo(shown->availableSize());
    resize(size);
}

SiteBackupDialog::~SiteBackupDialog() = default;

// Bundles the shared context for the site operations. Without settings it falls back to a fixed
// names file and the default passphrase.
ops::SiteLink SiteBackupDialog::siteLink() const
{
    ops::SiteLink link;
    link.exchange = m_ctx.exchange;
    link.devices = m_ctx.registry;
    link.log = m_ctx.log;
    link.namesPath = m_ctx.settings ? m_ctx.settings->namesPath() : QStringLiteral("dvsnames.db");
    link.namesPassphrase = m_ctx.settings ? m_ctx.settings->passphrase() : AppSettings::kDefaultPassphrase;
    link.timeoutMs = configproto::kTimeoutMs;
    return link;
}

void SiteBackupDialog::setRunning(bool running)
{
    // The results table and Copy stay enabled during a run, so finished rows can be read and
    // copied.
    m_running = running;
    for (QWidget *w : std::initializer_list<QWidget *>{m_saveButton, m_openButton, m_restoreButton, m_compareButton,
                                                       m_keysBox, m_deviceList, m_allButton})
        w->setEnabled(!running);
    // "Only differing" needs a comparison result for the current backup as well as an idle dialog.
    m_differingButton->setEnabled(!running && m_devices->compared());
    m_closeButton->setEnabled(!running);
    m_stopButton->setEnabled(running);
}

void SiteBackupDialog::runOperation(ops::SiteOperation &operation, const std::function<void()> &run)
{
    // Each run starts from an empty table. The bars are set to 0 of 1 because a 0..0 range would
    // make QProgressBar show a busy indicator.
    m_results->clear();
    m_devicesBar->setRange(0, 1);
    m_devicesBar->setValue(0);
    m_keysBar->setRange(0, 1);
    m_keysBar->setValue(0);
    // index counts from zero, so the first of three devices reads "1 of 3" with the bar at 0. The
    // key bar starts again for each device. Once a stop is requested the label is left alone, so
    // the stopping notice stays visible.
    connect(&operation, &ops::SiteOperation::deviceStarted, this, [this](quint32 serial, int index, int count) {
        m_devicesBar->setRange(0, count);
        m_devicesBar->setValue(index);
        m_keysBar->setRange(0, 1);
        m_keysBar->setValue(0);
        if (!operationStopping())
            m_statusLabel->setText(tr("Устройство %1 из %2: %3").arg(index + 1).arg(count).arg(serialText(serial)));
    });
    connect(&operation, &ops::SiteOperation::deviceFinished, this,
            [this](const ops::SiteDeviceResult &result, int index, int count) {
                // The bar moves to index + 1 after each device, so finishing the third of three
                // shows 3/3.
                m_results->append(result);
                m_devicesBar->setRange(0, count);
                m_devicesBar->setValue(index + 1);
            });
    // A key read reports every block: the bar follows a few times a second,
    // a repaint for each would cost more than the read.
    auto shown = std::make_shared<QElapsedTimer>();
    connect(&operation, &ops::SiteOperation::keyProgress, this, [this, shown](int position, int maximum) {
        // The first call (timer not yet started) always shows. Later calls within 100 ms are
        // skipped unless the read has reached its maximum, so the final value always appears.
        if (shown->isValid() && shown->elapsed() < kProgressIntervalMs && position < maximum)
            return;
        shown->start();
        // A maximum of 0 becomes a range of 0..1 and the value is clamped into it: position 5 with
        // maximum 0 shows 1 of 1.
        m_keysBar->setRange(0, std::max(maximum, 1));
        m_keysBar->setValue(std::min(position, std::max(maximum, 1)));
    });
    // Lets stop() and operationStopping reach the operation, which lives in the caller's frame; it
    // is cleared as soon as run() returns.
    m_current = &operation;
    setRunning(true);
    {
        // The busy state is held only while run() executes; the guard ends at the closing brace,
        // before the controls are enabled again.
        BusyGuard busy(m_ctx.busy);
        run();
    }
    m_current = nullptr;
    setRunning(false);
    m_table->resizeColumnsToContents();
    // Sizes the columns to the results, then puts the first row that did not go well in hand for
    // the details pane.
    showFirstNotableResult();
}

bool SiteBackupDialog::operationStopping() const
{
    return m_current && m_current->stopRequested();
}

void SiteBackupDialog::saveBackup()
{
    // Also reached when no prompt object is available: without one, nothing can be asked or
    // reported.
    if (m_running || !m_ctx.prompt)
        return;
    const QString dir = m_ctx.prompt->saveFileName(tr("Новая папка резервной копии"), QString(), QString());
    if (dir.isEmpty())
        return;
    // The target folder is refused before any device is read.
    if (const std::optional<ops::OpError> refusal = ops::SiteBackup::checkTarget(dir)) {
        m_ctx.prompt->error(refusal->message, title());
        return;
    }
    ops::SiteBackup backup(siteLink());
    ops::SiteBackup::Options options;
    options.keys = m_keysBox->isChecked();
    options.program = QStringLiteral("kestacan ") + QString::fromLatin1(kVersion);
    // The adapter ports are recorded only when discovery has an enumerator.
    if (m_ctx.discovery && m_ctx.discovery->enumerator())
        options.adapterPorts = m_ctx.discovery->enumerator()->adapterPorts();
    // Held in an optional because it is assigned inside the lambda; runOperation always calls that
    // lambda, so it is set by the time it is tested below.
    std::optional<ops::OpResult<ops::SiteSnapshot>> result;
    runOperation(backup, [&] { result = backup.run(dir, options); });
    if (!*result) {
        m_statusLabel->setText(tr("Копия не сохранена"));
        m_ctx.prompt->error(result->error().message, title());
        return;
    }
    // A names problem is reported as a warning and the method returns before takeBackup, so this
    // copy is not taken in hand.
    if (const std::optional<QString> &names = backup.namesProblem()) {
        m_statusLabel->setText(tr("Копия сохранена неполной (имена устройств не считаны): %1").arg(dir));
        m_ctx.prompt->message(Prompt::Icon::Warning, title(),
                              tr("Имена устройств не сохранены в копии: %1").arg(*names));
        return;
    }
    m_statusLabel->setText((*result)->incomplete
                               ? tr("Копия сохранена неполной (не все устройства считаны): %1").arg(dir)
                               : tr("Копия сохранена: %1").arg(dir));
    // The copy just written becomes the backup in hand, ready for compare or restore without
    // choosing a folder.
    takeBackup({dir, **result});
}

// Offers a replacement for each backed-up device that is absent from the site: same-type devices
// on the adapters that are not already targets or already chosen. Item 0 means "do not restore".
// Cancelling any question ends the whole restore. Example: with 11 and 12 of type 3 on the site
// and two absent type 3 devices, choosing 11 for the first leaves only 12 for the second.
std::optional<QHash<quint32, quint32>> SiteBackupDialog::chooseReplacements(const QList<ops::SiteRestore::Target> &targets)
{
    QHash<quint32, quint32> map;
    // Devices of the site that the backup does not restore already.
    std::set<quint32> taken;
    for (const ops::SiteRestore::Target &t : targets)
        if (t.present)
            taken.insert(t.target);
    for (const ops::SiteRestore::Target &t : targets) {
        if (t.present)
            continue;
        QList<quint32> candidates;
        // The registry is checked on every pass, so a context without one simply yields no
        // candidates.
        for (int i = 0; m_ctx.registry && i < m_ctx.registry->adapterCount(); ++i)
            for (const Device &d : m_ctx.registry->adapterAt(i).devices)
                if (d.type == t.type && !taken.count(d.serial) && !candidates.contains(d.serial))
                    candidates << d.serial;
        if (candidates.isEmpty())
            continue; // reported as missing
        QStringList items{tr("Не восстанавливать")};
        for (quint32 s : candidates)
            items << serialText(s);
        const std::optional<int> chosen = m_ctx.prompt->chooseItem(
            tr("Замена устройства"),
            tr("Устройства %1 (тип %2) нет на объекте. На какое устройство восстановить его копию?")
                .arg(deviceText(t.serial, t.name))
                .arg(t.type),
            items);
        if (!chosen)
            return std::nullopt;
        // Choice 0 leaves the device without a target; any index outside the candidates is ignored
        // in the same way.
        if (*chosen > 0 && *chosen <= candidates.size()) {
            const quint32 replacement = candidates.at(*chosen - 1);
            map.insert(t.serial, replacement);
            // Marking the chosen device as taken keeps it from being offered for another absent
            // device.
            taken.insert(replacement);
        }
    }
    return map;
}

// Asks for a folder and reads its snapshot. A read error passes through visibleText before it is
// shown, and it, like a cancelled folder choice, gives nullopt.
std::optional<SiteBackupDialog::Backup> SiteBackupDialog::chooseBackup(const QString &caption)
{
    if (m_running || !m_ctx.prompt)
        return std::nullopt;
    const QString dir = m_ctx.prompt->existingFolder(caption);
    if (dir.isEmpty())
        return std::nullopt;
    ops::OpResult<ops::SiteSnapshot> snapshot = ops::SiteFile::read(dir);
    if (!snapshot) {
        m_ctx.prompt->error(visibleText(snapshot.error().message), title());
        return std::nullopt;
    }
    return Backup{dir, snapshot.value()};
}

void SiteBackupDialog::takeBackup(Backup backup)
{
    m_backup = std::move(backup);
    // Reloads the device list with the new snapshot's devices.
    m_devices->setBackup(m_backup->snapshot);
    m_deviceList->resizeColumnsToContents();
    // The creation time is shown in local time, or as a dash when the snapshot has none.
    const QString made = m_backup->snapshot.created.isValid()
        ? m_backup->snapshot.created.toLocalTime().toString(QStringLiteral("dd.MM.yyyy H:mm"))
        : QStringLiteral("—");
    m_backupLabel->setFullText(tr("Копия: %1 (%2)").arg(QDir::toNativeSeparators(m_backup->folder), made));
    // Any comparison so far belongs to the previous backup, so "only differing" is turned off
    // until the next one.
    m_differingButton->setEnabled(false);
}

void SiteBackupDialog::openBackup()
{
    if (std::optional<Backup> chosen = chooseBackup(tr("Папка резервной копии")))
        takeBackup(std::move(*chosen));
}

// A folder is asked for only when no backup is in hand. The returned pointer points into m_backup
// and holds only until the next takeBackup.
const SiteBackupDialog::Backup *SiteBackupDialog::backupInHand(const QString &caption)
{
    if (m_running)
        return nullptr;
    if (!m_backup) {
        std::optional<Backup> chosen = chooseBackup(caption);
        if (!chosen)
            return nullptr;
        takeBackup(std::move(*chosen));
    }
    return &*m_backup;
}

// Nothing ticked shows a notice and gives nullopt. When every device is ticked, an empty list is
// returned instead of the full one.
std::optional<QList<quint32>> SiteBackupDialog::tickedDevices()
{
    const QList<quint32> ticked = m_devices->checkedSerials();
    if (ticked.isEmpty()) {
        m_ctx.prompt->information(tr("Не отмечено ни одного устройства копии."), title());
        return std::nullopt;
    }
    if (m_devices->allChecked())
        return QList<quint32>();
    return ticked;
}

void SiteBackupDialog::checkAllDevices()
{
    m_devices->checkAll();
}

void SiteBackupDialog::checkDifferingDevices()
{
    m_devices->checkDiffering();
}

void SiteBackupDialog::restoreBackup()
{
    if (!m_ctx.prompt)
        return;
    const Backup *chosen = backupInHand(tr("Папка резервной копии для восстановления"));
    if (!chosen)
        return;
    const std::optional<QList<quint32>> only = tickedDevices();
    if (!only)
        return;
    // The backup stays in hand while the operation runs: a copy, as the
    // dialog may take another one afterwards.
    const Backup backup = *chosen;
    ops::SiteRestore restore(siteLink());
    ops::SiteRestore::Options options;
    options.keys = m_keysBox->isChecked();
    options.only = *only;
    // The targets are built a first time without a map, only to learn which devices are absent.
    const std::optional<QHash<quint32, quint32>> map = chooseReplacements(restore.targets(backup.snapshot, options));
    if (!map)
        return;
    // checkOptions sees the options complete with the replacements before anything is asked.
    options.map = *map;
    if (const std::optional<QString> usage = ops::SiteRestore::checkOptions(backup.snapshot, options)) {
        m_ctx.prompt->error(*usage, title());
        return;
    }
    // One question, naming every device that will be overwritten.
    QStringList lines;
    // Built again with the map, so replaced devices now appear as present with their new target.
    for (const ops::SiteRestore::Target &t : restore.targets(backup.snapshot, options)) {
        if (!t.present)
            continue;
        // A replacement is listed as "old → new", so the operator sees which physical device gets
        // overwritten.
        lines << (t.target != t.serial ? tr("%1 → %2 (замена)").arg(deviceText(t.serial, t.name), serialText(t.target))
                                       : deviceText(t.serial, t.name));
    }
    // Unticked and absent devices without a replacement are left out; if that leaves nothing, no
    // run starts.
    if (lines.isEmpty()) {
        m_ctx.prompt->information(tr("Ни одного отмеченного устройства из копии нет на объекте."), title());
        return;
    }
    const QString list = lines.join(QLatin1Char('\n'));
    const QString text = options.keys
        ? tr("Будут перезаписаны конфигурация, режимы работы, имена и ключи устройств:\n\n%1\n\nПродолжить?").arg(list)
        : tr("Будут перезаписаны конфигурация, режимы работы и имена устройств:\n\n%1\n\nПродолжить?").arg(list);
    // Only an explicit Yes continues; any other answer leaves the site untouched.
    if (m_ctx.prompt->destructiveQuestion(tr("Восстановление объекта"), text) != Prompt::Answer::Yes)
        return;
    runOperation(restore, [&] { restore.run(backup.snapshot, backup.folder, options); });
    // Counts the results that went well, so 3 good out of 4 rows reads "3 из 4".
    int done = 0;
    for (const ops::SiteDeviceResult &r : m_results->results())
        done += r.ok() ? 1 : 0;
    m_statusLabel->setText(tr("Восстановлено устройств: %1 из %2").arg(done).arg(m_results->rowCount()));
}

void SiteBackupDialog::compareWithBackup()
{
    if (!m_ctx.prompt)
        return;
    const Backup *chosen = backupInHand(tr("Папка резервной копии для сравнения"));
    if (!chosen)
        return;
    const std::optional<QList<quint32>> only = tickedDevices();
    if (!only)
        return;
    const Backup backup = *chosen;
    ops::SiteDiff diff(siteLink());
    ops::SiteDiff::Options options;
    options.keys = m_keysBox->isChecked();
    options.only = *only;
    runOperation(diff, [&] { diff.run(backup.snapshot, backup.folder, options); });
    // Hands the outcomes to the device list, which lets "only differing" tick them.
    m_devices->setCompared(m_results->results());
    m_differingButton->setEnabled(true);
    // A device that could not be read is not known to differ: it is counted
    // apart.
    int differing = 0;
    int notCompared = 0;
    for (const ops::SiteDeviceResult &r : m_results->results()) {
        // Example: Same, Differs, New and one unreadable device give 2 differing and 1 not
        // compared.
        switch (r.outcome) {
        case ops::SiteOutcome::Same: break;
        case ops::SiteOutcome::Differs:
        case ops::SiteOutcome::Missing:
        case ops::SiteOutcome::New: ++differing; break;
        default: ++notCompared; break;
        }
    }
    if (notCompared > 0)
        m_statusLabel->setText(tr("Отличаются устройств: %1, не удалось сравнить: %2").arg(differing).arg(notCompared));
    else
        m_statusLabel->setText(differing == 0 ? tr("Объект совпадает с копией")
                                              : tr("Отличаются устройств: %1").arg(differing));
}

void SiteBackupDialog::showDetails()
{
    const QModelIndex current = m_table->currentIndex();
    // The row is checked against the model, so a current index left over from an older run clears
    // the pane instead of reading past the end.
    if (!current.isValid() || current.row() >= m_results->rowCount()) {
        m_details->clear();
        return;
    }
    const ops::SiteDeviceResult &r = m_results->results().at(current.row());
    QStringList text;
    QString device = deviceText(r.serial, r.name);
    // A target is shown only when it is set and differs from the serial, as after a restore onto a
    // replacement device.
    if (r.target != 0 && r.target != r.serial)
        device += QStringLiteral(" → ") + serialText(r.target);
    text << device + QStringLiteral(": ") + visibleText(ops::resultText(r));
    for (const QString &line : r.lines)
        text << visibleText(line);
    m_details->setPlainText(text.join(QLatin1Char('\n')));
}

void SiteBackupDialog::showFirstNotableResult()
{
    // The first device that did not go well (or differs), else the first.
    int row = -1;
    // Stops at the first row whose result is not ok; when every row is ok, row 0 is used.
    for (int i = 0; i < m_results->rowCount() && row < 0; ++i)
        if (!m_results->results().at(i).ok())
            row = i;
    if (row < 0 && m_results->rowCount() > 0)
        row = 0;
    // In hand, not selected: "Копировать" still takes the whole table.
    if (row >= 0)
        m_table->selectionModel()->setCurrentIndex(m_results->index(row, 0), QItemSelectionModel::NoUpdate);
    showDetails();
}

void SiteBackupDialog::stop()
{
    if (!m_current)
        return;
    // The operation finishes the device in hand. runOperation re-enables the controls when run()
    // returns.
    m_current->requestStop();
    // Disabled so that the request is made only once; setRunning turns Stop on again at the next
    // run.
    m_stopButton->setEnabled(false);
    m_statusLabel->setText(tr("Остановка после текущего устройства…"));
}

void SiteBackupDialog::copyResults()
{
    QList<int> rows;
    // With nothing selected, the row list stays empty.
    if (const QItemSelectionModel *selection = m_table->selectionModel())
        for (const QModelIndex &i : selection->selectedRows())
            rows << i.row();
    // selectedRows comes in no set order, so the rows are sorted into table order before they are
    // copied.
    std::sort(rows.begin(), rows.end());
    QApplication::clipboard()->setText(m_results->tabSeparatedText(rows));
}

void SiteBackupDialog::reject()
{
    // Closing while a run works stops it after the device in hand.
    if (m_running) {
        // Reached by Esc, the Close button and the window's close, so none of them can close the
        // dialog in the middle of a run.
        stop();
        return;
    }
    QDialog::reject();
}

void SiteBackupDialog::keyPressEvent(QKeyEvent *event)
{
    // The copy shortcut copies the results when it reaches the dialog; a focused child that
    // handles it itself, such as the details pane, keeps its own copy.
    if (event->matches(QKeySequence::Copy)) {
        copyResults();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace kesta
