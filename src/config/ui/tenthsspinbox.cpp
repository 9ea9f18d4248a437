/*
 * Spin box that holds a time in whole tenths of a second and shows it with one decimal. Text comes
 * in through parseTenths() and goes out through formatTenths(). checkSyntax() rejects keystrokes
 * that cannot form such a time, and typedNumber() hands the base class the value before it is
 * limited to the range.
 */
#include "tenthsspinbox.h"

#include "doorrecord.h"

#include <QLocale>

namespace kesta {

TenthsSpinBox::TenthsSpinBox(QWidget *parent)
    : ClampingSpinBox(parent)
{
    setRange(0, kTenthsMax);
    setSingleStep(1);
    setAccelerated(true);
}

QString TenthsSpinBox::textFromValue(int value) const
{
    // A negative value is shown as 0. The locale's decimal point is used, so 23 shows as "2.3" or
    // "2,3".
    return formatTenths(quint32(qMax(0, value)), locale().decimalPoint().at(0));
}

int TenthsSpinBox::valueFromText(const QString &text) const
{
    const std::optional<quint32> t = parseTenths(text);
    // Text that does not parse keeps the current value, and a value above the maximum becomes the
    // maximum.
    return t ? int(qMin<quint32>(*t, quint32(maximum()))) : value();
}

QValidator::State TenthsSpinBox::checkSyntax(QString &text, int &) const
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QValidator::Intermediate;
    int separators = 0;
    int decimals = 0;
    for (QChar c : t) {
        if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
            ++separators;
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            if (separators)
                ++decimals;
        } else {
            return QValidator::Invalid;
        }
    }
    // A second separator or a second decimal digit is refused outright, so "2.35" cannot be typed.
    if (separators > 1 || decimals > 1)
        return QValidator::Invalid;
    return parseTenths(t) ? QValidator::Acceptable : QValidator::Intermediate;
}

std::optional<qint64> TenthsSpinBox::typedNumber(const QString &text) const
{
    const std::optional<quint32> t = parseTenths(text.trimmed());
    if (!t)
        return std::nullopt;
    // Unlike valueFromText(), this returns the typed tenths before they are limited to the
    // maximum.
    return qint64(*t);
}

} // namespace kesta
