/*
 * Runs a non-modal, frameless wait dialog. startWait disables the main window, resets the progress
 * bar and shows the dialog; showEvent then resets the clock and the break flag and starts a
 * one-second ticker, whose onClockTick shows the elapsed and estimated remaining time. The
 * operation advances the bar with setPosition and polls breakRequested, which onBreak sets when
 * the button is clicked or Escape is pressed. stopWait closes the dialog and enables the main
 * window again. m_canClose is false from startWait to stopWait, and closing is ignored during that
 * time.
 */
#include "waitdialog.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace kesta {

WaitDialog::WaitDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("TForm2"));
    setCursor(Qt::WaitCursor);
    setModal(false);

    // A single clock shared by every dialog, started when the first one is built; setClock can
    // replace it.
    static QElapsedTimer monotonic;
    if (!monotonic.isValid())
        monotonic.start();
    m_clock = [] { return monotonic.elapsed(); };

    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Raised);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);

    auto *title = new QLabel(tr("Подождите, операция выполняется"), frame);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setAlignment(Qt::AlignCenter);
    m_targetLabel = new QLabel(frame);
    m_targetLabel->setObjectName(QStringLiteral("targetLabel"));
    m_targetLabel->setAlignment(Qt::AlignCenter);
    // Plain text, so a device name is never interpreted as rich text.
    m_targetLabel->setTextFormat(Qt::PlainText);
    m_targetLabel->setVisible(false);
    m_elapsedLabel = new QLabel(QStringLiteral("00:00"), frame);
    m_elapsedLabel->setObjectName(QStringLiteral("Label3"));
    m_remainingLabel = new QLabel(QStringLiteral("???"), frame);
    m_remainingLabel->setObjectName(QStringLiteral("Label5"));
    m_breakButton = new QPushButton(tr("Прервать"), frame);
    m_breakButton->setObjectName(QStringLiteral("Button1"));
    m_breakButton->setCursor(Qt::ArrowCursor);
    // Enter stops nothing by chance: only a click or Escape asks to stop.
    m_breakButton->setAutoDefault(false);
    m_progressBar = new QProgressBar(frame);
    m_progressBar->setObjectName(QStringLiteral("ProgressBar1"));
    m_progressBar->setTextVisible(false);
    m_progressBar->setFixedHeight(12);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(tr("Время прошло:"), frame), 0, 0);
    grid->addWidget(m_elapsedLabel, 0, 1);
    grid->addWidget(new QLabel(tr("Время осталось:"), frame), 1, 0);
    grid->addWidget(m_remainingLabel, 1, 1);
    grid->setColumnStretch(1, 1);

    auto *lay = new QVBoxLayout(frame);
    lay->addWidget(title);
    lay->addWidget(m_targetLabel);
    lay->addLayout(grid);
    lay->addWidget(m_breakButton, 0, Qt::AlignHCenter);
    lay->addWidget(m_progressBar);
    setFixedSize(320, 170);

    m_ticker = new QTimer(this);
    m_ticker->setObjectName(QStringLiteral("Timer1"));
    m_ticker->setInterval(1000);
    connect(m_ticker, &QTimer::timeout, this, &WaitDialog::onClockTick);
    connect(m_breakButton, &QPushButton::clicked, this, &WaitDialog::onBreak);
}

QString WaitDialog::minutesAndSeconds(qint64 seconds)
{
    if (seconds < 0)
        seconds = 0;
    // Minutes are not capped at 59, and the field width is only a minimum: 125 gives "02:05" and
    // 6000 gives "100:00".
    return QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

std::optional<qint64> WaitDialog::remainingSeconds(int max, int position, qint64 s)
{
    // No estimate without a maximum or before 5 seconds have passed.
    if (max <= 0 || s <= 4)
        return std::nullopt;
    // The rate is in whole units per second; fewer units done than seconds passed gives 0 and no
    // estimate, as does 4 percent done or less. Example: max 1000, 100 done after 10 s gives a
    // rate of 10 at 10 percent, so (1000 - 100) / 10 = 90 s; 40 done after 10 s is 4 percent and
    // gives none.
    const qint64 r = position / s;
    if (r <= 0 || qint64(position) * 100 / max <= 4)
        return std::nullopt;
    return (qint64(max) - position) / r;
}

void WaitDialog::startWait(int max, bool canbreak)
{
    if (m_main)
        m_main->setEnabled(false);
    m_breakButton->setEnabled(canbreak);
    m_progressBar->setRange(0, max);
    m_progressBar->setValue(0);
    // Set before show(), so closing is refused from the first moment.
    m_canClose = false;
    const QString target = m_target ? m_target() : QString();
    m_targetLabel->setText(target);
    m_targetLabel->setVisible(!target.isEmpty());
    if (m_main) {
        const QRect g = m_main->frameGeometry();
        // Centres the dialog on the main window's frame.
        move(g.center() - rect().center());
    }
    show();
}

void WaitDialog::stopWait()
{
    // With no wait running, the main window's state is left alone.
    if (!isVisible())
        return;
    // Must come before close(), or closeEvent would ignore the request.
    m_canClose = true;
    close();
    if (m_main) {
        m_main->setEnabled(true);
        // The window shows itself enabled at once, also when the caller goes
        // on working before the event loop runs again.
        m_main->repaint();
    }
}

void WaitDialog::setPosition(int position)
{
    m_progressBar->setValue(position);
}

void WaitDialog::showEvent(QShowEvent *e)
{
    // Each showing starts at 00:00 with the break flag cleared, even after an earlier break.
    m_start = m_clock();
    m_elapsedLabel->setText(QStringLiteral("00:00"));
    m_remainingLabel->setText(QStringLiteral("???"));
    m_breakRequested = false;
    m_ticker->start();
    QDialog::showEvent(e);
}

void WaitDialog::onClockTick()
{
    const qint64 s = (m_clock() - m_start) / 1000;
    m_elapsedLabel->setText(minutesAndSeconds(s));
    if (const auto rest = remainingSeconds(m_progressBar->maximum(), m_progressBar->value(), s))
        m_remainingLabel->setText(minutesAndSeconds(*rest));
}

void WaitDialog::onBreak()
{
    // Disabling the button makes the request a one-off; the flag stays set until the next show.
    m_breakButton->setEnabled(false);
    m_breakRequested = true;
}

void WaitDialog::closeEvent(QCloseEvent *e)
{
    if (!m_canClose) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

// When the button is disabled, because no break is allowed or one was already asked for, Escape
// does nothing.
void WaitDialog::reject()
{
    // Escape: while an operation runs it asks to stop, as "Прервать" does
    // (when the operation can be stopped); the dialog stays until it ends.
    if (m_canClose)
        QDialog::reject();
    else if (m_breakButton->isEnabled())
        onBreak();
}

void WaitDialog::hideEvent(QHideEvent *e)
{
    // The ticker runs only while the dialog is visible.
    m_ticker->stop();
    QDialog::hideEvent(e);
}

} // namespace kesta
