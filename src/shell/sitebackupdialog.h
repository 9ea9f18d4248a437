#pragma once
// "Резервная копия объекта": saves the whole site (records, working modes,
// names, key memories) into a new folder, restores it from one (onto
// replacement devices too), or compares the site with it. The work is the
// operations library's; this dialog asks for the folder and the replacements,
// lists the devices of the backup in hand with check boxes (a restore or a
// compare takes the ticked ones), shows the progress over the devices and
// the key transfers, stops after the device in hand when asked, and lists
// the result of every device, with the details of the chosen one below.

#include "appcontext.h"
#include "siterestore.h"

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableView;

namespace kesta {

class BackupDevicesModel;
class ElidedLabel;
class SiteResultsModel;

class SiteBackupDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SiteBackupDialog(AppContext &ctx, QWidget *parent = nullptr);
    ~SiteBackupDialog() override;

    const SiteResultsModel &results() const { return *m_results; }
    BackupDevicesModel &backupDevices() const { return *m_devices; }
    bool isRunning() const { return m_running; }
    // The folder of the backup in hand; empty when none is.
    QString backupFolder() const { return m_backup ? m_backup->folder : QString(); }

public slots:
    // Asks for a backup folder and lists its devices, all ticked.
    void openBackup();
    // A new backup of the site (asks for its folder); it is then the backup in hand.
    void saveBackup();
    // Restore and compare work on the ticked devices of the backup in hand,
    // and ask for a backup folder first when none is in hand.
    void restoreBackup();
    void compareWithBackup();
    // Ticks every device of the backup; only those the last compare found
    // different or missing.
    void checkAllDevices();
    void checkDifferingDevices();
    // Finishes the device in hand, then stops.
    void stop();
    // The selected result rows (all when none is selected) to the clipboard.
    void copyResults();

protected:
    void reject() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    ops::SiteLink siteLink() const;
    // Connects the operation's progress to the dialog and runs it; the window
    // keeps repainting meanwhile and the pages are disabled.
    void runOperation(ops::SiteOperation &operation, const std::function<void()> &run);
    void setRunning(bool running);
    // A backup folder the operator chose and its site.json; nullopt when
    // cancelled or unreadable (the operator was told why).
    struct Backup
    {
        QString folder;
        ops::SiteSnapshot snapshot;
    };
    std::optional<Backup> chooseBackup(const QString &caption);
    // The backup in hand becomes this one, its devices listed and ticked.
    void takeBackup(Backup backup);
    // The backup in hand, or one the operator chooses now; null when cancelled.
    const Backup *backupInHand(const QString &caption);
    // The ticked serials for an operation's "only": empty when all are ticked
    // (the whole backup, and for a compare the devices new on the site too);
    // nullopt, after telling the operator, when none is.
    std::optional<QList<quint32>> tickedDevices();
    // The details pane shows the result row in hand.
    void showDetails();
    void showFirstNotableResult();
    bool operationStopping() const;
    // Replacements for the backup's devices that are not on the site, chosen
    // by the operator; nullopt when the operator cancelled.
    std::optional<QHash<quint32, quint32>> chooseReplacements(const QList<ops::SiteRestore::Target> &targets);

    AppContext &m_ctx;
    SiteResultsModel *m_results;
    BackupDevicesModel *m_devices;
    std::optional<Backup> m_backup;
    QPushButton *m_openButton;
    QPushButton *m_saveButton;
    QPushButton *m_restoreButton;
    QPushButton *m_compareButton;
    QPushButton *m_stopButton;
    QPushButton *m_copyButton;
    QPushButton *m_closeButton;
    QCheckBox *m_keysBox;
    ElidedLabel *m_backupLabel;
    QTableView *m_deviceList;
    QPushButton *m_allButton;
    QPushButton *m_differingButton;
    QPlainTextEdit *m_details;
    QLabel *m_statusLabel;
    QProgressBar *m_devicesBar;
    QProgressBar *m_keysBar;
    QTableView *m_table;
    QPointer<ops::SiteOperation> m_current;
    bool m_running = false;
};

} // namespace kesta
