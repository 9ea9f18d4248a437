/*
 * A modal dialog of three square tiles from which the operator picks one of three choices;
 * choose() sets the title and the current choice, then runs the dialog and returns its result
 * code. Each tile keeps its pressed state in its "marker" property (1 pressed, 0 released), and
 * paintTile builds the tile's style sheet from that property and the hover state. A click on a
 * released tile presses it, releases the others, stores kResultBase plus the tile number and
 * starts a single-shot timer whose timeout ends the dialog with that code. A click on the tile
 * already pressed rejects the dialog instead.
 */
#include "tform5.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QToolButton>

namespace kesta {

namespace {
constexpr int kTileSize = 98;
// Dynamic property name under which each tile stores its pressed state; isPressed and paintTile
// compare its value with 1.
const char *const kMarker = "marker";
} // namespace

TForm5::TForm5(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("Form5"));
    setModal(true);
    auto *lay = new QHBoxLayout(this);
    lay->setSpacing(8);
    lay->setContentsMargins(12, 12, 12, 12);
    const QString names[] = {QStringLiteral("Контроль"), QStringLiteral("Открыто"), QStringLiteral("Закрыто")};
    // Addresses of the member slots, so the loop can store each new tile where tile(n) reads it
    // back by number 1 to 3.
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
        connect(b, &QToolButton::clicked, this, [this, i] { tileClick(i + 1); });
        // Runs after the tile is stored, since up() finds the tile through tile(n) and does
        // nothing while that returns null.
        up(i + 1);
    }
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    Timer1.setInterval(kCloseDelayMs);
    Timer1.setSingleShot(true);
    connect(&Timer1, &QTimer::timeout, this, &TForm5::Timer1Timer);
}

QToolButton *TForm5::tile(int n) const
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

bool TForm5::isPressed(int n) const
{
    const QToolButton *b = tile(n);
    return b && b->property(kMarker).toInt() == 1;
}

void TForm5::paintTile(int n, bool hover)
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

void TForm5::up(int n)
{
    if (QToolButton *b = tile(n)) {
        b->setProperty(kMarker, 0);
        paintTile(n, b->underMouse());
    }
}

void TForm5::down(int n)
{
    if (QToolButton *b = tile(n)) {
        b->setProperty(kMarker, 1);
        paintTile(n, b->underMouse());
    }
}

void TForm5::FormShow()
{
    Timer1.stop();
    m_pending = 0;
    for (int n = 1; n <= 3; ++n)
        up(n);
    // A current mode outside 1 to 3 leaves every tile released.
    if (curmode >= 1 && curmode <= 3)
        down(curmode);
}

void TForm5::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormShow();
}

void TForm5::tileClick(int n)
{
    if (Timer1.isActive())
        return; // a choice is already closing the dialog
    // Clicking the tile that is already pressed closes the dialog with the rejected code rather
    // than a choice, so choose() returns exec()'s rejected value.
    if (isPressed(n)) {
        reject();
        return;
    }
    for (int k = 1; k <= 3; ++k)
        if (k != n)
            up(k);
    down(n);
    // For example tile 2 stores kResultBase + 2; the code is held until the single-shot timer
    // fires after kCloseDelayMs and Timer1Timer passes it to done().
    m_pending = kResultBase + n;
    Timer1.start();
}

void TForm5::Timer1Timer()
{
    Timer1.stop();
    done(m_pending);
}

bool TForm5::eventFilter(QObject *o, QEvent *e)
{
    // Enter paints the tile with the hover background, and Leave repaints it from its pressed
    // state alone.
    if (e->type() == QEvent::Enter || e->type() == QEvent::Leave) {
        for (int n = 1; n <= 3; ++n)
            if (o == tile(n))
                paintTile(n, e->type() == QEvent::Enter);
    }
    return QDialog::eventFilter(o, e);
}

int TForm5::choose(const QString &title, int current)
{
    setWindowTitle(title);
    curmode = current;
    return exec();
}

} // namespace kesta
