// The interface language: the rule that chooses it (--lang, [ui] language,
// the locale, Russian), the option's parsing, the setting, and the English
// catalogue: installed for "en", complete, free of Russian, and holding to
// the glossary of translations/glossary-en.tsv.

#include "appsettings.h"
#include "interfacelanguage.h"
#include "translationloader.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

using namespace kesta;

using Source = InterfaceLanguage::Source;
// Registers std::optional<QString> with the meta-type system so it can be a QTest data column and
// be read back with QFETCH; the option column needs this.
Q_DECLARE_METATYPE(std::optional<QString>)

class TestInterfaceLanguage : public QObject
{
    Q_OBJECT
private slots:
    // The rows set the order of precedence: an option beats the setting, the setting beats the
    // locale, and an English locale beats the Russian default. Each row gives the expected code
    // and the Source that decided it.
    void choose_data()
    {
        QTest::addColumn<std::optional<QString>>("option");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("source");
        // none stands for no --lang on the command line, which differs from an empty option value.
        const std::optional<QString> none;
        const std::optional<QString> en = QStringLiteral("en");
        const std::optional<QString> ru = QStringLiteral("ru");
        QTest::newRow("option wins over all") << en << "ru" << "ru_RU.UTF-8" << "en" << int(Source::Option);
        QTest::newRow("option ru over English") << ru << "en" << "en_US.UTF-8" << "ru" << int(Source::Option);
        QTest::newRow("setting over the locale") << none << "en" << "ru_RU.UTF-8" << "en" << int(Source::Setting);
        QTest::newRow("setting ru over an English locale") << none << "ru" << "en_GB" << "ru" << int(Source::Setting);
        // The setting is trimmed and its case folded, so " EN " gives "en". An empty locale is
        // irrelevant here because the setting already decides.
        QTest::newRow("setting in capitals, blanks") << none << " EN " << "" << "en" << int(Source::Setting);
        // A setting that names no known language does not stop the search: it falls through to the
        // locale. Here en_GB.UTF-8 gives en, with source Locale.
        QTest::newRow("setting no language: the locale") << none << "de" << "en_GB.UTF-8" << "en" << int(Source::Locale);
        QTest::newRow("locale en") << none << "" << "en" << "en" << int(Source::Locale);
        QTest::newRow("locale en@modifier") << none << "" << "en_US@euro" << "en" << int(Source::Locale);
        QTest::newRow("locale ru") << none << "" << "ru_RU.UTF-8" << "ru" << int(Source::Locale);
        // Neutral locales such as C.UTF-8 and POSIX are not English, so they fall to the Russian
        // default.
        QTest::newRow("locale C.UTF-8") << none << "" << "C.UTF-8" << "ru" << int(Source::Default);
        QTest::newRow("locale POSIX") << none << "" << "POSIX" << "ru" << int(Source::Default);
        QTest::newRow("locale German") << none << "" << "de_DE.UTF-8" << "ru" << int(Source::Default);
        // A locale whose language part is not "en" gets the default, even though it starts with
        // the same letter.
        QTest::newRow("locale only begins with en") << none << "" << "eo_XX" << "ru" << int(Source::Default);
        QTest::newRow("nothing") << none << "" << "" << "ru" << int(Source::Default);
    }
    // Beyond the code and its source, the help text must name the chosen code first. For example,
    // "Language: en (" is followed by whatever help() says about the source.
    void choose()
    {
        QFETCH(std::optional<QString>, option);
        QFETCH(QString, setting);
        QFETCH(QString, locale);
        QFETCH(QString, code);
        QFETCH(int, source);
        const InterfaceLanguage::Choice c = InterfaceLanguage::choose(option, setting, locale);
        QCOMPARE(c.code, code);
        QCOMPARE(int(c.source), source);
        QVERIFY(InterfaceLanguage::help(c).startsWith(QStringLiteral("Language: ") + code + QStringLiteral(" (")));
    }

