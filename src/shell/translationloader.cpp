/*
 * Loads Qt's own catalogue qtbase_<language> into a QTranslator, installs it in the application
 * and keeps it in m_qt, so that unload, which the destructor also runs, can take it out again.
 */
#include "translationloader.h"

#include <QCoreApplication>
#include <QDir>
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
    // The old catalogue is removed first, so after a failed load none is installed.
    unload();
    m_error.clear();
    const QString dir = folder.isEmpty() ? qtTranslationsFolder() : folder;
    // qtbase holds the widgets' texts: dialogs, buttons, context menus.
    const QString file = QStringLiteral("qtbase_") + language;
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(file, dir)) {
        m_error = QStringLiteral("Qt's translation %1.qm was not found in %2").arg(file, QDir::toNativeSeparators(dir));
        return false;
    }
    if (!QCoreApplication::installTranslator(translator.get())) {
        m_error = QStringLiteral("Qt's translation %1.qm could not be installed").arg(file);
        return false;
    }
    // The translator is kept only once it is installed; on failure it is destroyed when the
    // function returns.
    m_qt = std::move(translator);
    return true;
}

void TranslationLoader::unload()
{
    if (!m_qt)
        return;
    // Removed from the application before it is deleted, so the application no longer refers to
    // it.
    QCoreApplication::removeTranslator(m_qt.get());
    m_qt.reset();
}

} // namespace kesta
