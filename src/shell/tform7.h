#pragma once
// Keyboard sequence editor window; its content comes with its own work.

#include <QDialog>

namespace kesta {

class TForm7 : public QDialog
{
    Q_OBJECT
public:
    explicit TForm7(QWidget *parent = nullptr);
};

} // namespace kesta
