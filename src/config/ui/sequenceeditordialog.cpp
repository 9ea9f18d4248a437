/*
 * Edits a key sequence for one target field in a modal dialog. edit() or setField() stores the
 * field's text; each showing rebuilds a KeySequence from it, and from then on clicks on either
 * on-screen keyboard, typed keys, the "LEFT SHIFT" box and "Очистить" all change that one m_seq.
 * After each change showComposedKeys() redraws the display row from it. "Применить" turns m_seq
 * back into field text, emits it with the target number and accepts the dialog, which is how
 * edit() returns a value.
 */
#include "sequenceeditordialog.h"

#include "onscreenkeyboard.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kesta {

namespace {

// QT_TRANSLATE_NOOP only marks the text for translation under the class's context, so that
// tr(kHelpText) in the constructor can find the translated text at run time.
const char *const kHelpText = QT_TRANSLATE_NOOP(
    "kesta::SequenceEditorDialog",
    "* - текущее значение указано для английской раскладки клавиатуры с не нажатой клавишей<br>Caps Lock. В "
    "остальных случаях значение может отличаться. Например, указанное здесь значение<br>\"<b>KEY:</b>\"  в "
    "русской раскладке будет выглядеть как \"<b>ЛУНЖ</b>\".");

} // namespace

SequenceEditorDialog::SequenceEditorDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TForm7"));
    setWindowTitle(tr("Клавиатура"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setModal(true);
    setFixedSize(kClientWidth, kClientHeight);

    auto *valueCaption = new QLabel(tr("Значение: * "), this);
    valueCaption->setObjectName(QStringLiteral("Label1"));
    m_keysRow = new QFrame(this);
    m_keysRow->setObjectName(QStringLiteral("KeyBoard3"));
    const int key = OnScreenKeyboard::kKeySize;
    // A 5-pixel margin on each side around room for kDisplayKeys keys in a row, the same offsets
    // showComposedKeys() uses when it places the labels.
    m_keysRow->setFixedSize(5 + kDisplayKeys * key + 5, 5 + key + 5);
    // The place where typed keys land: it has the focus when the dialog opens.
    m_keysRow->setFocusPolicy(Qt::StrongFocus);
    m_keysRow->setStyleSheet(QStringLiteral("#KeyBoard3 { border: 1px solid palette(mid); }"
                                            "#KeyBoard3:focus { border: 2px solid palette(highlight); }"));
    m_keysRow->setToolTip(tr("Клавиши можно набирать и на клавиатуре компьютера; Backspace удаляет последнюю."));
    valueCaption->setBuddy(m_keysRow);
    m_codesEdit = new QLineEdit(this);
    m_codesEdit->setObjectName(QStringLiteral("Edit1"));
    // Kept hidden; it only mirrors m_seq.codes() each time the display row is redrawn.
    m_codesEdit->setVisible(false);
    m_shiftCheck = new QCheckBox(QStringLiteral("LEFT SHIFT"), this);
    m_shiftCheck->setObjectName(QStringLiteral("CheckBox1"));

    m_plainKeyboard = new OnScreenKeyboard(false, this);
    m_plainKeyboard->setObjectName(QStringLiteral("AdvKeyBoard1"));
    m_shiftKeyboard = new OnScreenKeyboard(true, this);
    m_shiftKeyboard->setObjectName(QStringLiteral("AdvKeyBoard2"));
    // Only one keyboard shows at a time; showKeyboard() picks it from the sequence's shift state.
    m_shiftKeyboard->setVisible(false);

    auto *help = new QLabel(tr(kHelpText), this);
    help->setObjectName(QStringLiteral("HTMLabel1"));
    help->setTextFormat(Qt::RichText);
    help->setWordWrap(true);
    QFont small = help->font();
    small.setPointSizeF(small.pointSizeF() * 0.75);
    help->setFont(small);

    m_clearButton = new QPushButton(tr("Очистить"), this);
    m_clearButton->setObjectName(QStringLiteral("Button3"));
    m_cancelButton = new QPushButton(tr("Отмена"), this);
    m_cancelButton->setObjectName(QStringLiteral("Button1"));
    m_applyButton = new QPushButton(tr("Применить"), this);
    m_applyButton->setObjectName(QStringLiteral("Button2"));
    // Enter presses "Применить" as the default button; turning auto-default off on all three keeps
    // a focused button from taking Enter instead.
    m_applyButton->setDefault(true);
    for (QPushButton *b : {m_cancelButton, m_applyButton, m_clearButton})
        b->setAutoDefault(false);

    auto *top = new QHBoxLayout;
    top->addWidget(valueCaption);
    top->addWidget(m_keysRow);
    top->addStretch(1);
    top->addWidget(m_shiftCheck);
    auto *keys = new QHBoxLayout;
    keys->addStretch(1);
    keys->addWidget(m_plainKeyboard);
    keys->addWidget(m_shiftKeyboard);
    keys->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_clearButton);
    buttons->addStretch(1);
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_applyButton);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(10, 10, 10, 10);
    v->setSpacing(10);
    v->addLayout(top);
    v->addLayout(keys);
    v->addWidget(help);
    v->addStretch(1);
    v->addLayout(buttons);

    for (OnScreenKeyboard *k : {m_plainKeyboard, m_shiftKeyboard})
        connect(k, &OnScreenKeyboard::keyClicked, this, &SequenceEditorDialog::onKeyClicked);
    // clicked is emitted only by the operator's click, so the setChecked() call in loadSequence()
    // does not run onShiftToggled().
    connect(m_shiftCheck, &QCheckBox::clicked, this, &SequenceEditorDialog::onShiftToggled);
    connect(m_clearButton, &QPushButton::clicked, this, &SequenceEditorDialog::clearKeys);
    connect(m_cancelButton, &QPushButton::clicked, this, &SequenceEditorDialog::cancel);
    connect(m_applyButton, &QPushButton::clicked, this, &SequenceEditorDialog::apply);
}

