#pragma once
// Debug console window. Its packet trace comes with its own work; for now the
// window exists so the status bar can open it.

#include <QDialog>

namespace kesta {

class TForm4 : public QDialog
{
    Q_OBJECT
public:
    explicit TForm4(QWidget *parent = nullptr);

signals:
    // The console was closed (the status bar's double-click counter restarts).
    void closed();

protected:
    void hideEvent(QHideEvent *e) override;
};

} // namespace kesta
