/*
 * Edits one line's assignment code in a modal dialog. An opener stores the line kind and the
 * field's text, and exec() shows the dialog. showEvent() then shows only that kind's group and
 * loads the parsed code into its lists. The operator's choices are read back into an IoAssignment
 * and composed into a new code, which reaches the field only when the dialog is accepted. A code
 * that doesn't parse is reported through the prompt once the dialog is up, and the dialog then
 * closes as cancelled. m_kind and m_code carry the state between the opener, load() and confirm().
 */
#include "ioassignmentdialog.h"

#include "prompt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTimer>
#include <QVBoxLayout>

// Q_INIT_RESOURCE can't be used inside a namespace, so registration sits in this file-scope
// function, which the constructor calls before sketch() reads the resource.
static void initConfigResources()
{
    Q_INIT_RESOURCE(config);
}

namespace kesta {

namespace {

// Every list starts on its first item; load() later moves it to the parsed code's indices.
QComboBox *combo(QWidget *parent, const char *name, const QStringList &items)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    c->setCurrentIndex(0);
    return c;
}

// The passage with its places and lights named as the lists name them.
QPixmap sketch()
{
    // If the resource can't be opened, the text stays empty and the renderer gets nothing to
    // parse.
    QFile file(QStringLiteral(":/kestacan/config/passage.svg"));
    QString text = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    const QStringList places = ioassign::places();
    const QStringList actions = ioassign::actions();
    // at() needs places() to have at least three items and actions() at least four.
    const std::pair<const char *, QString> labels[] = {{"label-d0", places.at(0)},
                                                       {"label-d1", places.at(1)},
                                                       {"label-d2", places.at(2)},
                                                       {"label-light1", actions.at(2)},
                                                       {"label-light2", actions.at(3)}};
    for (const auto &[id, label] : labels) {
        // Keeps the opening tag with its attributes and the closing tag, and swaps only the text
        // between them. For example, the text element with id label-d1 gets places().at(1),
        // HTML-escaped so a < or & can't break the markup. An id that isn't found leaves that
        // element as it was.
        const QRegularExpression element(
            QStringLiteral("(<text id=\"%1\"[^>]*>)[^<]*(</text>)").arg(QLatin1String(id)));
        text.replace(element, QStringLiteral("\\1") + label.toHtmlEscaped() + QStringLiteral("\\2"));
    }
    QSvgRenderer svg(text.toUtf8());
    // The image takes the SVG's own size and starts transparent, so only the drawing shows.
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

    m_sketch = new QLabel(this);
    m_sketch->setObjectName(QStringLiteral("Image1"));
    m_sketch->setPixmap(sketch());
    m_sketch->setAlignment(Qt::AlignCenter);

    m_sensorGroup = new QGroupBox(this);
    m_sensorGroup->setObjectName(QStringLiteral("GroupBox1"));
    m_sensorPlace = combo(m_sensorGroup, "ComboBox1", ioassign::places());
    m_sensorPassage = combo(m_sensorGroup, "ComboBox2", ioassign::passages());
    m_sensorContact = combo(m_sensorGroup, "ComboBox3", ioassign::contacts());
    auto *sensorRows = new QFormLayout(m_sensorGroup);
    sensorRows->addRow(tr("Расположение:"), m_sensorPlace);
    sensorRows->addRow(tr("Проезд:"), m_sensorPassage);
    sensorRows->addRow(tr("Тип:"), m_sensorContact);

    m_ioLineGroup = new QGroupBox(this);
    m_ioLineGroup->setObjectName(QStringLiteral("GroupBox2"));
    m_ioDirection = combo(m_ioLineGroup, "ComboBox4", ioassign::ioModes());
    m_ioPlace = combo(m_ioLineGroup, "ComboBox5", ioassign::places());
    m_ioAction = combo(m_ioLineGroup, "ComboBox5_2", ioassign::actions());
    // Direction index 0 (input) shows places, so the action list starts hidden.
    m_ioAction->setVisible(false);
    m_ioPassage = combo(m_ioLineGroup, "ComboBox6", ioassign::passages());
    m_ioContact = combo(m_ioLineGroup, "ComboBox7", ioassign::contacts());
    m_ioPlaceLabel = new QLabel(tr("Расположение:"), m_ioLineGroup);
    m_ioPlaceLabel->setObjectName(QStringLiteral("Label5"));
    // One widget holds both the place and the action list, so they share a form row whose label
    // applyIoDirectionRule() switches.
    auto *slot = new QWidget(m_ioLineGroup);
    auto *sl = new QHBoxLayout(slot);
    sl->setContentsMargins(0, 0, 0, 0);
    sl->addWidget(m_ioPlace);
    sl->addWidget(m_ioAction);
    auto *ioRows = new QFormLayout(m_ioLineGroup);
    ioRows->addRow(tr("Режим:"), m_ioDirection);
    ioRows->addRow(m_ioPlaceLabel, slot);
    ioRows->addRow(tr("Проезд:"), m_ioPassage);
    ioRows->addRow(tr("Тип:"), m_ioContact);

    m_relayGroup = new QGroupBox(this);
    m_relayGroup->setObjectName(QStringLiteral("GroupBox3"));
    m_relayAction = combo(m_relayGroup, "ComboBox8", ioassign::actions());
    m_relayPassage = combo(m_relayGroup, "ComboBox9", ioassign::passages());
    m_relayContact = combo(m_relayGroup, "ComboBox10", ioassign::contacts());
    auto *relayRows = new QFormLayout(m_relayGroup);
    relayRows->addRow(tr("Действие:"), m_relayAction);
    relayRows->addRow(tr("Проезд:"), m_relayPassage);
    relayRows->addRow(tr("Тип:"), m_relayContact);

    m_usedCheck = new QCheckBox(tr("используется"), this);
    m_usedCheck->setObjectName(QStringLiteral("CheckBox1"));
    m_usedCheck->setChecked(true);

    m_changeButton = new QPushButton(tr("Изменить"), this);
    m_changeButton->setObjectName(QStringLiteral("Button1"));
    m_changeButton->setDefault(true);
    m_cancelButton = new QPushButton(tr("Отмена"), this);
    m_cancelButton->setObjectName(QStringLiteral("Button2"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_changeButton);
    buttons->addWidget(m_cancelButton);

    auto *v = new QVBoxLayout(this);
    v->addWidget(m_sketch);
    for (QGroupBox *g : {m_sensorGroup, m_ioLineGroup, m_relayGroup})
        v->addWidget(g);
    v->addWidget(m_usedCheck);
    v->addStretch(1);
    v->addLayout(buttons);

    // activated fires only on the operator's choice, not on setCurrentIndex(), so load() calls
    // applyIoDirectionRule() itself after setting the direction.
    connect(m_ioDirection, &QComboBox::activated, this, &IoAssignmentDialog::applyIoDirectionRule);
    // setChecked() doesn't emit clicked either, so load() enables or disables the lists directly.
    connect(m_usedCheck, &QCheckBox::clicked, this, &IoAssignmentDialog::onUsedToggled);
    connect(m_changeButton, &QPushButton::clicked, this, &IoAssignmentDialog::confirm);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

int IoAssignmentDialog::openFor(QLineEdit *field, const QString &caption, IoLineKind kind)
{
    // Without a field nothing opens, and the call reports a cancel.
    if (!field)
        return QDialog::Rejected;
    // The field's Tag property fills %1 of the caption; a field without it gives 0.
    setWindowTitle(caption.arg(field->property("Tag").toInt()));
    m_kind = kind;
    m_code = field->text();
    // exec() triggers showEvent(), which loads m_code. The field changes only after confirm() has
    // rewritten m_code and accepted.
    const int result = exec();
    if (result == QDialog::Accepted)
        field->setText(m_code);
    return result;
}

void IoAssignmentDialog::editSensor(QLineEdit *field)
{
    openFor(field, tr("Настройка датчика Sens%1"), IoLineKind::Sensor);
}

void IoAssignmentDialog::editIoLine(QLineEdit *field) { openFor(field, tr("Настройка I/O #%1"), IoLineKind::InOut); }

void IoAssignmentDialog::editRelay(QLineEdit *field) { openFor(field, tr("Настройка реле #%1"), IoLineKind::Relay); }

QGroupBox *IoAssignmentDialog::shownGroup() const
{
    switch (m_kind) {
    case IoLineKind::Sensor:
        return m_sensorGroup;
    case IoLineKind::InOut:
        return m_ioLineGroup;
    case IoLineKind::Relay:
        return m_relayGroup;
    }
    return m_sensorGroup;
}

void IoAssignmentDialog::setFieldsEnabled(bool on)
{
    // findChildren searches recursively, so the place and action lists inside the row widget are
    // included. The used check box lies outside the groups and stays enabled.
    for (QComboBox *c : shownGroup()->findChildren<QComboBox *>())
        c->setEnabled(on);
}

void IoAssignmentDialog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // load() runs on every show, so a reused dialog reflects the latest kind and field text.
    const bool loaded = load();
    adjustSize(); // to the one group shown
    if (loaded)
        return;
    // Told after the dialog is up, then closed as cancelled.
    QTimer::singleShot(0, this, [this] {
        if (m_prompt)
            m_prompt->information(ioassign::badCodeText());
        reject();
    });
}

bool IoAssignmentDialog::load()
{
    for (QGroupBox *g : {m_sensorGroup, m_ioLineGroup, m_relayGroup})
        g->setVisible(g == shownGroup());
    const std::optional<IoAssignment> a = ioassign::parse(m_kind, m_code);
    // An unused line is valid: the box is cleared and the lists are disabled but keep their
    // previous selection.
    if (a && !a->used) {
        m_usedCheck->setChecked(false);
        setFieldsEnabled(false);
        return true;
    }
    m_usedCheck->setChecked(true);
    setFieldsEnabled(true);
    // A code that fails to parse leaves the group checked and enabled; showEvent() then cancels
    // the dialog.
    if (!a)
        return false;
    switch (m_kind) {
    case IoLineKind::Sensor:
        m_sensorPlace->setCurrentIndex(a->place);
        m_sensorPassage->setCurrentIndex(a->passage);
        m_sensorContact->setCurrentIndex(a->contact);
        break;
    case IoLineKind::InOut:
        m_ioDirection->setCurrentIndex(a->output ? 1 : 0);
        // The direction must be applied first. For an output only the action list gets the parsed
        // index, and the hidden place list keeps its old one.
        applyIoDirectionRule();
        if (a->output)
            m_ioAction->setCurrentIndex(a->action);
        else
            m_ioPlace->setCurrentIndex(a->place);
        m_ioPassage->setCurrentIndex(a->passage);
        m_ioContact->setCurrentIndex(a->contact);
        break;
    case IoLineKind::Relay:
        m_relayAction->setCurrentIndex(a->action);
        m_relayPassage->setCurrentIndex(a->passage);
        m_relayContact->setCurrentIndex(a->contact);
        break;
    }
    return true;
}

void IoAssignmentDialog::applyIoDirectionRule()
{
    const bool output = m_ioDirection->currentIndex() == 1;
    m_ioPlaceLabel->setText(output ? tr("Действие:") : tr("Расположение:"));
    m_ioPlace->setVisible(!output);
    m_ioAction->setVisible(output);
}

void IoAssignmentDialog::onUsedToggled()
{
    setFieldsEnabled(m_usedCheck->isChecked());
}

IoAssignment IoAssignmentDialog::shown() const
{
    IoAssignment a;
    // A cleared check box still sends the current list indices, with used set to false.
    a.used = m_usedCheck->isChecked();
    switch (m_kind) {
    case IoLineKind::Sensor:
        a.place = m_sensorPlace->currentIndex();
        a.passage = m_sensorPassage->currentIndex();
        a.contact = m_sensorContact->currentIndex();
        break;
    case IoLineKind::InOut:
        // Index 1 of the direction list means output; place and action are both taken whatever the
        // direction.
        a.output = m_ioDirection->currentIndex() == 1;
        a.place = m_ioPlace->currentIndex();
        a.action = m_ioAction->currentIndex();
        a.passage = m_ioPassage->currentIndex();
        a.contact = m_ioContact->currentIndex();
        break;
    case IoLineKind::Relay:
        a.action = m_relayAction->currentIndex();
        a.passage = m_relayPassage->currentIndex();
        a.contact = m_relayContact->currentIndex();
        break;
    }
    return a;
}

void IoAssignmentDialog::confirm()
{
    // Accepting ends exec(), and openFor() then copies m_code into the field.
    m_code = ioassign::compose(m_kind, shown());
    accept();
}

} // namespace kesta