std::optional<QString> SequenceEditorDialog::edit(const QString &title, int target, const QString &text)
{
    setWindowTitle(title);
    setField(target, text);
    // A result from an earlier run cannot leak into this one; loadSequence() clears it again when
    // the dialog shows.
    m_result.reset();
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return m_result;
}

void SequenceEditorDialog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // The sequence is loaded on every showing, so text given through setField() before exec() is
    // what the dialog opens with.
    loadSequence();
    m_keysRow->setFocus(Qt::OtherFocusReason);
}

void SequenceEditorDialog::keyPressEvent(QKeyEvent *e)
{
    // Shortcuts with Ctrl, Alt or Meta never add keys; they go to the dialog's normal handling.
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        QDialog::keyPressEvent(e);
        return;
    }
    std::optional<quint8> code;
    switch (e->key()) {
    case Qt::Key_Backspace:
        if (m_seq.removeLast())
            showComposedKeys();
        return;
    // Home, End and the space bar are mapped to fixed codes, because keyTyping() works from the
    // typed text.
    case Qt::Key_Home: code = 74; break;
    case Qt::Key_End: code = 77; break;
    case Qt::Key_Space: code = 44; break;
    default: code = KeySequence::keyTyping(e->text()); break;
    }
    // Keys with no code, such as Enter and Escape, fall through to QDialog, which applies through
    // the default button or rejects.
    if (!code) {
        QDialog::keyPressEvent(e); // Enter, Escape
        return;
    }
    onKeyClicked(*code);
}

void SequenceEditorDialog::loadSequence()
{
    m_result.reset();
    m_seq = KeySequence::fromField(m_fieldText);
    m_shiftCheck->setChecked(m_seq.shift());
    showKeyboard();
    showComposedKeys();
}

void SequenceEditorDialog::showKeyboard()
{
    m_shiftKeyboard->setVisible(m_seq.shift());
    m_plainKeyboard->setVisible(!m_seq.shift());
}

void SequenceEditorDialog::onKeyClicked(quint8 keyCode)
{
    // A seventh key is not taken.
    if (m_seq.add(keyCode))
        showComposedKeys();
}

void SequenceEditorDialog::showComposedKeys()
{
    m_codesEdit->setText(m_seq.codes());
    // The display row is rebuilt from scratch: the labels of the previous drawing are deleted
    // first, so a shorter sequence leaves no stale keys behind.
    qDeleteAll(m_keysRow->findChildren<QLabel *>(Qt::FindDirectChildrenOnly));
    const int size = OnScreenKeyboard::kKeySize;
    const QStringList names = m_seq.names();
    for (int i = 0; i < names.size(); ++i) {
        // The display row only shows the keys; it takes no clicks.
        auto *k = new QLabel(names.at(i), m_keysRow);
        k->setTextFormat(Qt::PlainText);
        k->setAlignment(Qt::AlignCenter);
        k->setFrameStyle(QFrame::Panel | QFrame::Raised);
        // Key i sits at x = 5 + size·i; for example, the third key (i = 2) starts at 5 + 2·size,
        // inside the frame sized in the constructor.
        k->setGeometry(5 + size * i, 5, size, size);
        k->show();
    }
}

void SequenceEditorDialog::onShiftToggled()
{
    m_seq.setShift(m_shiftCheck->isChecked());
    // The keys are redrawn as well as the keyboard, because the shift state is part of the
    // sequence.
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
    // m_result is set before accept(), so that edit() finds it once exec() returns.
    m_result = m_seq.toField();
    emit applied(m_tip, *m_result);
    accept();
}

} // namespace kesta
