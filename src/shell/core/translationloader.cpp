/*
 * Owns up to two translators, Qt's and the program's, each installed into the application only
 * once it has loaded, and the default locale as it was before load. load always unloads first so
 * catalogues never stack, and unload restores the locale and removes whatever was installed; the
 * destructor calls it.
 */
#include "translationloader.h"

#include "interfacelanguage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kesta {

TranslationLoader::TranslationLoader(QObject *parent)
    : QObject(parent)
{
}

TranslationLoader::~TranslationLoader()
{
    unload();
}

QString TranslationLoader::qtTranslationsFolder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

QString TranslationLoader::catalogue(const QString &language)
{
    return QStringLiteral(":/i18n/kestacan_%1.qm").arg(language);
}

bool TranslationLoader::load(const QString &language, const QString &folder)
{
    unload();
    m_error.clear();
    // Numbers a catalogue writes as %L1 follow the language: "14,625" in English.
    m_savedLocale = QLocale();
    if (language != InterfaceLanguage::kRussian)
        QLocale::setDefault(QLocale(language));
    // qtbase holds the widgets' texts: dialogs, buttons, context menus.
    const QString qtDir = folder.isEmpty() ? qtTranslationsFolder() : folder;
    const QString qtCatalogue = QStringLiteral("qtbase_") + language;
    if (language == InterfaceLanguage::kRussian)
        return install(m_qt, qtCatalogue, qtDir);
    const QFileInfo own(catalogue(language));
    if (!install(m_own, own.fileName(), own.path()))
        return false;
    // English is Qt's own language; another one takes Qt's catalogue where
    // this Qt has it and keeps Qt's texts English otherwise.
    if (language != InterfaceLanguage::kEnglish && QFileInfo::exists(qtDir + QLatin1Char('/') + qtCatalogue + QStringLiteral(".qm")))
        install(m_qt, qtCatalogue, qtDir);
    return true;
}

bool TranslationLoader::install(std::unique_ptr<QTranslator> &slot, const QString &file, const QString &dir)
{
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(file, dir)) {
        // A name without its extension is reported with one, e.g. "qtbase_ru" as "qtbase_ru.qm".
        const QString name = file.endsWith(QLatin1String(".qm")) ? file : file + QStringLiteral(".qm");
        m_error = QStringLiteral("The translation %1 was not found in %2").arg(name, QDir::toNativeSeparators(dir));
        return false;
    }
    if (!QCoreApplication::installTranslator(translator.get())) {
        m_error = QStringLiteral("The translation %1 could not be installed").arg(file);
        return false;
    }
    // The slot takes ownership only after installation succeeds; on failure the translator is
    // destroyed on return, before the application holds it.
    slot = std::move(translator);
    return true;
}

void TranslationLoader::unload()
{
    if (m_savedLocale) {
        QLocale::setDefault(*m_savedLocale);
        m_savedLocale.reset();
    }
    for (std::unique_ptr<QTranslator> *slot : {&m_qt, &m_own}) {
        if (*slot) {
            QCoreApplication::removeTranslator(slot->get());
            slot->reset();
        }
    }
}

} // namespace kesta
