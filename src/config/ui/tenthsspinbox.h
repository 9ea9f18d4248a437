#pragma once
// Spin box for a time in seconds with one decimal, kept as whole tenths so
// that what the operator types (2.3) is exactly what is stored (23). A time
// typed past the maximum becomes the maximum (700 → 600.0).

#include "clampingspinbox.h"

namespace kesta {

class TenthsSpinBox : public ClampingSpinBox
{
    Q_OBJECT
public:
    explicit TenthsSpinBox(QWidget *parent = nullptr);

protected:
    QString textFromValue(int value) const override;
    int valueFromText(const QString &text) const override;
    QValidator::State checkSyntax(QString &text, int &pos) const override;
    std::optional<qint64> typedNumber(const QString &text) const override;
};

} // namespace kesta
