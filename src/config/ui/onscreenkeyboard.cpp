/*
 * Builds one tool button per KeySequence::keyboard() entry on a grid of kKeySize cells, and turns
 * each click into keyClicked with that key's code.
 */
#include "onscreenkeyboard.h"

#include "keysequence.h"

#include <QToolButton>

namespace kesta {

OnScreenKeyboard::OnScreenKeyboard(bool shifted, QWidget *parent)
    : QWidget(parent)
    , m_shifted(shifted)
{
    setFixedSize(KeySequence::kKeyboardColumns * kKeySize, KeySequence::kKeyboardRows * kKeySize);
    for (const KeyCap &k : KeySequence::keyboard()) {
        auto *b = new QToolButton(this);
        b->setObjectName(QStringLiteral("Key%1").arg(k.code));
        // "&" would mark a mnemonic.
        QString caption = shifted ? k.shifted : k.plain;
        b->setText(caption.replace(QLatin1Char('&'), QStringLiteral("&&")));
        // Clicking a button never takes keyboard focus.
        b->setFocusPolicy(Qt::NoFocus);
        // For example, a key at column 2, row 1 with span 3 sits at x 80, y 40 and is 120 by 40
        // pixels.
        b->setGeometry(k.column * kKeySize, k.row * kKeySize, k.span * kKeySize, kKeySize);
        const quint8 code = k.code;
        connect(b, &QToolButton::clicked, this, [this, code] { emit keyClicked(code); });
    }
}

QToolButton *OnScreenKeyboard::key(quint8 code) const
{
    return findChild<QToolButton *>(QStringLiteral("Key%1").arg(code), Qt::FindDirectChildrenOnly);
}

} // namespace kesta
