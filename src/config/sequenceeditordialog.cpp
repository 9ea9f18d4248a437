/*
 * A modal dialog that edits a key sequence with two on-screen keyboards, one unshifted and one
 * shifted. edit() stores the target and the field text and runs exec(). The show event parses that
 * text into m_seq and chooses the visible keyboard. Key clicks, the shift checkbox and Clear
 * change m_seq, and each change is redrawn by hextoview into the hidden Edit1 and the key row.
 * Apply turns m_seq back into field text, emits applied with the target and closes. Cancel makes
 * edit() return nullopt.
 */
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
    // The display row has a 5-pixel margin on each side around kDisplayKeys key cells, and is one
    // cell high.
    KeyBoard3->setFixedSize(5 + kDisplayKeys * key + 5, 5 + key + 5);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // Edit1 is never shown; hextoview keeps the sequence's codes in it.
    Edit1->setVisible(false);
    CheckBox1 = new QCheckBox(QStringLiteral("LEFT SHIFT"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));

    // Only one keyboard is visible at a time; showKeyboard picks the one that matches the
    // sequence's shift.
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
    // The help text is drawn at three quarters of the dialog's font size.
    small.setPointSizeF(small.pointSizeF() * 0.75);
    help->setFont(small);

    Button3 = new QPushButton(QStringLiteral("Очистить"), this);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button1 = new QPushButton(QStringLiteral("Отмена"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2 = new QPushButton(QStringLiteral("Применить"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    // Auto-default is off on every button, so Enter presses Apply whichever button has focus.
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

    connect(AdvKeyBoard1, &OnScreenKeyboard::keyClicked, this, &SequenceEditorDialog::AdvKeyBoard1KeyClick);
    connect(AdvKeyBoard2, &OnScreenKeyboard::keyClicked, this, &SequenceEditorDialog::AdvKeyBoard2KeyClick);
    // clicked fires only when the user clicks, so FormShow's setChecked does not call
    // RadioButton2Click again.
    connect(CheckBox1, &QCheckBox::clicked, this, &SequenceEditorDialog::RadioButton2Click);
    connect(Button3, &QPushButton::clicked, this, &SequenceEditorDialog::Button3Click);
    connect(Button1, &QPushButton::clicked, this, &SequenceEditorDialog::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &SequenceEditorDialog::Button2Click);
}

std::optional<QString> SequenceEditorDialog::edit(const QString &title, int target, const QString &text)
{
    setWindowTitle(title);
    // The target and text must be stored before exec(), because the show event reads code to fill
    // the dialog.
    tip = target;
    code = text;
    m_result.reset();
    // Cancel or closing the window gives nullopt; only Apply leaves m_result set.
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return m_result;
}

void SequenceEditorDialog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    FormShow();
}

void SequenceEditorDialog::FormShow()
{
    m_result.reset();
    // Each show starts again from the stored text, which drops edits not applied in an earlier
    // show.
    m_seq = KeySequence::fromField(code);
    CheckBox1->setChecked(m_seq.shift());
    showKeyboard();
    hextoview();
}

void SequenceEditorDialog::showKeyboard()
{
    AdvKeyBoard2->setVisible(m_seq.shift());
    AdvKeyBoard1->setVisible(!m_seq.shift());
}

void SequenceEditorDialog::addKey(quint8 keyCode)
{
    // The view is redrawn only when add reports that the key was taken.
    if (m_seq.add(keyCode))
        hextoview();
}

void SequenceEditorDialog::AdvKeyBoard1KeyClick(quint8 keyCode)
{
    addKey(keyCode);
}

void SequenceEditorDialog::AdvKeyBoard2KeyClick(quint8 keyCode)
{
    addKey(keyCode);
}

void SequenceEditorDialog::hextoview()
{
    Edit1->setText(m_seq.codes());
    // The old key labels are deleted first so that rows do not pile up. Only direct children are
    // deleted, and those are the labels this method adds.
    qDeleteAll(KeyBoard3->findChildren<QLabel *>(Qt::FindDirectChildrenOnly));
    const int size = OnScreenKeyboard::kKeySize;
    const QStringList names = m_seq.names();
    for (int i = 0; i < names.size(); ++i) {
        // The display row only shows the keys; it takes no clicks.
        auto *k = new QLabel(names.at(i), KeyBoard3);
        k->setTextFormat(Qt::PlainText);
        k->setAlignment(Qt::AlignCenter);
        k->setFrameStyle(QFrame::Panel | QFrame::Raised);
        // Cell i sits at x = 5 + i × kKeySize, after the row's margin; the third key is at 5 + 2 ×
        // kKeySize.
        k->setGeometry(5 + size * i, 5, size, size);
        k->show();
    }
}

void SequenceEditorDialog::RadioButton2Click()
{
    // Shift is part of the sequence, so the row is redrawn and the keyboards are swapped.
    m_seq.setShift(CheckBox1->isChecked());
    hextoview();
    showKeyboard();
}

void SequenceEditorDialog::Button3Click()
{
    m_seq.clear();
    hextoview();
}

void SequenceEditorDialog::Button1Click()
{
    reject();
}

void SequenceEditorDialog::Button2Click()
{
    // m_result is set before accept() so that edit() can return it; applied carries the target
    // passed to edit().
    m_result = m_seq.toField();
    emit applied(tip, *m_result);
    accept();
}

} // namespace kesta
