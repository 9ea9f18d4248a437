/*
 * Decides where the settings file and the data folder live, then reads the few known settings from
 * that file. The constructor picks a base folder: an explicit one, else KESTACAN_HOME, else the
 * program's folder when isPortableFolder accepts it. locate turns that base into paths, or falls
 * back to the user's standard config and data folders, creating the data folder when needed. read
 * then looks keys up without regard to case, uses defaults for missing values and adds a
 * translated message to m_problems for each value it cannot use.
 */
#include "appsettings.h"

#include "interfacelanguage.h"
#include "regularfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace kesta {

namespace {

QString folderOfProgram()
{
    // Without an application object the program's folder is unknown, so the current working folder
    // is used instead.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

// Creates a folder and its parents; the reason when that failed.
std::optional<QString> makeFolder(const QString &dir)
{
    std::error_code ec;
    // This non-throwing overload reports failure through ec; a folder that already exists is not
    // an error.
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(dir).toStdString()), ec);
    // A path that exists as a file gives no error code but fails the isDir check, which is why
    // there is a second reason.
    if (ec || !QFileInfo(dir).isDir())
        return ec ? QString::fromLocal8Bit(ec.message().c_str()) : QStringLiteral("это не папка");
    return std::nullopt;
}

// A value as the text it was written as; Qt reads "a,b" as a list.
QString asText(const QVariant &v)
{
    // An unquoted value such as a,b comes back as a two-item list; joining it with a comma gives
    // back the text a,b.
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QLatin1Char(','));
    return v.toString();
}

} // namespace

bool AppSettings::isSystemFolder(const QString &dir)
{
    static const char *const kSystem[] = {"/usr", "/bin", "/sbin", "/lib", "/lib32", "/lib64", "/libx32",
                                          "/opt", "/etc", "/var", "/boot", "/srv", "/snap"};
    // canonicalFilePath resolves symlinks and is empty for a path that does not exist. Checking
    // both it and the plain absolute path means a folder linked to /opt/app counts as a system
    // folder.
    const QString canonical = QFileInfo(dir).canonicalFilePath();
    for (const QString &path : {QDir::cleanPath(QDir(dir).absolutePath()), canonical}) {
        if (path.isEmpty())
            continue;
        for (const char *prefix : kSystem) {
            const QLatin1String p(prefix);
            // Prefixes match only as whole path components: /usr and /usr/bin match, while
            // /usrlocal does not.
            if (path == p || path.startsWith(p + QLatin1Char('/')))
                return true;
        }
    }
    return false;
}

