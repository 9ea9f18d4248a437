#pragma once
// The language the operator reads: Russian ("ru", the texts as written in the
// code) or one with a catalogue of the program's (":/i18n/kestacan_<code>.qm":
// "en", English, and any other built from translations/). Chosen once at the
// start, the same way by the app and the command-line tool:
//   1. the --lang option (a language above; anything else is a usage error),
//   2. the setting [ui] language=<code> in kestacan.ini,
//   3. the system locale (LC_ALL, LC_MESSAGES, LANG in turn; en... is English),
//   4. Russian.

#include <QString>
#include <QStringList>
#include <optional>

namespace kesta {

class InterfaceLanguage
{
public:
    static inline const QString kRussian = QStringLiteral("ru");
    static inline const QString kEnglish = QStringLiteral("en");

    // Where the choice came from, for --help.
    enum class Source { Option, Setting, Locale, Default };

    struct Choice
    {
        QString code;  // one of languages()
        Source source = Source::Default;
    };

    // The languages there are: Russian first, then those with a catalogue,
    // by their codes.
    static QStringList languages();
    // "ru, en": the languages for messages.
    static QString languageList();

    // One of languages() (case and surrounding blanks ignored), else nullopt.
    static std::optional<QString> parse(const QString &text);

    // The rule above. option: the value of --lang (already checked with
    // parse); setting: [ui] language as written (a value that is neither
    // language is passed over); locale: a locale name such as "en_GB.UTF-8".
    static Choice choose(const std::optional<QString> &option, const QString &setting, const QString &locale);

    // The locale of the messages: LC_ALL, else LC_MESSAGES, else LANG (the
    // first one set and not empty).
    static QString systemLocale();

    // The value of --lang in args (without the program's name): "--lang X" or
    // "--lang=X", the last one wins, up to a "--". nullopt when absent; *error
    // set (in the interface language, so the caller loads the catalogue of
    // the language chosen without the option first) when the value is
    // missing or is no language.
    static std::optional<QString> optionValue(const QStringList &args, QString *error);
    // args without the --lang options and their values.
    static QStringList withoutOption(const QStringList &args);

    // One line for --help: "Language: en (from --lang). --lang ru|en, ...".
    static QString help(const Choice &choice);
};

} // namespace kesta
