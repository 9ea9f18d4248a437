#pragma once
// The program's settings and where its files live.
//
// kestacan.ini is read once, here, and never written:
//   [main]   editprefixenable = 1   the converter's keyboard sequence fields
//                                   can be typed into (only the exact "1")
//   [names]  passphrase = ...       passphrase of dvsnames.db
//   [server] unit = TAVServer       systemd unit of the access-control server
//   [ui]     language = ru|en       the interface language (see InterfaceLanguage)
//   [log]    maxlines = 100000      most lines the system message log keeps
//                                   (the oldest go first; 100 to 10,000,000)
// Sections and keys are matched without regard to case, as on Windows.
//
// Files: next to the executable when that folder is a portable copy's
// (writable, owned by the user who runs the program, and not a system
// folder such as /usr/bin or /opt: root can write those, but they are never
// a place for data); otherwise kestacan.ini in $XDG_CONFIG_HOME/kestacan and
// dvsnames.db and events.txt in $XDG_DATA_HOME/kestacan (created when
// missing). The environment variable KESTACAN_HOME, or the constructor's
// baseDir, puts all three files into that one folder instead.

#include <QString>
#include <QStringList>
#include <optional>

namespace kesta {

class AppSettings
{
public:
    static inline const QString kDefaultPassphrase = QStringLiteral("ovm19450822pwd");
    static inline const QString kDefaultServerUnit = QStringLiteral("TAVServer");
    static constexpr int kDefaultLogLines = 100'000;
    static constexpr int kLeastLogLines = 100;
    static constexpr int kMostLogLines = 10'000'000;

    // baseDir empty: KESTACAN_HOME, else the rule above.
    explicit AppSettings(const QString &baseDir = QString());

    QString iniPath() const { return m_iniPath; }
    QString namesPath() const { return m_dataDir + QStringLiteral("/dvsnames.db"); }
    QString eventsPath() const { return m_dataDir + QStringLiteral("/events.txt"); }
    QString dataDir() const { return m_dataDir; }
    // True when the files live in one folder (next to the program or KESTACAN_HOME).
    bool portable() const { return m_portable; }

    bool sequenceTypingAllowed() const { return m_sequenceTypingAllowed; }
    QString passphrase() const { return m_passphrase; }
    QString serverUnit() const { return m_serverUnit; }
    // [ui] language: "ru" or "en"; empty when not set or not one of them.
    QString language() const { return m_language; }
    // [log] maxlines: most lines of the system message log.
    int logLines() const { return m_logLines; }

    // One paragraph for --help: where the files of this run live.
    QString filesHelp() const;

    // What could not be used, one message each, for the log and stderr: a
    // data folder that could not be created, a settings path that is not a
    // regular file (its values then stay at their defaults).
    QStringList problems() const { return m_problems; }

    struct Locations
    {
        QString iniPath;
        QString dataDir;
        bool portable = false;
        std::optional<QString> problem; // the data folder could not be created
    };
    // The rule above: home (baseDir or KESTACAN_HOME) wins, then the program's
    // folder when portable, then the XDG folders (the data folder is created).
    static Locations locate(const QString &home, const QString &programDir, bool programDirPortable);

    // True for the folder of a portable copy: it exists, the user who runs
    // the program owns it and may write it, and it is no system folder.
    static bool isPortableFolder(const QString &dir);
    // True for a folder under /usr, /bin, /sbin, /lib*, /opt, /etc, /var,
    // /boot, /srv or /snap (symbolic links followed).
    static bool isSystemFolder(const QString &dir);

private:
    void read();

    QString m_iniPath;
    QString m_dataDir;
    bool m_portable = false;
    QStringList m_problems;
    bool m_sequenceTypingAllowed = false;
    QString m_passphrase = kDefaultPassphrase;
    QString m_serverUnit = kDefaultServerUnit;
    QString m_language;
    int m_logLines = kDefaultLogLines;
};

} // namespace kesta
