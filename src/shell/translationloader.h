#pragma once
// Qt's own texts (standard buttons, file dialogs, context menus) in the
// interface language: loads Qt's translation catalogue for a language and
// installs it in the application. The program speaks Russian; the language is
// a parameter so that another one can be chosen later.

#include <QObject>
#include <QString>
#include <memory>

class QTranslator;

namespace kesta {

class TranslationLoader : public QObject
{
    Q_OBJECT
public:
    // The language of the interface.
    static inline const QString kInterfaceLanguage = QStringLiteral("ru");

    explicit TranslationLoader(QObject *parent = nullptr);
    ~TranslationLoader() override;

    // Installs Qt's catalogue for the language ("ru") from the folder (empty:
    // Qt's translations folder), replacing one installed before. False, with
    // errorString() set, when there is none; Qt then speaks English.
    bool load(const QString &language, const QString &folder = QString());
    // Takes the installed catalogue out again.
    void unload();

    QString errorString() const { return m_error; }
    // Qt's translations folder of this installation.
    static QString qtTranslationsFolder();

private:
    std::unique_ptr<QTranslator> m_qt;
    QString m_error;
};

} // namespace kesta
