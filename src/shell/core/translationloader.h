#pragma once
// The texts in the interface language, for the app and the command-line tool:
// Qt's own texts (standard buttons, file dialogs, context menus) from Qt's
// catalogue, and the program's texts from its own catalogue. The program's
// texts are written in Russian; for Russian it loads Qt's Russian catalogue
// only, for English the program's English catalogue only (Qt speaks English
// by itself), for another language the program's catalogue and Qt's where
// Qt has one. For a language other than Russian it makes that language's
// locale the default one, so that counts a catalogue writes as %L1 are
// grouped as the language groups them ("14,625"); unload() puts the former
// default back.

#include <QLocale>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class QTranslator;

namespace kesta {

class TranslationLoader : public QObject
{
    Q_OBJECT
public:
    // The language of the interface when nothing chooses another.
    static inline const QString kInterfaceLanguage = QStringLiteral("ru");
    // The program's catalogue of a language, embedded as a resource.
    static QString catalogue(const QString &language);

    explicit TranslationLoader(QObject *parent = nullptr);
    ~TranslationLoader() override;

    // Installs the catalogues of the language (InterfaceLanguage), replacing
    // those installed before; Qt's from the folder (empty: Qt's translations
    // folder). False, with errorString() set, when one is missing; the texts
    // it holds then stay as written (Russian, Qt's in English).
    bool load(const QString &language, const QString &folder = QString());
    // Takes the installed catalogues out again.
    void unload();

    QString errorString() const { return m_error; }
    // Qt's translations folder of this installation.
    static QString qtTranslationsFolder();

private:
    bool install(std::unique_ptr<QTranslator> &slot, const QString &file, const QString &dir);

    std::unique_ptr<QTranslator> m_qt;
    std::unique_ptr<QTranslator> m_own;
    QString m_error;
    std::optional<QLocale> m_savedLocale; // the default locale before load()
};

} // namespace kesta
