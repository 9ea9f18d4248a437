/*
 * Defines the key type codes the keys page works with: their stored and translated names, which
 * codes each device type offers and accepts, how a typed key number is checked and parsed, and the
 * filter list with its rule. The panel fills its type combo from keyTypeItems, limits and checks
 * numbers with numberTextFits and parseDecimal, and maps filter indices to filterShows.
 */
#include "keytypes.h"

#include "protocol.h"

#include <QCoreApplication>

#include <array>

namespace kesta::keys {

namespace {

// The names as key files store them; shown in the interface language.
const char *const kNames[11] = {
    nullptr,
    QT_TRANSLATE_NOOP("KeyTypes", "Обычный ключ"),
    QT_TRANSLATE_NOOP("KeyTypes", "Системный ключ «Контроль»"),
    QT_TRANSLATE_NOOP("KeyTypes", "Системный ключ «Открыто»"),
    QT_TRANSLATE_NOOP("KeyTypes", "Системный ключ «Закрыто»"),
    QT_TRANSLATE_NOOP("KeyTypes", "Системный ключ «Контроль/Открыто»"),
    QT_TRANSLATE_NOOP("KeyTypes", "Системный ключ «Контроль/Закрыто»"),
    QT_TRANSLATE_NOOP("KeyTypes", "Мастер-карта"),
    QT_TRANSLATE_NOOP("KeyTypes", "Радиобрелок"),
    QT_TRANSLATE_NOOP("KeyTypes", "Мастер-радиобрелок"),
    QT_TRANSLATE_NOOP("KeyTypes", "Системный радиобрелок"),
};

// Built once on first use; entries outside kFirstKeyType through kLastKeyType stay empty, since
// kNames[0] is null.
const std::array<QString, 11> &names()
{
    static const std::array<QString, 11> n = [] {
        std::array<QString, 11> out;
        for (int code = kFirstKeyType; code <= kLastKeyType; ++code)
            out[std::size_t(code)] = QString::fromUtf8(kNames[code]);
        return out;
    }();
    return n;
}

bool allDigits(QStringView text)
{
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

QString keyTypeName(int code)
{
    if (code < kFirstKeyType || code > kLastKeyType)
        return {};
    return names()[std::size_t(code)];
}

QString keyTypeTitle(int code)
{
    if (code < kFirstKeyType || code > kLastKeyType)
        return {};
    // Unlike keyTypeName, which returns the text untranslated, this passes the name through the
    // "KeyTypes" translation context.
    return QCoreApplication::translate("KeyTypes", kNames[code]);
}

std::vector<quint8> keyTypeItems(quint16 deviceType)
{
    // Device type 0 offers all ten codes, a radio device codes 1 and 8 to 10, and any other device
    // codes 1 to 7.
    if (deviceType == 0)
        return {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    if (deviceType == proto::type::Radio)
        return {1, 8, 9, 10};
    return {1, 2, 3, 4, 5, 6, 7};
}

int getKeyTypesIdx(const std::vector<quint8> &items, quint8 code)
{
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] == code)
            return int(i);
    // A code missing from the list maps to index 0, the first item.
    return 0;
}

bool deviceTakesKeyType(quint16 deviceType, quint8 code)
{
    if (deviceType == 0)
        return true;
    // A radio device refuses codes 2 to 7; other devices refuse the radio types.
    if (deviceType == proto::type::Radio)
        return !(code >= 2 && code <= 7);
    return !isRadioType(code);
}

bool numberTextFits(QStringView text, quint8 code)
{
    if (text.isEmpty() || !allDigits(text))
        return false;
    // Both upper limits compare text of equal length, where string order is number order:
    // "4294967296" fails the radio limit and "4294967295" passes it.
    if (isRadioType(code))
        return text.size() < 10 || (text.size() == 10 && text <= u"4294967295");
    return text.size() < 20 || (text.size() == 20 && text <= u"18446744073709551615");
}

std::optional<quint64> parseDecimal(QStringView text)
{
    if (text.isEmpty())
        return std::nullopt;
    quint64 v = 0;
    for (QChar c : text) {
        // A character below '0' wraps around in the unsigned subtraction, so the single test d > 9
        // refuses every non-digit.
        const unsigned d = unsigned(c.unicode()) - u'0';
        // This refuses v * 10 + d before it overflows: with v = 1844674407370955161, d = 6 is
        // refused, while d = 5 gives 18446744073709551615.
        if (d > 9 || v > (~quint64(0) - d) / 10)
            return std::nullopt;
        v = v * 10 + d;
    }
    return v;
}

QStringList keyFilterItems()
{
    // applyFilter casts the combo index to KeyFilter, so this order must follow the order of the
    // KeyFilter values.
    return {QCoreApplication::translate("KeyTypes", "все ключи"),
            QCoreApplication::translate("KeyTypes", "обычные ключи"),
            QCoreApplication::translate("KeyTypes", "системные ключи"),
            QCoreApplication::translate("KeyTypes", "мастер-ключи"),
            QCoreApplication::translate("KeyTypes", "радиобрелоки"),
            QCoreApplication::translate("KeyTypes", "мастер-радиобрелоки")};
}

bool filterShows(KeyFilter filter, quint8 code)
{
    // Code 10 passes only the "all keys" filter, since no other case accepts it.
    switch (filter) {
    case KeyFilter::All: return true;
    case KeyFilter::Ordinary: return code == 1;
    case KeyFilter::System: return code >= 2 && code <= 6;
    case KeyFilter::Master: return code == 7;
    case KeyFilter::Radio: return code == 8;
    case KeyFilter::MasterRadio: return code == 9;
    }
    return false;
}

} // namespace kesta::keys
