/*
 * Implements the choice of interface language: the languages are Russian plus the codes of
 * kestacan_<code>.qm files found under the :/i18n resource folder, collected once. choose tries
 * the --lang value, then the setting, then a locale whose name starts with a code, then Russian.
 * optionValue and withoutOption scan the same arguments the same way and both stop at "--".
 */
#include "interfacelanguage.h"

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>

namespace kesta {

namespace {

const QString kOption = QStringLiteral("--lang");

bool isOption(const QString &arg)
{
    // Matches "--lang" and "--lang=X" but not "--language".
    return arg == kOption || arg.startsWith(kOption + QLatin1Char('='));
}

// A locale of the language: "en", "en_GB.UTF-8", "en@euro", "en-US".
bool localeOf(const QString &locale, const QString &code)
{
    // A code followed by a separator or by nothing: "en_GB.UTF-8" and "en" match "en", while "eng"
    // does not.
    if (!locale.startsWith(code))
        return false;
    if (locale.size() == code.size())
        return true;
    const QChar next = locale.at(code.size());
    return next == QLatin1Char('_') || next == QLatin1Char('.') || next == QLatin1Char('@') || next == QLatin1Char('-');
}

} // namespace

QStringList InterfaceLanguage::languages()
{
    // Built on the first call and kept for the rest of the run.
    static const QStringList found = [] {
        QStringList codes{kRussian};
        // Codes of two or three lowercase letters; a catalogue for "ru" is skipped below, since
        // Russian is already first in the list.
        static const QRegularExpression catalogue(QStringLiteral("^kestacan_([a-z]{2,3})\\.qm$"));
        QStringList others;
        for (const QString &file : QDir(QStringLiteral(":/i18n")).entryList(QDir::Files)) {
            const QRegularExpressionMatch m = catalogue.match(file);
            if (m.hasMatch() && m.captured(1) != kRussian)
                others << m.captured(1);
        }
        others.sort();
        return codes + others;
    }();
    return found;
}

QString InterfaceLanguage::languageList()
{
    return languages().join(QStringLiteral(", "));
}

std::optional<QString> InterfaceLanguage::parse(const QString &text)
{
    const QString t = text.trimmed().toLower();
    if (languages().contains(t))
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
    // Lowercased, so "EN_us" matches "en"; the first language in languages() order that matches
    // wins.
    const QString l = locale.trimmed().toLower();
    for (const QString &code : languages())
        if (localeOf(l, code))
            return {code, Source::Locale};
    // Also reached for an empty locale, when none of the variables is set.
    return {kRussian, Source::Default};
}

QString InterfaceLanguage::systemLocale()
{
    // LC_ALL overrides LC_MESSAGES, which overrides LANG; a variable set to an empty value is
    // skipped.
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
    // found is overwritten at each occurrence, so the last valid one wins, but the first bad value
    // ends the scan with an error.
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
                    *error = QCoreApplication::translate("InterfaceLanguage", "Параметр --lang требует значение: %1").arg(languageList());
                return std::nullopt;
            }
            // The next argument is taken as the value whatever it is: "--lang --help" reports
            // "--help" as an unknown language.
            value = args.at(++i);
        } else {
            // "--lang=" leaves an empty value, which parse rejects.
            value = a.mid(kOption.size() + 1);
        }
        found = parse(value);
        if (!found) {
            if (error)
                *error = QCoreApplication::translate("InterfaceLanguage", "Неизвестный язык: %1 (допустимо: %2)").arg(value, languageList());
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
            // "--" and everything after it are kept as they are.
            out << args.mid(i);
            break;
        }
        if (a == kOption) {
            // Skips the value as well; a trailing "--lang" just ends the loop.
            ++i; // its value
            continue;
        }
        // Drops the "--lang=X" form here.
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
    const QString codes = languages().join(QLatin1Char('|'));
    return QStringLiteral("Language: %1 (%2). --lang %3, else [ui] language=%3 in kestacan.ini, "
                          "else the system locale (LC_ALL, LC_MESSAGES, LANG; en... is English), else ru.")
        .arg(choice.code, QLatin1String(from), codes);
}

} // namespace kesta