    // An empty value means no language was taken: either the option is absent or it is in error.
    // The error column says which.
    void option_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("value"); // "" : none
        QTest::addColumn<bool>("error");
        QTest::addColumn<QStringList>("rest");
        QTest::newRow("absent") << QStringList{"scan"} << "" << false << QStringList{"scan"};
        QTest::newRow("separate value") << QStringList{"--lang", "en", "scan"} << "en" << false << QStringList{"scan"};
        // The option may come after the command and may use the = form. Its value has its case
        // folded, so "RU" gives "ru".
        QTest::newRow("after the command, =") << QStringList{"scan", "--lang=RU"} << "ru" << false << QStringList{"scan"};
        // With two --lang options the last one wins. Both are removed, which leaves the list
        // empty.
        QTest::newRow("last one wins") << QStringList{"--lang", "en", "--lang=ru"} << "ru" << false << QStringList{};
        // A --lang with no value is an error, yet withoutOption still removes it from the
        // remaining arguments.
        QTest::newRow("no value") << QStringList{"scan", "--lang"} << "" << true << QStringList{"scan"};
        QTest::newRow("empty value") << QStringList{"--lang="} << "" << true << QStringList{};
        // An unknown language is an error, and its value token is removed together with --lang.
        QTest::newRow("no language") << QStringList{"--lang", "de", "scan"} << "" << true << QStringList{"scan"};
        // Everything after "--" is an operand, so a --lang there is neither parsed nor removed.
        QTest::newRow("after --") << QStringList{"names", "set", "--", "--lang", "en"} << "" << false
                                  << QStringList{"names", "set", "--", "--lang", "en"};
        // Only the exact name --lang counts. --language and its argument are left alone.
        QTest::newRow("another option's look-alike") << QStringList{"--language", "en"} << "" << false
                                                     << QStringList{"--language", "en"};
    }
    // optionValue and withoutOption are checked separately on the same args. why is non-empty
    // exactly when the row expects an error.
    void option()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, value);
        QFETCH(bool, error);
        QFETCH(QStringList, rest);
        QString why;
        const std::optional<QString> v = InterfaceLanguage::optionValue(args, &why);
        // value_or maps "no value" to the empty string the data table uses.
        QCOMPARE(v.value_or(QString()), value);
        QCOMPARE(!why.isEmpty(), error);
        QCOMPARE(InterfaceLanguage::withoutOption(args), rest);
    }

    // Checks the environment order: LC_ALL over LC_MESSAGES over LANG. A variable set to an empty
    // string counts as unset.
    void systemLocaleOrder()
    {
        // The three variables are saved so they can be put back at the end and not leak into later
        // tests.
        const QByteArray saved[] = {qgetenv("LC_ALL"), qgetenv("LC_MESSAGES"), qgetenv("LANG")};
        // LC_ALL is set but empty, so the first comparison shows that LC_MESSAGES is used.
        qputenv("LC_ALL", "");
        qputenv("LC_MESSAGES", "en_GB.UTF-8");
        qputenv("LANG", "ru_RU.UTF-8");
        QCOMPARE(InterfaceLanguage::systemLocale(), QStringLiteral("en_GB.UTF-8"));
        qputenv("LC_ALL", "de_DE.UTF-8");
        QCOMPARE(InterfaceLanguage::systemLocale(), QStringLiteral("de_DE.UTF-8"));
        qputenv("LC_ALL", "");
        qputenv("LC_MESSAGES", "");
        QCOMPARE(InterfaceLanguage::systemLocale(), QStringLiteral("ru_RU.UTF-8"));
        // Puts back the values read at the start.
        qputenv("LC_ALL", saved[0]);
        qputenv("LC_MESSAGES", saved[1]);
        qputenv("LANG", saved[2]);
    }

    // Each row writes a whole ini file. language is the expected normalised value, and problem
    // says whether AppSettings reports a bad entry.
    void setting_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("problem");
        QTest::newRow("absent") << QByteArray("[main]\neditprefixenable=1\n") << "" << false;
        // Section, key and value are all matched without regard to case, and the value is stored
        // in lowercase.
        QTest::newRow("en, any case") << QByteArray("[UI]\nLanguage=EN\n") << "en" << false;
        QTest::newRow("ru") << QByteArray("[ui]\nlanguage=ru\n") << "ru" << false;
        // An unknown language leaves language() empty and adds a problem that quotes the entry as
        // "[ui] language=klingon".
        QTest::newRow("no language") << QByteArray("[ui]\nlanguage=klingon\n") << "" << true;
    }
    // AppSettings reads kestacan.ini from the directory it is given, so a temporary directory
    // stands in as the home.
    void setting()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, language);
        QFETCH(bool, problem);
        // QTemporaryDir removes itself and the ini file when the test row ends.
        QTemporaryDir home;
        QFile f(home.filePath(QStringLiteral("kestacan.ini")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(ini);
        f.close();
        const AppSettings settings(home.path());
        QCOMPARE(settings.language(), language);
        QCOMPARE(settings.problems().join(QLatin1Char('\n')).contains(QStringLiteral("[ui] language=klingon")), problem);
    }

    // "en" installs the program's English catalogue (and no Qt catalogue);
    // "ru" takes it out again: the texts are Russian as written.
    void englishCatalogue()
    {
        // The Russian source text under context "CliText" is the lookup key in the catalogue.
        const char *source = "Адаптеры не найдены";
        TranslationLoader loader;
        // On failure, errorString() explains why the English catalogue could not be installed.
        QVERIFY2(loader.load(InterfaceLanguage::kEnglish), qPrintable(loader.errorString()));
        QCOMPARE(QCoreApplication::translate("CliText", source), QStringLiteral("No adapters found"));
        loader.load(InterfaceLanguage::kRussian); // Qt's catalogue may be missing; ours is gone either way
        QCOMPARE(QCoreApplication::translate("CliText", source), QString::fromUtf8(source));
        // English is loaded again so the placeholder check below runs translated.
        QVERIFY(loader.load(InterfaceLanguage::kEnglish));
        // Counts before what they count, grouped in thousands; Russian as written.
        const char *written = "Выполнено: записано обычных ключей - %1";
        // The Russian text places the count last and ungrouped, while the English translation
        // places it first and grouped. With arg(14625) this gives "14,625".
        QCOMPARE(QCoreApplication::translate("KeyWritePlan", written).arg(14625),
                 QStringLiteral("Done: 14,625 ordinary keys written"));
        // unload() removes the catalogue, so translate() again returns the source text unchanged,
        // number included.
        loader.unload();
        QCOMPARE(QCoreApplication::translate("CliText", source), QString::fromUtf8(source));
        QCOMPARE(QCoreApplication::translate("KeyWritePlan", written).arg(14625),
                 QStringLiteral("Выполнено: записано обычных ключей - 14625"));
    }

    // What lupdate wrote and a translator filled in, for every catalogue in
    // translations/: every message finished, nothing obsolete, no Russian
    // left in a translation, and the %N placeholders of the source kept.
    void catalogueComplete_data()
    {
        // One row per kestacan_*.ts file, named after the file. The English catalogue must be
        // among them.
        QTest::addColumn<QString>("file");
        const QDir dir(QStringLiteral(KESTA_TS_DIR));
        const QStringList files = dir.entryList({QStringLiteral("kestacan_*.ts")}, QDir::Files);
        QVERIFY(files.contains(QStringLiteral("kestacan_en.ts")));
        for (const QString &f : files)
            QTest::newRow(qPrintable(f)) << dir.filePath(f);
    }
    void catalogueComplete()
    {
        QFETCH(QString, file);
        QFile ts(file);
        QVERIFY2(ts.open(QIODevice::ReadOnly), qPrintable(file));
        // The language comes from the file name after the first underscore. "kestacan_en.ts" gives
        // "en", and "kestacan_pt_BR.ts" would give "pt_BR".
        const QString language = QFileInfo(file).completeBaseName().section(QLatin1Char('_'), 1);
        // The Unicode Cyrillic block, U+0400 to U+04FF.
        const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
        // %L1 (a count with its thousands grouped) stands for %1.
        const QRegularExpression placeholder(QStringLiteral("%L?(\\d)"));
        // Collects the placeholder digits, sorted so that a translation may reorder them. For
        // example, "%2 of %L1" gives ["1", "2"], the same as "%1 ... %2".
        auto placeholders = [&](const QString &text) {
            QStringList out;
            for (auto it = placeholder.globalMatch(text); it.hasNext();)
                out << it.next().captured(1);
            out.sort();
            return out;
        };
        QXmlStreamReader xml(&ts);
        QString source;
        int messages = 0;
        // Only start elements matter. source holds the most recent <source> so that a translation
        // failure can name its message.
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("TS")) {
                // The TS root must declare the file's own language and Russian as the source
                // language.
                QCOMPARE(xml.attributes().value(QLatin1String("language")).toString(), language);
                QCOMPARE(xml.attributes().value(QLatin1String("sourcelanguage")).toString(), QStringLiteral("ru"));
            } else if (xml.name() == QLatin1String("source")) {
                // A CR is stored as <byte value="xd"/> inside the text.
                source = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            } else if (xml.name() == QLatin1String("translation")) {
                ++messages;
                // A type attribute marks a message as unfinished, obsolete or vanished, so its
                // presence fails the check.
                QVERIFY2(!xml.attributes().hasAttribute(QLatin1String("type")), qPrintable(source));
                const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                QVERIFY2(!text.isEmpty(), qPrintable(source));
                QVERIFY2(!text.contains(cyrillic), qPrintable(text));
                // Each placeholder digit must occur as often in the translation as in the source.
                QCOMPARE(placeholders(text), placeholders(source));
            }
        }
        // A malformed file would end the loop early, so an XML error fails the test instead of
        // passing silently.
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        // Guards against a file that parses but holds no messages.
        QVERIFY(messages > 0);
        // The catalogue is built in and its language offered.
        QVERIFY(QFile::exists(TranslationLoader::catalogue(language)));
        QVERIFY(InterfaceLanguage::languages().contains(language));
    }

    // Every message whose Russian text holds a glossary term says it with the
    // glossary's English term, and none of them with an old wording.
    void glossary()
    {
        // One glossary line. old lists English wordings that are no longer allowed. otherMeanings
        // lists Russian phrases in which the term means something else; they are cut out before
        // matching.
        struct Term
        {
            QString russian;
            QString english;
            QStringList old;
            QStringList otherMeanings;
        };
        // The lines are tab-separated: Russian, English, old wordings joined by '|', and
        // optionally other meanings joined by '|'. Lines starting with '#' and blank lines are
        // skipped.
        QFile tsv(QStringLiteral(KESTA_TS_DIR "/glossary-en.tsv"));
        QVERIFY2(tsv.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(tsv.fileName()));
        QList<Term> terms;
        for (const QString &line : QString::fromUtf8(tsv.readAll()).split(QLatin1Char('\n'))) {
            if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            const QStringList cells = line.split(QLatin1Char('\t'));
            // The old column must be present but may be empty. cells.value(3) yields an empty
            // string when the fourth column is missing, which splits to an empty list.
            QVERIFY2(cells.size() >= 3 && !cells.at(0).isEmpty() && !cells.at(1).isEmpty(), qPrintable(line));
            terms.append({cells.at(0), cells.at(1), cells.at(2).split(QLatin1Char('|'), Qt::SkipEmptyParts),
                          cells.value(3).split(QLatin1Char('|'), Qt::SkipEmptyParts)});
        }
        // A lower bound on the term count catches a truncated or misread glossary.
        QVERIFY(terms.size() >= 10);

        QFile ts(QStringLiteral(KESTA_TS_DIR "/kestacan_en.ts"));
        QVERIFY(ts.open(QIODevice::ReadOnly));
        // Pairs of (Russian source, English translation), in file order, from the English
        // catalogue only.
        QList<std::pair<QString, QString>> messages;
        QXmlStreamReader xml(&ts);
        QString source;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == QLatin1String("source"))
                source = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            else if (xml.name() == QLatin1String("translation"))
                messages.append({source, xml.readElementText(QXmlStreamReader::IncludeChildElements)});
        }
        QVERIFY(!xml.hasError());

        // A term at the start of a word, in any case ("геркона" holds "геркон").
        const auto holds = [](const QString &text, const QString &term) {
            // The lookbehind requires a word start but not a word end, so inflected forms match.
            // escape() keeps any punctuation in the term literal.
            const QRegularExpression re(QStringLiteral("(?<![\\p{L}\\p{N}])") + QRegularExpression::escape(term),
                                        QRegularExpression::CaseInsensitiveOption);
            return text.contains(re);
        };
        QStringList wrong;
        for (const Term &t : terms) {
            // bound counts the messages that use this term. A term that no message uses fails, so
            // no stale entry stays in the glossary.
            int bound = 0;
            for (const auto &[russian, english] : messages) {
                // The other meanings are removed from a copy of the message, so that a phrase with
                // another sense does not bind the term.
                QString meant = russian;
                for (const QString &other : t.otherMeanings)
                    meant.remove(other, Qt::CaseInsensitive);
                if (!holds(meant, t.russian))
                    continue;
                ++bound;
                // The required English term is found as a plain substring in any case, while old
                // wordings are matched only at a word start.
                if (!english.contains(t.english, Qt::CaseInsensitive))
                    wrong << QStringLiteral("%1 → not \"%2\": %3 => %4").arg(t.russian, t.english, russian, english);
                for (const QString &old : t.old)
                    if (holds(english, old))
                        wrong << QStringLiteral("%1 → old \"%2\": %3 => %4").arg(t.russian, old, russian, english);
            }
            QVERIFY2(bound > 0, qPrintable(QStringLiteral("no message holds ") + t.russian));
        }
        // Printed whole: a failure's message is cut short.
        if (!wrong.isEmpty())
            qInfo().noquote() << wrong.join(QLatin1Char('\n'));
        // The count names how many problems were found. The full list goes to qInfo because the
        // failure message is truncated.
        QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("%1 messages off the glossary (listed above)").arg(wrong.size())));
    }
};

// A QCoreApplication without widgets is enough here, and it must exist for
// QCoreApplication::translate and the translator to work.
QTEST_GUILESS_MAIN(TestInterfaceLanguage)
#include "tst_interfacelanguage.moc"
