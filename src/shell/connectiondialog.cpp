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
    setWindowTitle(QStringLiteral("Настройки подключения"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->addItems({QStringLiteral("Автоподключение"), QStringLiteral("Выбор номера COM-порта из списка"),
                         QStringLiteral("Ручной ввод номера COM-порта ")});
    ComboBox2 = new QComboBox(this);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    SpinEdit1 = new QLineEdit(this);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    SpinEdit1->setPlaceholderText(QStringLiteral("/dev/ttyACM0"));
    Label2 = new QLabel(QStringLiteral("Порт:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Button1 = new QPushButton(QStringLiteral("Применить"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);

    auto *lay = new QGridLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("Способ подключения:"), this), 0, 0, 1, 2);
    lay->addWidget(ComboBox1, 1, 0, 1, 2);
    lay->addWidget(ComboBox2, 2, 0, 1, 2);
    lay->addWidget(Label2, 3, 0);
    lay->addWidget(SpinEdit1, 3, 1);
    lay->addWidget(Button1, 4, 0, 1, 2, Qt::AlignRight);
    lay->setColumnStretch(1, 1);
    setMinimumWidth(320);

    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &ConnectionDialog::showMode);
    connect(Button1, &QPushButton::clicked, this, &ConnectionDialog::apply);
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
    if (ComboBox1->currentIndex() != mode)
        ComboBox1->setCurrentIndex(mode); // runs showMode
    else
        showMode(mode);
    if (m_disc && mode == 2)
        SpinEdit1->setText(m_disc->chosenPort());
    if (m_disc && mode == 1) {
        const int i = ComboBox2->findText(m_disc->chosenPort());
        if (i >= 0)
            ComboBox2->setCurrentIndex(i);
    }
}

void ConnectionDialog::showMode(int index)
{
    ComboBox2->setVisible(index == 1);
    SpinEdit1->setVisible(index == 2);
    Label2->setVisible(index == 2);
    if (index == 1) {
        ComboBox2->clear();
        if (m_disc && m_disc->enumerator())
            ComboBox2->addItems(m_disc->enumerator()->allPorts());
        if (ComboBox2->count() > 0)
            ComboBox2->setCurrentIndex(0);
    }
    adjustSize();
}

void ConnectionDialog::apply()
{
    const int mode = ComboBox1->currentIndex();
    QString port;
    if (mode == 1)
        port = ComboBox2->currentText();
    else if (mode == 2)
        port = SpinEdit1->text().trimmed();
    if (m_disc)
        m_disc->setConnectMode(Discovery::ConnectMode(mode), port);
    accept();
}

} // namespace kesta
