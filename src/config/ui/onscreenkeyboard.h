#pragma once
// An on-screen keyboard of the 52 keys of KeySequence::keyboard(), 40 by 40
// pixels a key on a 40-pixel grid, captioned without or with Shift. A press
// reports the key's usage code.

#include <QWidget>

class QToolButton;

namespace kesta {

class OnScreenKeyboard : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kKeySize = 40;

    OnScreenKeyboard(bool shifted, QWidget *parent = nullptr);

    bool shifted() const { return m_shifted; }
    // The button of a key code (objectName "Key" + decimal code), or null.
    QToolButton *key(quint8 code) const;

signals:
    void keyClicked(quint8 code);

private:
    bool m_shifted;
};

} // namespace kesta
