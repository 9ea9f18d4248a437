#include "clampingspinbox.h"

#include <limits>

namespace kesta {

namespace {

// More digits than this are past every limit a field has.
constexpr int kMaxDigits = 18;

} // namespace

ClampingSpinBox::ClampingSpinBox(QWidget *parent)
    : QSpinBox(parent)
{
}

QString ClampingSpinBox::bare(const QString &text) const
{
    QString t = text;
    if (!prefix().isEmpty() && t.startsWith(prefix()))
        t.remove(0, prefix().size());
    if (!suffix().isEmpty() && t.endsWith(suffix()))
        t.chop(suffix().size());
    return t.trimmed();
}

QValidator::State ClampingSpinBox::checkSyntax(QString &text, int &pos) const
{
    const QString t = bare(text);
    if (t.isEmpty())
        return QValidator::Intermediate;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const bool sign = i == 0 && t[i] == QLatin1Char('-') && minimum() < 0;
        if (!sign && (t[i] < QLatin1Char('0') || t[i] > QLatin1Char('9')))
            return QValidator::Invalid;
    }
    // Within the limits the spin box decides as always.
    const QValidator::State own = QSpinBox::validate(text, pos);
    return own == QValidator::Invalid ? QValidator::Intermediate : own;
}

std::optional<qint64> ClampingSpinBox::typedNumber(const QString &text) const
{
    const QString t = bare(text);
    if (t.isEmpty())
        return std::nullopt;
    const bool negative = t.startsWith(QLatin1Char('-'));
    const QString digits = negative ? t.mid(1) : t;
    if (digits.isEmpty())
        return std::nullopt;
    if (digits.size() > kMaxDigits)
        return negative ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    bool ok = false;
    const qint64 v = digits.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return negative ? -v : v;
}

QValidator::State ClampingSpinBox::validate(QString &text, int &pos) const
{
    const QValidator::State syntax = checkSyntax(text, pos);
    if (syntax == QValidator::Invalid)
        return syntax;
    const std::optional<qint64> v = typedNumber(text);
    if (!v)
        return syntax == QValidator::Acceptable ? QValidator::Intermediate : syntax;
    // A number past the maximum can't come back by typing more: it is the
    // maximum now, shown as such.
    if (*v > maximum()) {
        text = prefix() + textFromValue(maximum()) + suffix();
        pos = int(text.size() - suffix().size());
        return QValidator::Acceptable;
    }
    // Below the minimum more digits may still follow; fixup clamps it.
    if (*v < minimum())
        return QValidator::Intermediate;
    return QValidator::Acceptable;
}

void ClampingSpinBox::fixup(QString &text) const
{
    const std::optional<qint64> v = typedNumber(text);
    if (!v)
        return;
    if (*v < minimum())
        text = prefix() + textFromValue(minimum()) + suffix();
    else if (*v > maximum())
        text = prefix() + textFromValue(maximum()) + suffix();
}

} // namespace kesta
