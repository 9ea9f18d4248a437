#pragma once
// Access-point chooser: two large buttons "1" and "2".

#include <QDialog>

class QPushButton;

namespace kesta {

class AccessPointDialog : public QDialog
{
    Q_OBJECT
public:
    explicit AccessPointDialog(QWidget *parent = nullptr);

    QPushButton *Button1;
    QPushButton *Button2;

    // Shows the dialog modally: 1 or 2 for the button pressed, 0 when the
    // dialog was closed otherwise.
    int choose();
};

} // namespace kesta
