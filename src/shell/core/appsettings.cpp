#include "appsettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

namespace kesta {

namespace {

QString folderOfProgram()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

bool writableFolder(const QString &dir)
{
    const QFileInfo fi(dir);
    return !dir.isEmpty() && fi.isDir() && fi.isWritable();
}

// A value as the text it was written as; Qt reads "a,b" as a list.
QString asText(const QVariant &v)
{
    if (v.typeId() == QMetaType::QStringList)
        return v.toStringList().join(QLatin1Char(','));
    return v.toString();
}

} // namespace

AppSettings::Locations AppSettings::locate(const QString &home, const QString &programDir, bool programDirWritable)
{
    Locations l;
    QString base = home;
    if (base.isEmpty() && programDirWritable)
        base = programDir;
    if (!base.isEmpty()) {
        base = QDir::cleanPath(QDir(base).absolutePath());
        l.portable = true;
        l.iniPath = base + QStringLiteral("/kestacan.ini");
        l.dataDir = base;
        return l;
    }
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    l.iniPath = config + QStringLiteral("/kestacan/kestacan.ini");
    l.dataDir = data + QStringLiteral("/kestacan");
    QDir().mkpath(l.dataDir);
    return l;
}

AppSettings::AppSettings(const QString &baseDir)
{
    const QString home = baseDir.isEmpty() ? qEnvironmentVariable("KESTACAN_HOME") : baseDir;
    const QString program = folderOfProgram();
    const Locations l = locate(home, program, home.isEmpty() && writableFolder(program));
    m_iniPath = l.iniPath;
    m_dataDir = l.dataDir;
    m_portable = l.portable;
    read();
}

void AppSettings::read()
{
    if (!QFileInfo::exists(m_iniPath))
        return;
    QSettings ini(m_iniPath, QSettings::IniFormat);

    // Sections and keys are found without regard to case.
    auto lookup = [&ini](const QString &section, const QString &key) -> std::optional<QString> {
        for (const QString &g : ini.childGroups()) {
            if (g.compare(section, Qt::CaseInsensitive) != 0)
                continue;
            ini.beginGroup(g);
            std::optional<QString> found;
            for (const QString &k : ini.childKeys()) {
                if (k.compare(key, Qt::CaseInsensitive) == 0) {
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

    m_editprefixenable = lookup(QStringLiteral("main"), QStringLiteral("editprefixenable")).value_or(QStringLiteral("0"))
                         == QLatin1String("1");
    m_passphrase = lookup(QStringLiteral("names"), QStringLiteral("passphrase")).value_or(kDefaultPassphrase);
    m_serverUnit = lookup(QStringLiteral("server"), QStringLiteral("unit")).value_or(kDefaultServerUnit);
    if (m_serverUnit.trimmed().isEmpty())
        m_serverUnit = kDefaultServerUnit;
}

QString AppSettings::filesHelp() const
{
    if (m_portable) {
        return QStringLiteral(
                   "Files: the settings (kestacan.ini), the device names (dvsnames.db) and the event log "
                   "(events.txt) live in %1. That is the program's own folder when it is writable (portable use) "
                   "or the folder named by KESTACAN_HOME; otherwise kestacan.ini is read from "
                   "$XDG_CONFIG_HOME/kestacan and dvsnames.db and events.txt are kept in $XDG_DATA_HOME/kestacan. "
                   "kestacan.ini is only read: [main] editprefixenable=1, [names] passphrase, [server] unit "
                   "(default TAVServer).")
            .arg(QDir::toNativeSeparators(m_dataDir));
    }
    return QStringLiteral(
               "Files: the settings are read from %1; the device names (dvsnames.db) and the event log "
               "(events.txt) are kept in %2. When the program's own folder is writable they live there instead "
               "(portable use), and KESTACAN_HOME names one folder for all three. kestacan.ini is only read: "
               "[main] editprefixenable=1, [names] passphrase, [server] unit (default TAVServer).")
        .arg(QDir::toNativeSeparators(m_iniPath), QDir::toNativeSeparators(m_dataDir));
}

} // namespace kesta
