/*
 * Lets the operator choose how Discovery finds adapter ports and hands that choice back to it. The
 * mode combo's index is the mode number itself. Changing it runs showMode, which shows the port
 * list for mode 1 or the name field for mode 2 and refills the list from the discovery's
 * enumerator. On each show, showCurrent reloads the mode and port from the Discovery given by
 * setDiscovery, and apply passes them back before accepting. Without a Discovery the dialog shows
 * mode 0, and apply only closes it.
 */
#include "connectiondialog.h"

#include "discovery.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kesta {

ConnectionDialog::ConnectionDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm3"));
    setWindowTitle(tr("Настройки подключения"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    m_modeBox = new QComboBox(this);
    m_modeBox->setObjectName(QStringLiteral("ComboBox1"));
    m_modeBox->addItems({tr("Автоподключение"), tr("Выбор номера COM-порта из списка"),
                         tr("Ручной ввод номера COM-порта ")});
    m_portBox = new QComboBox(this);
    m_portBox->setObjectName(QStringLiteral("ComboBox2"));
    m_portNameEdit = new QLineEdit(this);
    m_portNameEdit->setObjectName(QStringLiteral("SpinEdit1"));
    m_portNameEdit->setPlaceholderText(QStringLiteral("/dev/ttyACM0"));
    m_portNameLabel = new QLabel(tr("Порт:"), this);
    m_portNameLabel->setObjectName(QStringLiteral("Label2"));
    m_applyButton = new QPushButton(tr("Применить"), this);
    m_applyButton->setObjectName(QStringLiteral("Button1"));
    m_applyButton->setDefault(true);

    auto *lay = new QGridLayout(this);
    lay->addWidget(new QLabel(tr("Способ подключения:"), this), 0, 0, 1, 2);
    lay->addWidget(m_modeBox, 1, 0, 1, 2);
    lay->addWidget(m_portBox, 2, 0, 1, 2);
    lay->addWidget(m_portNameLabel, 3, 0);
    lay->addWidget(m_portNameEdit, 3, 1);
    lay->addWidget(m_applyButton, 4, 0, 1, 2, Qt::AlignRight);
    lay->setColumnStretch(1, 1);
    setMinimumWidth(320);

    connect(m_modeBox, &QComboBox::currentIndexChanged, this, &ConnectionDialog::showMode);
    connect(m_applyButton, &QPushButton::clicked, this, &ConnectionDialog::apply);
    // The combo already stood at index 0 before the connection was made, so this call sets the
    // first visibility by hand.
    showMode(0);
}

void ConnectionDialog::showEvent(QShowEvent *e)
{
    showCurrent();
    QDialog::showEvent(e);
}

void ConnectionDialog::showCurrent()
{
    const int mode = m_disc ? int(m_disc->connectMode()) : 0;
    if (m_modeBox->currentIndex() != mode)
        m_modeBox->setCurrentIndex(mode); // runs showMode
    else
        showMode(mode);
    // When the index is unchanged no signal fires, so showMode is called directly. In mode 1 it
    // refills the port list before the chosen port is looked up below.
    if (m_disc && mode == 2)
        m_portNameEdit->setText(m_disc->chosenPort());
    if (m_disc && mode == 1) {
        // If the chosen port is no longer present, the first port that showMode selected stays
        // current.
        const int i = m_portBox->findText(m_disc->chosenPort());
        if (i >= 0)
            m_portBox->setCurrentIndex(i);
    }
}

void ConnectionDialog::showMode(int index)
{
    m_portBox->setVisible(index == 1);
    m_portNameEdit->setVisible(index == 2);
    m_portNameLabel->setVisible(index == 2);
    if (index == 1) {
        // The list is rebuilt on every switch to mode 1, so it holds the ports present at that
        // moment.
        m_portBox->clear();
        if (m_disc && m_disc->enumerator())
            m_portBox->addItems(m_disc->enumerator()->allPorts());
        if (m_portBox->count() > 0)
            m_portBox->setCurrentIndex(0);
    }
    adjustSize();
}

void ConnectionDialog::apply()
{
    const int mode = m_modeBox->currentIndex();
    QString port;
    if (mode == 1)
        port = m_portBox->currentText();
    else if (mode == 2)
        port = m_portNameEdit->text().trimmed();
    if (m_disc)
        m_disc->setConnectMode(Discovery::ConnectMode(mode), port);
    accept();
}

} // namespace kesta
