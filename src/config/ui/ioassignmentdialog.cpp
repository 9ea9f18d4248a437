#include "ioassignmentdialog.h"

#include "prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTimer>
#include <QVBoxLayout>

static void initConfigResources()
{
    Q_INIT_RESOURCE(config);
}

namespace kesta {

namespace {

QComboBox *combo(QWidget *parent, const char *name, const QStringList &items)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    c->setCurrentIndex(0);
    return c;
}

QPixmap sketch()
{
    QSvgRenderer svg(QStringLiteral(":/kestacan/config/passage.svg"));
    QImage img(svg.defaultSize(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    svg.render(&p);
    p.end();
    return QPixmap::fromImage(img);
}

} // namespace

IoAssignmentDialog::IoAssignmentDialog(QWidget *parent)
    : QDialog(parent)
{
    initConfigResources();
    setObjectName(QStringLiteral("TForm8"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(true);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(sketch());
    Image1->setAlignment(Qt::AlignCenter);

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    ComboBox1 = combo(GroupBox1, "ComboBox1", ioassign::places());
    ComboBox2 = combo(GroupBox1, "ComboBox2", ioassign::passages());
    ComboBox3 = combo(GroupBox1, "ComboBox3", ioassign::contacts());
    auto *f1 = new QFormLayout(GroupBox1);
    f1->addRow(QStringLiteral("Расположение:"), ComboBox1);
    f1->addRow(QStringLiteral("Проезд:"), ComboBox2);
    f1->addRow(QStringLiteral("Тип:"), ComboBox3);

    GroupBox2 = new QGroupBox(this);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    ComboBox4 = combo(GroupBox2, "ComboBox4", ioassign::ioModes());
    ComboBox5 = combo(GroupBox2, "ComboBox5", ioassign::places());
    ComboBox5_2 = combo(GroupBox2, "ComboBox5_2", ioassign::actions());
    ComboBox5_2->setVisible(false);
    ComboBox6 = combo(GroupBox2, "ComboBox6", ioassign::passages());
    ComboBox7 = combo(GroupBox2, "ComboBox7", ioassign::contacts());
    Label5 = new QLabel(QStringLiteral("Расположение:"), GroupBox2);
    Label5->setObjectName(QStringLiteral("Label5"));
    auto *slot = new QWidget(GroupBox2);
    auto *sl = new QHBoxLayout(slot);
    sl->setContentsMargins(0, 0, 0, 0);
    sl->addWidget(ComboBox5);
    sl->addWidget(ComboBox5_2);
    auto *f2 = new QFormLayout(GroupBox2);
    f2->addRow(QStringLiteral("Режим:"), ComboBox4);
    f2->addRow(Label5, slot);
    f2->addRow(QStringLiteral("Проезд:"), ComboBox6);
    f2->addRow(QStringLiteral("Тип:"), ComboBox7);

    GroupBox3 = new QGroupBox(this);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    ComboBox8 = combo(GroupBox3, "ComboBox8", ioassign::actions());
    ComboBox9 = combo(GroupBox3, "ComboBox9", ioassign::passages());
    ComboBox10 = combo(GroupBox3, "ComboBox10", ioassign::contacts());
    auto *f3 = new QFormLayout(GroupBox3);
    f3->addRow(QStringLiteral("Действие:"), ComboBox8);
    f3->addRow(QStringLiteral("Проезд:"), ComboBox9);
    f3->addRow(QStringLiteral("Тип:"), ComboBox10);

    CheckBox1 = new QCheckBox(QStringLiteral("используется"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(true);

    Button1 = new QPushButton(QStringLiteral("Изменить"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Отмена"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);

    auto *v = new QVBoxLayout(this);
    v->addWidget(Image1);
    for (QGroupBox *g : {GroupBox1, GroupBox2, GroupBox3})
        v->addWidget(g);
    v->addWidget(CheckBox1);
    v->addStretch(1);
    v->addLayout(buttons);

    connect(ComboBox4, &QComboBox::activated, this, &IoAssignmentDialog::applyIoDirectionRule);
    connect(CheckBox1, &QCheckBox::clicked, this, &IoAssignmentDialog::onUsedToggled);
    connect(Button1, &QPushButton::clicked, this, &IoAssignmentDialog::confirm);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

int IoAssignmentDialog::openFor(QLineEdit *field, const QString &caption, IoLineKind kind)
{
    if (!field)
        return QDialog::Rejected;
    setWindowTitle(caption + QString::number(field->property("Tag").toInt()));
    tip = kind;
    config = field->text();
    const int result = exec();
    if (result == QDialog::Accepted)
        field->setText(config);
    return result;
}

void IoAssignmentDialog::editSensor(QLineEdit *field)
{
    openFor(field, QStringLiteral("Настройка датчика Sens"), IoLineKind::Sensor);
}

void IoAssignmentDialog::editIoLine(QLineEdit *field)
{
    openFor(field, QStringLiteral("Настройка I/O #"), IoLineKind::InOut);
}

void IoAssignmentDialog::editRelay(QLineEdit *field)
{
    openFor(field, QStringLiteral("Настройка реле #"), IoLineKind::Relay);
}

QGroupBox *IoAssignmentDialog::shownGroup() const
{
    switch (tip) {
    case IoLineKind::Sensor:
        return GroupBox1;
    case IoLineKind::InOut:
        return GroupBox2;
    case IoLineKind::Relay:
        return GroupBox3;
    }
    return GroupBox1;
}

void IoAssignmentDialog::setFieldsEnabled(bool on)
{
    for (QComboBox *c : shownGroup()->findChildren<QComboBox *>())
        c->setEnabled(on);
}

void IoAssignmentDialog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    const bool loaded = load();
    adjustSize(); // to the one group shown
    if (loaded)
        return;
    // Told after the dialog is up, then closed as cancelled.
    QTimer::singleShot(0, this, [this] {
        if (m_prompt)
            m_prompt->information(ioassign::kBadCodeText);
        reject();
    });
}

bool IoAssignmentDialog::load()
{
    for (QGroupBox *g : {GroupBox1, GroupBox2, GroupBox3})
        g->setVisible(g == shownGroup());
    const std::optional<IoAssignment> a = ioassign::parse(tip, config);
    if (a && !a->used) {
        CheckBox1->setChecked(false);
        setFieldsEnabled(false);
        return true;
    }
    CheckBox1->setChecked(true);
    setFieldsEnabled(true);
    if (!a)
        return false;
    switch (tip) {
    case IoLineKind::Sensor:
        ComboBox1->setCurrentIndex(a->place);
        ComboBox2->setCurrentIndex(a->passage);
        ComboBox3->setCurrentIndex(a->contact);
        break;
    case IoLineKind::InOut:
        ComboBox4->setCurrentIndex(a->output ? 1 : 0);
        applyIoDirectionRule();
        if (a->output)
            ComboBox5_2->setCurrentIndex(a->action);
        else
            ComboBox5->setCurrentIndex(a->place);
        ComboBox6->setCurrentIndex(a->passage);
        ComboBox7->setCurrentIndex(a->contact);
        break;
    case IoLineKind::Relay:
        ComboBox8->setCurrentIndex(a->action);
        ComboBox9->setCurrentIndex(a->passage);
        ComboBox10->setCurrentIndex(a->contact);
        break;
    }
    return true;
}

void IoAssignmentDialog::applyIoDirectionRule()
{
    const bool output = ComboBox4->currentIndex() == 1;
    Label5->setText(output ? QStringLiteral("Действие:") : QStringLiteral("Расположение:"));
    ComboBox5->setVisible(!output);
    ComboBox5_2->setVisible(output);
}

void IoAssignmentDialog::onUsedToggled()
{
    setFieldsEnabled(CheckBox1->isChecked());
}

IoAssignment IoAssignmentDialog::shown() const
{
    IoAssignment a;
    a.used = CheckBox1->isChecked();
    switch (tip) {
    case IoLineKind::Sensor:
        a.place = ComboBox1->currentIndex();
        a.passage = ComboBox2->currentIndex();
        a.contact = ComboBox3->currentIndex();
        break;
    case IoLineKind::InOut:
        a.output = ComboBox4->currentIndex() == 1;
        a.place = ComboBox5->currentIndex();
        a.action = ComboBox5_2->currentIndex();
        a.passage = ComboBox6->currentIndex();
        a.contact = ComboBox7->currentIndex();
        break;
    case IoLineKind::Relay:
        a.action = ComboBox8->currentIndex();
        a.passage = ComboBox9->currentIndex();
        a.contact = ComboBox10->currentIndex();
        break;
    }
    return a;
}

void IoAssignmentDialog::confirm()
{
    config = ioassign::compose(tip, shown());
    accept();
}

} // namespace kesta
