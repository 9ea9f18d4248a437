#include "workingmodedialog.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QToolButton>

namespace kesta {

namespace {
constexpr int kTileSize = 98;
const char *const kMarker = "marker";
} // namespace

WorkingModeDialog::WorkingModeDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm5"));
    setModal(true);
    auto *lay = new QHBoxLayout(this);
    lay->setSpacing(8);
    lay->setContentsMargins(12, 12, 12, 12);
    const QString names[] = {QStringLiteral("Контроль"), QStringLiteral("Открыто"), QStringLiteral("Закрыто")};
    QToolButton **tiles[] = {&btn1, &btn2, &btn3};
    for (int i = 0; i < 3; ++i) {
        auto *b = new QToolButton(this);
        b->setObjectName(QStringLiteral("btn%1").arg(i + 1));
        b->setText(names[i]);
        b->setFixedSize(kTileSize, kTileSize);
        QFont f = b->font();
        f.setPixelSize(16);
        b->setFont(f);
        b->setAttribute(Qt::WA_Hover);
        b->installEventFilter(this);
        lay->addWidget(b);
        *tiles[i] = b;
        connect(b, &QToolButton::clicked, this, [this, i] { onTileClicked(i + 1); });
        raiseTile(i + 1);
    }
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    Timer1.setInterval(kCloseDelayMs);
    Timer1.setSingleShot(true);
    connect(&Timer1, &QTimer::timeout, this, &WorkingModeDialog::finishChoice);
}

QToolButton *WorkingModeDialog::tile(int n) const
{
    switch (n) {
    case 1:
        return btn1;
    case 2:
        return btn2;
    case 3:
        return btn3;
    }
    return nullptr;
}

bool WorkingModeDialog::isPressed(int n) const
{
    const QToolButton *b = tile(n);
    return b && b->property(kMarker).toInt() == 1;
}

void WorkingModeDialog::paintTile(int n, bool hover)
{
    QToolButton *b = tile(n);
    if (!b)
        return;
    const bool pressed = b->property(kMarker).toInt() == 1;
    const QString bg = hover ? QStringLiteral("rgb(229,241,251)")
                             : (pressed ? QStringLiteral("rgb(186,254,208)") : QStringLiteral("rgb(225,225,225)"));
    const QString fg = pressed ? QStringLiteral("rgb(0,0,0)") : QStringLiteral("rgb(93,93,93)");
    const QString border = pressed ? QStringLiteral("2px inset rgb(150,150,150)") : QStringLiteral("2px outset rgb(240,240,240)");
    b->setStyleSheet(QStringLiteral("QToolButton { background-color: %1; color: %2; border: %3; }").arg(bg, fg, border));
}

void WorkingModeDialog::raiseTile(int n)
{
    if (QToolButton *b = tile(n)) {
        b->setProperty(kMarker, 0);
        paintTile(n, b->underMouse());
    }
}

void WorkingModeDialog::pressTile(int n)
{
    if (QToolButton *b = tile(n)) {
        b->setProperty(kMarker, 1);
        paintTile(n, b->underMouse());
    }
}

void WorkingModeDialog::resetTiles()
{
    Timer1.stop();
    m_pending = 0;
    for (int n = 1; n <= 3; ++n)
        raiseTile(n);
    if (curmode >= 1 && curmode <= 3)
        pressTile(curmode);
}

void WorkingModeDialog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    resetTiles();
}

void WorkingModeDialog::onTileClicked(int n)
{
    if (Timer1.isActive())
        return; // a choice is already closing the dialog
    if (isPressed(n)) {
        reject();
        return;
    }
    for (int k = 1; k <= 3; ++k)
        if (k != n)
            raiseTile(k);
    pressTile(n);
    m_pending = kResultBase + n;
    Timer1.start();
}

void WorkingModeDialog::finishChoice()
{
    Timer1.stop();
    done(m_pending);
}

bool WorkingModeDialog::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::Enter || e->type() == QEvent::Leave) {
        for (int n = 1; n <= 3; ++n)
            if (o == tile(n))
                paintTile(n, e->type() == QEvent::Enter);
    }
    return QDialog::eventFilter(o, e);
}

int WorkingModeDialog::choose(const QString &title, int current)
{
    setWindowTitle(title);
    curmode = current;
    return exec();
}

} // namespace kesta
