#pragma once
// Input/output assignment dialog; its content comes with its own work. The
// caption is set by the opener for the line being edited.

#include <QDialog>

namespace kesta {

class TForm8 : public QDialog
{
    Q_OBJECT
public:
    explicit TForm8(QWidget *parent = nullptr);
};

} // namespace kesta
