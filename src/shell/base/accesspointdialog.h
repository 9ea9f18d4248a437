#pragma once
// Access-point chooser: two large buttons "1" and "2".

#include "accesspoint.h"

#include <QDialog>
#include <optional>

class QPushButton;

namespace kesta {

class AccessPointDialog : public QDialog
{
    Q_OBJECT
public:
    explicit AccessPointDialog(QWidget *parent = nullptr);

    // Shows the dialog modally: the access point of the button pressed,
    // nullopt when the dialog was closed otherwise.
    std::optional<AccessPoint> choose();

private:
    QPushButton *m_firstButton;
    QPushButton *m_secondButton;
};

} // namespace kesta
