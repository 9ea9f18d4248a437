#pragma once
// Connection settings: how the scan finds adapter ports. Mode 0 scans every
// present adapter port, mode 1 the one port chosen from the list of present
// serial ports, mode 2 a port whose name the operator types (a simulator's
// pseudo-terminal can be named this way).

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kesta {

class Discovery;

class TForm3 : public QDialog
{
    Q_OBJECT
public:
    explicit TForm3(QWidget *parent = nullptr);

    void setDiscovery(Discovery *d) { m_disc = d; }

    QComboBox *ComboBox1; // mode
    QComboBox *ComboBox2; // present ports (mode 1)
    QLineEdit *SpinEdit1; // typed port name (mode 2)
    QLabel *Label2;       // caption of the typed name
    QPushButton *Button1; // "Применить"

    void ComboBox1Change(int index);
    void Button1Click();
    void FormShow();

protected:
    void showEvent(QShowEvent *e) override;

private:
    Discovery *m_disc = nullptr;
};

} // namespace kesta
