/*
 * Shows three tiles for the working modes, numbered 1 to 3. The "marker" property on each tile
 * records whether it is pressed, and paintTile() styles the tile from that property and from the
 * mouse hover. Each showing presses the tile of m_currentMode, which choose() sets before exec().
 * A click on another tile presses it, stores its number in m_pending and starts the single-shot
 * timer. When the timer fires, finishChoice() turns that number into the choice and accepts.
 * Escape, closing the window or a click on the pressed tile go through reject() and stop the
 * timer.
 */
#include "workingmodedialog.h"

#include "windowtitle.h"

#include <QEvent>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QToolButton>

namespace kesta {

namespace {
constexpr int kTileSize = 98;
// Dynamic property on each tile: 1 when it shows pressed, 0 when raised.
const char *const kMarker = "marker";
} // namespace

WorkingModeDialog::WorkingModeDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm5"));
    setModal(true);
    // Its titles name the access point: the dialog widens to show them whole.
    keepTitleWhole(this);
    auto *lay = new QHBoxLayout(this);
    lay->setSpacing(8);
    lay->setContentsMargins(12, 12, 12, 12);
    const QString names[] = {tr("Контроль"), tr("Открыто"), tr("Закрыто")};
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
        m_tiles[size_t(i)] = b;
        // The lambda captures i, so the tile at index i reports itself as tile i + 1.
        connect(b, &QToolButton::clicked, this, [this, i] { onTileClicked(i + 1); });
        // Gives every tile its raised style before the first showing.
        raiseTile(i + 1);
    }
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    m_closeTimer.setObjectName(QStringLiteral("Timer1"));
    m_closeTimer.setInterval(kCloseDelayMs);
    m_closeTimer.setSingleShot(true);
    connect(&m_closeTimer, &QTimer::timeout, this, &WorkingModeDialog::finishChoice);
}

QToolButton *WorkingModeDialog::tile(int n) const
{
    // Numbers outside 1 to 3 give nullptr, which every caller checks except showEvent() and
    // eventFilter(), where n is already in range.
    return n >= 1 && n <= int(m_tiles.size()) ? m_tiles[size_t(n - 1)] : nullptr;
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
    // Hover decides the background; the pressed state decides the text colour and the border.
    const QString bg = hover ? QStringLiteral("rgb(229,241,251)")
                             : (pressed ? QStringLiteral("rgb(186,254,208)") : QStringLiteral("rgb(225,225,225)"));
    const QString fg = pressed ? QStringLiteral("rgb(0,0,0)") : QStringLiteral("rgb(93,93,93)");
    const QString border = pressed ? QStringLiteral("2px inset rgb(150,150,150)") : QStringLiteral("2px outset rgb(240,240,240)");
    // The tile with the keyboard focus wears a frame of the highlight colour.
    b->setStyleSheet(QStringLiteral("QToolButton { background-color: %1; color: %2; border: %3; }"
                                    "QToolButton:focus { border: 3px solid palette(highlight); }")
                         .arg(bg, fg, border));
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
    m_closeTimer.stop();
    m_pending = 0;
    m_choice = WorkingModeChoice::None;
    for (int n = 1; n <= 3; ++n)
        raiseTile(n);
    // An out-of-range current mode, 0 for instance, leaves all three tiles raised.
    if (m_currentMode >= 1 && m_currentMode <= 3)
        pressTile(m_currentMode);
}

void WorkingModeDialog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    resetTiles();
    // The keyboard starts on the tile of the current mode.
    tile(m_currentMode >= 1 && m_currentMode <= 3 ? m_currentMode : 1)->setFocus(Qt::OtherFocusReason);
}

void WorkingModeDialog::reject()
{
    m_closeTimer.stop(); // Escape during the close delay: no choice after all
    m_pending = 0;
    QDialog::reject();
}

void WorkingModeDialog::onTileClicked(int n)
{
    // Clicks during the 100 ms delay are ignored, so a second click cannot change the pending
    // choice.
    if (m_closeTimer.isActive())
        return; // a choice is already closing the dialog
    if (isPressed(n)) {
        reject();
        return;
    }
    for (int k = 1; k <= 3; ++k)
        if (k != n)
            raiseTile(k);
    pressTile(n);
    m_pending = n;
    m_closeTimer.start();
}

void WorkingModeDialog::finishChoice()
{
    m_closeTimer.stop();
    // The pending tile number is the protocol's mode number; for example, 2 becomes
    // WorkingModeChoice::Open.
    m_choice = static_cast<WorkingModeChoice>(m_pending);
    accept();
}

bool WorkingModeDialog::eventFilter(QObject *o, QEvent *e)
{
    // Finds which tile the event belongs to; n ends at 4 for any other object.
    int n = 1;
    while (n <= 3 && o != tile(n))
        ++n;
    if (n > 3)
        return QDialog::eventFilter(o, e);
    if (e->type() == QEvent::Enter || e->type() == QEvent::Leave)
        paintTile(n, e->type() == QEvent::Enter);
    if (e->type() == QEvent::KeyPress) {
        // Enter takes the tile with the focus, as the space bar does; the
        // arrows move between the tiles.
        switch (static_cast<QKeyEvent *>(e)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            tile(n)->click();
            // The key is consumed, so the dialog does not handle the same Enter a second time.
            return true;
        case Qt::Key_Left:
            // Focus wraps: Left on tile 1 goes to tile 3, and Right on tile 3 goes to tile 1.
            tile(n > 1 ? n - 1 : 3)->setFocus(Qt::TabFocusReason);
            return true;
        case Qt::Key_Right:
            tile(n < 3 ? n + 1 : 1)->setFocus(Qt::TabFocusReason);
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(o, e);
}

WorkingModeChoice WorkingModeDialog::choose(const QString &title, int current)
{
    setWindowTitle(title);
    // Set before exec(), because showEvent() reads it through resetTiles().
    m_currentMode = current;
    return exec() == QDialog::Accepted ? m_choice : WorkingModeChoice::None;
}

} // namespace kesta
