#pragma once
// Working-mode chooser: three square tiles "Контроль", "Открыто", "Закрыто".
// The tile of the current mode shows pressed; a click on another tile
// presses it and, 100 ms later, ends the dialog with 1000 + its number;
// a click on the pressed tile or closing the window ends it without a choice.

#include <QDialog>
#include <QTimer>

class QToolButton;

namespace kesta {

class WorkingModeDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kResultBase = 1000;
    static constexpr int kCloseDelayMs = 100;

    explicit WorkingModeDialog(QWidget *parent = nullptr);

    // Tile shown pressed when the dialog opens (0: none).
    int curmode = 0;

    QToolButton *btn1;
    QToolButton *btn2;
    QToolButton *btn3;
    QTimer Timer1;

    // Raise / press tile n (1-3).
    void raiseTile(int n);
    void pressTile(int n);
    QToolButton *tile(int n) const;
    bool isPressed(int n) const;

    // Every showing starts from the tile of curmode.
    void resetTiles();
    // A click on tile n (1-3): the pressed tile cancels, another one is chosen.
    void onTileClicked(int n);
    // The close delay has passed: the dialog ends with the pending choice.
    void finishChoice();

    // Shows the dialog modally with this title and current mode; returns the
    // dialog's result (1001-1003 for a choice).
    int choose(const QString &title, int current);

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void paintTile(int n, bool hover);

    int m_pending = 0;
};

} // namespace kesta
