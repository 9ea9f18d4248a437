#include "sequenceeditordialog.h"

#include "onscreenkeyboard.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kesta {

namespace {

const QString kHelpText = QStringLiteral(
    "* - текущее значение указано для английской раскладки клавиатуры с не нажатой клавишей<br>Caps Lock. В "
    "остальных случаях значение может отличаться. Например, указанное здесь значение<br>\"<b>KEY:</b>\"  в "
    "русской раскладке будет выглядеть как \"<b>ЛУНЖ</b>\".");

} // namespace

SequenceEditorDialog::SequenceEditorDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm7"));
    setWindowTitle(QStringLiteral("Клавиатура"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(true);
    setFixedSize(kClientWidth, kClientHeight);

    auto *valueCaption = new QLabel(QStringLiteral("Значение: * "), this);
    valueCaption->setObjectName(QStringLiteral("Label1"));
    KeyBoard3 = new QWidget(this);
    KeyBoard3->setObjectName(QStringLiteral("KeyBoard3"));
    const int key = OnScreenKeyboard::kKeySize;
    KeyBoard3->setFixedSize(5 + kDisplayKeys * key + 5, 5 + key + 5);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setVisible(false);
    CheckBox1 = new QCheckBox(QStringLiteral("LEFT SHIFT"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));

    AdvKeyBoard1 = new OnScreenKeyboard(false, this);
    AdvKeyBoard1->setObjectName(QStringLiteral("AdvKeyBoard1"));
    AdvKeyBoard2 = new OnScreenKeyboard(true, this);
    AdvKeyBoard2->setObjectName(QStringLiteral("AdvKeyBoard2"));
    AdvKeyBoard2->setVisible(false);

    auto *help = new QLabel(kHelpText, this);
    help->setObjectName(QStringLiteral("HTMLabel1"));
    help->setTextFormat(Qt::RichText);
    help->setWordWrap(true);
    QFont small = help->font();
    small.setPointSizeF(small.pointSizeF() * 0.75);
    help->setFont(small);

    Button3 = new QPushButton(QStringLiteral("Очистить"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button1 = new QPushButton(QStringLiteral("Отмена"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("Применить"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setDefault(true);
    for (QPushButton *b : {Button1, Button2, Button3})
        b->setAutoDefault(false);

    auto *top = new QHBoxLayout;
    top->addWidget(valueCaption);
    top->addWidget(KeyBoard3);
    top->addStretch(1);
    top->addWidget(CheckBox1);
    auto *keys = new QHBoxLayout;
    keys->addStretch(1);
    keys->addWidget(AdvKeyBoard1);
    keys->addWidget(AdvKeyBoard2);
    keys->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(Button3);
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(10, 10, 10, 10);
    v->setSpacing(10);
    v->addLayout(top);
    v->addLayout(keys);
    v->addWidget(help);
    v->addStretch(1);
    v->addLayout(buttons);

    for (OnScreenKeyboard *k : {AdvKeyBoard1, AdvKeyBoard2})
        connect(k, &OnScreenKeyboard::keyClicked, this, &SequenceEditorDialog::onKeyClicked);
    connect(CheckBox1, &QCheckBox::clicked, this, &SequenceEditorDialog::onShiftToggled);
    connect(Button3, &QPushButton::clicked, this, &SequenceEditorDialog::clearKeys);
    connect(Button1, &QPushButton::clicked, this, &SequenceEditorDialog::cancel);
    connect(Button2, &QPushButton::clicked, this, &SequenceEditorDialog::apply);
}

std::optional<QString> SequenceEditorDialog::edit(const QString &title, int target, const QString &text)
{
    setWindowTitle(title);
    tip = target;
    code = text;
    m_result.reset();
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return m_result;
}

void SequenceEditorDialog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    loadSequence();
}

void SequenceEditorDialog::loadSequence()
{
    m_result.reset();
    m_seq = KeySequence::fromField(code);
    CheckBox1->setChecked(m_seq.shift());
    showKeyboard();
    showComposedKeys();
}

void SequenceEditorDialog::showKeyboard()
{
    AdvKeyBoard2->setVisible(m_seq.shift());
    AdvKeyBoard1->setVisible(!m_seq.shift());
}

void SequenceEditorDialog::onKeyClicked(quint8 keyCode)
{
    // A seventh key is not taken.
    if (m_seq.add(keyCode))
        showComposedKeys();
}

void SequenceEditorDialog::showComposedKeys()
{
    Edit1->setText(m_seq.codes());
    qDeleteAll(KeyBoard3->findChildren<QLabel *>(Qt::FindDirectChildrenOnly));
    const int size = OnScreenKeyboard::kKeySize;
    const QStringList names = m_seq.names();
    for (int i = 0; i < names.size(); ++i) {
        // The display row only shows the keys; it takes no clicks.
        auto *k = new QLabel(names.at(i), KeyBoard3);
        k->setTextFormat(Qt::PlainText);
        k->setAlignment(Qt::AlignCenter);
        k->setFrameStyle(QFrame::Panel | QFrame::Raised);
        k->setGeometry(5 + size * i, 5, size, size);
        k->show();
    }
}

void SequenceEditorDialog::onShiftToggled()
{
    m_seq.setShift(CheckBox1->isChecked());
    showComposedKeys();
    showKeyboard();
}

void SequenceEditorDialog::clearKeys()
{
    m_seq.clear();
    showComposedKeys();
}

void SequenceEditorDialog::cancel()
{
    reject();
}

void SequenceEditorDialog::apply()
{
    m_result = m_seq.toField();
    emit applied(tip, *m_result);
    accept();
}

} // namespace kesta
