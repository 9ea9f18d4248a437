#pragma once
// Working-mode chooser: three square tiles "Контроль", "Открыто", "Закрыто".
// The tile of the current mode shows pressed; a click on another tile
// presses it and, 100 ms later, ends the dialog with that mode chosen;
// a click on the pressed tile or closing the window ends it without a choice.

#include <QDialog>
#include <QTimer>

#include <array>

class QToolButton;

namespace kesta {

// The operator's choice of a working mode; the modes carry their numbers of
// the protocol (1-3, the tiles' numbers).
enum class WorkingModeChoice { None = 0, Control = 1, Open = 2, Closed = 3 };

// The mode number of a choice (0 for none).
constexpr int workingModeNumber(WorkingModeChoice c)
{
    return static_cast<int>(c);
}

class WorkingModeDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kCloseDelayMs = 100;

    explicit WorkingModeDialog(QWidget *parent = nullptr);

    // Tile shown pressed when the dialog opens (0: none).
    void setCurrentMode(int mode) { m_currentMode = mode; }
    // The choice the dialog ended with last (none while it is open).
    WorkingModeChoice choice() const { return m_choice; }

    // True when tile n (1-3) shows pressed.
    bool isPressed(int n) const;

    // Shows the dialog modally with this title and current mode; returns the
    // operator's choice.
    WorkingModeChoice choose(const QString &title, int current);

    // Escape, the window's close box, the pressed tile: no choice.
    void reject() override;

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    // Raise / press tile n (1-3).
    void raiseTile(int n);
    void pressTile(int n);
    QToolButton *tile(int n) const;

    // Every showing starts from the tile of the current mode.
    void resetTiles();
    // A click on tile n (1-3): the pressed tile cancels, another one is chosen.
    void onTileClicked(int n);
    // The close delay has passed: the dialog ends with the pending choice.
    void finishChoice();

    void paintTile(int n, bool hover);

    int m_currentMode = 0;
    std::array<QToolButton *, 3> m_tiles{};
    // Closes the dialog a moment after a choice, so the pressed tile shows.
    QTimer m_closeTimer{this};
    int m_pending = 0;
    WorkingModeChoice m_choice = WorkingModeChoice::None;
};

} // namespace kesta
