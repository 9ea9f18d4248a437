#include "translationloader.h"

#include "interfacelanguage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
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

bool TranslationLoader::load(const QString &language, const QString &folder)
{
    unload();
    m_error.clear();
    if (language == InterfaceLanguage::kEnglish) {
        // The program's texts in English; Qt's are English already.
        const QFileInfo catalogue(kEnglishCatalogue);
        return install(m_own, catalogue.fileName(), catalogue.path());
    }
    // qtbase holds the widgets' texts: dialogs, buttons, context menus.
    const QString dir = folder.isEmpty() ? qtTranslationsFolder() : folder;
    return install(m_qt, QStringLiteral("qtbase_") + language, dir);
}

bool TranslationLoader::install(std::unique_ptr<QTranslator> &slot, const QString &file, const QString &dir)
{
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(file, dir)) {
        const QString name = file.endsWith(QLatin1String(".qm")) ? file : file + QStringLiteral(".qm");
        m_error = QStringLiteral("The translation %1 was not found in %2").arg(name, QDir::toNativeSeparators(dir));
        return false;
    }
    if (!QCoreApplication::installTranslator(translator.get())) {
        m_error = QStringLiteral("The translation %1 could not be installed").arg(file);
        return false;
    }
    slot = std::move(translator);
    return true;
}

void TranslationLoader::unload()
{
    for (std::unique_ptr<QTranslator> *slot : {&m_qt, &m_own}) {
        if (*slot) {
            QCoreApplication::removeTranslator(slot->get());
            slot->reset();
        }
    }
}

} // namespace kesta
