#pragma once
// The wait dialog: shown without blocking while a long operation runs, with
// the elapsed and estimated remaining time, a progress bar the operation
// advances itself, and "Прервать", which the operation reads between its
// steps (breakRequested). Escape asks to stop as "Прервать" does; Enter
// does nothing.

#include "waitprogress.h"

#include <QDialog>
#include <functional>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace kesta {

class WaitDialog : public QDialog, public WaitProgress
{
    Q_OBJECT
public:
    // Milliseconds on a monotonic clock.
    using Clock = std::function<qint64()>;
    // The device the operation works on, as the operator knows it (empty: none).
    using TargetSource = std::function<QString()>;

    explicit WaitDialog(QWidget *parent = nullptr);

    // The window that is disabled while the dialog shows.
    void setMainWindow(QWidget *w) { m_main = w; }
    void setClock(Clock clock) { m_clock = std::move(clock); }
    // Asked at every start: the device shown under the dialog's text.
    void setTargetSource(TargetSource source) { m_target = std::move(source); }

    void startWait(int max, bool canbreak) override;
    void stopWait() override;
    void setPosition(int position) override;
    bool breakRequested() const override { return m_breakRequested; }
    // False while an operation runs: the dialog then ignores closing, and
    // Escape only asks to stop.
    bool canClose() const { return m_canClose; }

    // One tick of the one-second clock.
    void onClockTick();
    // "Прервать": the operation is asked to stop.
    void onBreak();

    // "%.2d:%.2d" of s div 60 and s mod 60.
    static QString minutesAndSeconds(qint64 seconds);
    // Remaining seconds by the rate so far; nullopt while no estimate is possible.
    static std::optional<qint64> remainingSeconds(int max, int position, qint64 elapsedSeconds);

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void hideEvent(QHideEvent *e) override;
    void reject() override;

private:
    QProgressBar *m_progressBar;
    QLabel *m_elapsedLabel;
    QLabel *m_remainingLabel;
    QLabel *m_targetLabel;   // the device waited for
    QPushButton *m_breakButton; // "Прервать"
    QTimer *m_ticker;        // the one-second clock
    bool m_breakRequested = false;
    bool m_canClose = true;
    QWidget *m_main = nullptr;
    Clock m_clock;
    TargetSource m_target;
    qint64 m_start = 0;
};

} // namespace kesta
