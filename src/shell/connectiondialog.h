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

class ConnectionDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ConnectionDialog(QWidget *parent = nullptr);

    void setDiscovery(Discovery *d) { m_disc = d; }

    // Shows the controls of connection mode index.
    void showMode(int index);
    // "Применить": discovery takes the mode and its port.
    void apply();
    // On every showing: the current mode and port.
    void showCurrent();

protected:
    void showEvent(QShowEvent *e) override;

private:
    Discovery *m_disc = nullptr;
    QComboBox *m_modeBox;
    QComboBox *m_portBox;        // present ports (mode 1)
    QLineEdit *m_portNameEdit;   // typed port name (mode 2)
    QLabel *m_portNameLabel;     // caption of the typed name
    QPushButton *m_applyButton;  // "Применить"
};

} // namespace kesta
