#include "interfacelanguage.h"

#include <QCoreApplication>

namespace kesta {

namespace {

const QString kOption = QStringLiteral("--lang");

bool isOption(const QString &arg)
{
    return arg == kOption || arg.startsWith(kOption + QLatin1Char('='));
}

} // namespace

std::optional<QString> InterfaceLanguage::parse(const QString &text)
{
    const QString t = text.trimmed().toLower();
    if (t == kRussian || t == kEnglish)
        return t;
    return std::nullopt;
}

InterfaceLanguage::Choice InterfaceLanguage::choose(const std::optional<QString> &option, const QString &setting,
                                                    const QString &locale)
{
    if (option) {
        if (const std::optional<QString> code = parse(*option))
            return {*code, Source::Option};
    }
    if (const std::optional<QString> code = parse(setting))
        return {*code, Source::Setting};
    const QString l = locale.trimmed().toLower();
    if (l == kEnglish || l.startsWith(kEnglish + QLatin1Char('_')) || l.startsWith(kEnglish + QLatin1Char('.'))
        || l.startsWith(kEnglish + QLatin1Char('@')) || l.startsWith(kEnglish + QLatin1Char('-')))
        return {kEnglish, Source::Locale};
    if (l == kRussian || l.startsWith(kRussian + QLatin1Char('_')) || l.startsWith(kRussian + QLatin1Char('.'))
        || l.startsWith(kRussian + QLatin1Char('@')) || l.startsWith(kRussian + QLatin1Char('-')))
        return {kRussian, Source::Locale};
    return {kRussian, Source::Default};
}

QString InterfaceLanguage::systemLocale()
{
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty())
            return value;
    }
    return QString();
}

std::optional<QString> InterfaceLanguage::optionValue(const QStringList &args, QString *error)
{
    std::optional<QString> found;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("--"))
            break;
        if (!isOption(a))
            continue;
        QString value;
        if (a == kOption) {
            if (i + 1 >= args.size()) {
                if (error)
                    *error = QCoreApplication::translate("InterfaceLanguage", "Параметр --lang требует значение: ru или en");
                return std::nullopt;
            }
            value = args.at(++i);
        } else {
            value = a.mid(kOption.size() + 1);
        }
        found = parse(value);
        if (!found) {
            if (error)
                *error = QCoreApplication::translate("InterfaceLanguage", "Неизвестный язык: %1 (допустимо ru или en)").arg(value);
            return std::nullopt;
        }
    }
    return found;
}

QStringList InterfaceLanguage::withoutOption(const QStringList &args)
{
    QStringList out;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("--")) {
            out << args.mid(i);
            break;
        }
        if (a == kOption) {
            ++i; // its value
            continue;
        }
        if (!isOption(a))
            out << a;
    }
    return out;
}

QString InterfaceLanguage::help(const Choice &choice)
{
    const char *from = "";
    switch (choice.source) {
    case Source::Option: from = "from --lang"; break;
    case Source::Setting: from = "from [ui] language in kestacan.ini"; break;
    case Source::Locale: from = "from the system locale"; break;
    case Source::Default: from = "the default"; break;
    }
    return QStringLiteral("Language: %1 (%2). --lang ru|en, else [ui] language=ru|en in kestacan.ini, "
                          "else the system locale (LC_ALL, LC_MESSAGES, LANG; en... is English), else ru.")
        .arg(choice.code, QLatin1String(from));
}

} // namespace kesta
