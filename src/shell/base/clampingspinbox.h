#pragma once
// A number field that takes a typed value past its limits as the nearest
// limit: typing 30 where 26 is the maximum shows 26 at once, and a value left
// below the minimum becomes the minimum when the field is left or Enter is
// pressed. No keystroke is dropped because the number grew too large.

#include <QSpinBox>
#include <optional>

namespace kesta {

class ClampingSpinBox : public QSpinBox
{
    Q_OBJECT
public:
    explicit ClampingSpinBox(QWidget *parent = nullptr);

protected:
    QValidator::State validate(QString &text, int &pos) const final;
    void fixup(QString &text) const final;

    // Whether the text can be or become a value, ignoring the limits. The
    // plain spin box's own check by default.
    virtual QValidator::State checkSyntax(QString &text, int &pos) const;
    // The number a complete text stands for, limits aside; nullopt while it
    // is not one. Plain decimal digits by default.
    virtual std::optional<qint64> typedNumber(const QString &text) const;

private:
    QString bare(const QString &text) const;
};

} // namespace kesta