bool AppSettings::isPortableFolder(const QString &dir)
{
    if (dir.isEmpty())
        return false;
    struct stat st;
    // stat follows symlinks, so a link is judged by the owner of the folder it points to.
    if (::stat(QFile::encodeName(dir).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    // The folder counts as portable only when the effective user owns it, may write to it, and it
    // lies outside every system prefix.
    return st.st_uid == ::geteuid() && ::access(QFile::encodeName(dir).constData(), W_OK) == 0 && !isSystemFolder(dir);
}

AppSettings::Locations AppSettings::locate(const QString &home, const QString &programDir, bool programDirPortable)
{
    Locations l;
    QString base = home;
    // A home folder, whether explicit or from the environment, takes priority over the portable
    // program folder.
    if (base.isEmpty() && programDirPortable)
        base = programDir;
    if (!base.isEmpty()) {
        base = QDir::cleanPath(QDir(base).absolutePath());
        l.portable = true;
        l.iniPath = base + QStringLiteral("/kestacan.ini");
        l.dataDir = base;
        // The folder KESTACAN_HOME names is made like the user's data folder;
        // the program's own folder exists already.
        if (!home.isEmpty())
            if (const std::optional<QString> why = makeFolder(l.dataDir))
                l.problem = QCoreApplication::translate("AppSettings", "Не удалось создать папку данных %1: %2").arg(l.dataDir, *why);
        // Returns without trying the standard folders even when creating the data folder failed;
        // the failure travels in problem.
        return l;
    }
    // With neither a home folder nor a portable program folder, paths go under the user's standard
    // config and data locations. Only the data folder is created here; the ini file's folder is
    // not.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    l.iniPath = config + QStringLiteral("/kestacan/kestacan.ini");
    l.dataDir = data + QStringLiteral("/kestacan");
    if (const std::optional<QString> why = makeFolder(l.dataDir))
        l.problem = QCoreApplication::translate("AppSettings", "Не удалось создать папку данных %1: %2").arg(l.dataDir, *why);
    return l;
}

AppSettings::AppSettings(const QString &baseDir)
{
    const QString home = baseDir.isEmpty() ? qEnvironmentVariable("KESTACAN_HOME") : baseDir;
    const QString program = folderOfProgram();
    // The program folder is tested for portability only when no home folder is given, so stat and
    // access are not called otherwise.
    const Locations l = locate(home, program, home.isEmpty() && isPortableFolder(program));
    m_iniPath = l.iniPath;
    m_dataDir = l.dataDir;
    m_portable = l.portable;
    if (l.problem)
        m_problems << *l.problem;
    read();
}

void AppSettings::read()
{
    // A missing file adds no problem and sets nothing.
    if (!QFileInfo::exists(m_iniPath))
        return;
    // A FIFO or a device in its place would block or feed us anything.
    if (const std::optional<QString> why = notRegularFileReason(m_iniPath)) {
        m_problems << QCoreApplication::translate("AppSettings", "Файл настроек не прочитан: %1").arg(*why);
        return;
    }
    QSettings ini(m_iniPath, QSettings::IniFormat);

    // Sections and keys are found without regard to case.
    auto lookup = [&ini](const QString &section, const QString &key) -> std::optional<QString> {
        // childGroups lists sections as they are written, so with both [Main] and [main] each is
        // searched in turn until one holds the key.
        for (const QString &g : ini.childGroups()) {
            if (g.compare(section, Qt::CaseInsensitive) != 0)
                continue;
            ini.beginGroup(g);
            std::optional<QString> found;
            for (const QString &k : ini.childKeys()) {
                if (k.compare(key, Qt::CaseInsensitive) == 0) {
                    // Only the first key that matches without regard to case is read.
                    found = asText(ini.value(k));
                    break;
                }
            }
            ini.endGroup();
            if (found)
                return found;
        }
        return std::nullopt;
    };

    // Only the exact text 1 turns this on; values such as true or yes leave it off.
    m_sequenceTypingAllowed = lookup(QStringLiteral("main"), QStringLiteral("editprefixenable")).value_or(QStringLiteral("0"))
                         == QLatin1String("1");
    m_passphrase = lookup(QStringLiteral("names"), QStringLiteral("passphrase")).value_or(kDefaultPassphrase);
    m_serverUnit = lookup(QStringLiteral("server"), QStringLiteral("unit")).value_or(kDefaultServerUnit);
    // A blank unit, such as a value made only of spaces, falls back to the default instead of
    // naming an empty server.
    if (m_serverUnit.trimmed().isEmpty())
        m_serverUnit = kDefaultServerUnit;
    if (const std::optional<QString> lines = lookup(QStringLiteral("log"), QStringLiteral("maxlines"))) {
        bool number = false;
        const qlonglong n = lines->trimmed().toLongLong(&number);
        // toLongLong fails on text such as 12abc or an empty value. That, or a number outside the
        // allowed range, leaves m_logLines unchanged and is reported.
        if (number && n >= kLeastLogLines && n <= kMostLogLines)
            m_logLines = int(n);
        else
            m_problems << QCoreApplication::translate("AppSettings", "Размер журнала не распознан: [log] maxlines=%1 "
                                                                     "(допустимо от %2 до %3; оставлено %4)")
                              .arg(*lines)
                              .arg(kLeastLogLines)
                              .arg(kMostLogLines)
                              .arg(kDefaultLogLines);
    }
    if (const std::optional<QString> language = lookup(QStringLiteral("ui"), QStringLiteral("language"))) {
        // An unrecognised language leaves m_language as it was, and the message lists the accepted
        // values.
        if (const std::optional<QString> code = InterfaceLanguage::parse(*language))
            m_language = *code;
        else
            m_problems << QCoreApplication::translate("AppSettings", "Язык интерфейса не распознан: [ui] language=%1 (допустимо: %2)")
                              .arg(*language, InterfaceLanguage::languageList());
    }
}

QString AppSettings::filesHelp() const
{
    // In portable mode the help names the single folder holding all three files; otherwise it
    // gives the ini path and the data folder separately. Both use the platform's path separators.
    if (m_portable) {
        return QStringLiteral(
                   "Files: the settings (kestacan.ini), the device names (dvsnames.db) and the event log "
                   "(events.txt) live in %1. That is the program's own folder when it is a portable copy (a folder "
                   "the user owns and may write, outside the system folders such as /usr and /opt) "
                   "or the folder named by KESTACAN_HOME; otherwise kestacan.ini is read from "
                   "$XDG_CONFIG_HOME/kestacan and dvsnames.db and events.txt are kept in $XDG_DATA_HOME/kestacan. "
                   "kestacan.ini is only read: [main] editprefixenable=1, [names] passphrase, [server] unit "
                   "(default TAVServer), [ui] language=ru|en, [log] maxlines (default 100000).")
            .arg(QDir::toNativeSeparators(m_dataDir));
    }
    return QStringLiteral(
               "Files: the settings are read from %1; the device names (dvsnames.db) and the event log "
               "(events.txt) are kept in %2. When the program's own folder is a portable copy (a folder the user "
               "owns and may write, outside the system folders such as /usr and /opt) they live there instead, "
               "and KESTACAN_HOME names one folder for all three. kestacan.ini is only read: "
               "[main] editprefixenable=1, [names] passphrase, [server] unit (default TAVServer), [ui] language=ru|en, "
               "[log] maxlines (default 100000).")
        .arg(QDir::toNativeSeparators(m_iniPath), QDir::toNativeSeparators(m_dataDir));
}

} // namespace kesta
