#include "waitdialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace kesta {

WaitDialog::WaitDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("TForm2"));
    setCursor(Qt::WaitCursor);
    setModal(false);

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

    auto *title = new QLabel(QStringLiteral("Подождите, операция выполняется"), frame);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setAlignment(Qt::AlignCenter);
    targetLabel = new QLabel(frame);
    targetLabel->setObjectName(QStringLiteral("targetLabel"));
    targetLabel->setAlignment(Qt::AlignCenter);
    targetLabel->setTextFormat(Qt::PlainText);
    targetLabel->setVisible(false);
    Label3 = new QLabel(QStringLiteral("00:00"), frame);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label5 = new QLabel(QStringLiteral("???"), frame);
    Label5->setObjectName(QStringLiteral("Label5"));
    Button1 = new QPushButton(QStringLiteral("Прервать"), frame);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setCursor(Qt::ArrowCursor);
    ProgressBar1 = new QProgressBar(frame);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setFixedHeight(12);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Время прошло:"), frame), 0, 0);
    grid->addWidget(Label3, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Время осталось:"), frame), 1, 0);
    grid->addWidget(Label5, 1, 1);
    grid->setColumnStretch(1, 1);

    auto *lay = new QVBoxLayout(frame);
    lay->addWidget(title);
    lay->addWidget(targetLabel);
    lay->addLayout(grid);
    lay->addWidget(Button1, 0, Qt::AlignHCenter);
    lay->addWidget(ProgressBar1);
    setFixedSize(320, 170);

    Timer1.setInterval(1000);
    connect(&Timer1, &QTimer::timeout, this, &WaitDialog::onClockTick);
    connect(Button1, &QPushButton::clicked, this, &WaitDialog::onBreak);
}

QString WaitDialog::mmss(qint64 seconds)
{
    if (seconds < 0)
        seconds = 0;
    return QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

std::optional<qint64> WaitDialog::remainingSeconds(int max, int position, qint64 s)
{
    if (max <= 0 || s <= 4)
        return std::nullopt;
    const qint64 r = position / s;
    if (r <= 0 || qint64(position) * 100 / max <= 4)
        return std::nullopt;
    return (qint64(max) - position) / r;
}

void WaitDialog::StartWait(int max, bool canbreak)
{
    if (m_main)
        m_main->setEnabled(false);
    Button1->setEnabled(canbreak);
    ProgressBar1->setRange(0, max);
    ProgressBar1->setValue(0);
    myCanClose = false;
    const QString target = m_target ? m_target() : QString();
    targetLabel->setText(target);
    targetLabel->setVisible(!target.isEmpty());
    if (m_main) {
        const QRect g = m_main->frameGeometry();
        move(g.center() - rect().center());
    }
    show();
}

void WaitDialog::StopWait()
{
    if (!isVisible())
        return;
    myCanClose = true;
    close();
    if (m_main)
        m_main->setEnabled(true);
    QCoreApplication::processEvents();
}

void WaitDialog::setPosition(int position)
{
    ProgressBar1->setValue(position);
}

void WaitDialog::showEvent(QShowEvent *e)
{
    m_start = m_clock();
    Label3->setText(QStringLiteral("00:00"));
    Label5->setText(QStringLiteral("???"));
    mybreak = false;
    Timer1.start();
    QDialog::showEvent(e);
}

void WaitDialog::onClockTick()
{
    const qint64 s = (m_clock() - m_start) / 1000;
    Label3->setText(mmss(s));
    if (const auto rest = remainingSeconds(ProgressBar1->maximum(), ProgressBar1->value(), s))
        Label5->setText(mmss(*rest));
}

void WaitDialog::onBreak()
{
    Button1->setEnabled(false);
    mybreak = true;
}

void WaitDialog::closeEvent(QCloseEvent *e)
{
    if (!myCanClose) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void WaitDialog::reject()
{
    if (myCanClose)
        QDialog::reject();
}

void WaitDialog::hideEvent(QHideEvent *e)
{
    Timer1.stop();
    QDialog::hideEvent(e);
}

} // namespace kesta
