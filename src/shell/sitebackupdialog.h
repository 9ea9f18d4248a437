#pragma once
// "Резервная копия объекта": saves the whole site (records, working modes,
// names, key memories) into a new folder, restores it from one (onto
// replacement devices too), or compares the site with it. The work is the
// operations library's; this dialog asks for the folder and the replacements,
// shows the progress over the devices and the key transfers, stops after the
// device in hand when asked, and lists the result of every device.

#include "appcontext.h"
#include "siterestore.h"

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;

namespace kesta {

class SiteResultsModel;

class SiteBackupDialog : public QDialog
{
    Q_OBJECT
public:
    explicit SiteBackupDialog(AppContext &ctx, QWidget *parent = nullptr);
    ~SiteBackupDialog() override;

    const SiteResultsModel &results() const { return *m_results; }
    bool isRunning() const { return m_running; }

public slots:
    // The three operations; each asks for its folder through the prompt.
    void saveBackup();
    void restoreBackup();
    void compareWithBackup();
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
    bool operationStopping() const;
    // Replacements for the backup's devices that are not on the site, chosen
    // by the operator; nullopt when the operator cancelled.
    std::optional<QHash<quint32, quint32>> chooseReplacements(const QList<ops::SiteRestore::Target> &targets);

    AppContext &m_ctx;
    SiteResultsModel *m_results;
    QPushButton *m_saveButton;
    QPushButton *m_restoreButton;
    QPushButton *m_compareButton;
    QPushButton *m_stopButton;
    QPushButton *m_copyButton;
    QPushButton *m_closeButton;
    QCheckBox *m_keysBox;
    QLabel *m_statusLabel;
    QProgressBar *m_devicesBar;
    QProgressBar *m_keysBar;
    QTableView *m_table;
    QPointer<ops::SiteOperation> m_current;
    bool m_running = false;
};

} // namespace kesta
