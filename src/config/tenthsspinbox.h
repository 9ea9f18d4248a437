#pragma once
// Spin box for a time in seconds with one decimal, kept as whole tenths so
// that what the operator types (2.3) is exactly what is stored (23).

#include <QSpinBox>

namespace kesta {

class TenthsSpinBox : public QSpinBox
{
    Q_OBJECT
public:
    explicit TenthsSpinBox(QWidget *parent = nullptr);

protected:
    QString textFromValue(int value) const override;
    int valueFromText(const QString &text) const override;
    QValidator::State validate(QString &text, int &pos) const override;
};

} // namespace kesta
