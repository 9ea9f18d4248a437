/*
 * Builds and describes the origin of the key table: factory functions fill the fields of one kind,
 * isOtherKeyMemory compares a controller origin with a target, and text and deviceText form the
 * lines shown to the user.
 */
#include "keytablesource.h"

#include "hexcodec.h"
#include "visibletext.h"

#include <QCoreApplication>

namespace kesta::keys {

KeyTableSource KeyTableSource::controller(quint32 serial, AccessPoint ap, const QString &deviceName)
{
    KeyTableSource s;
    s.m_kind = Kind::Controller;
    s.m_serial = serial;
    s.m_ap = ap;
    s.m_deviceName = deviceName;
    return s;
}

KeyTableSource KeyTableSource::file(const QString &path)
{
    KeyTableSource s;
    s.m_kind = Kind::File;
    s.m_path = path;
    return s;
}

bool KeyTableSource::isOtherKeyMemory(quint32 serial, AccessPoint ap) const
{
    // A file origin or no origin is never another key memory, so no extra question is asked for
    // them.
    return m_kind == Kind::Controller && (m_serial != serial || m_ap != ap);
}

QString KeyTableSource::controllerText() const
{
    return deviceText(m_deviceName, m_serial) + accessPointSuffix(m_ap);
}

QString KeyTableSource::text(bool empty) const
{
    // The QT_TRANSLATE_NOOP marks only register the texts for extraction; the lambda translates
    // them at run time in the "KeyTableSource" context.
    const auto translated = [](const char *source) { return QCoreApplication::translate("KeyTableSource", source); };
    switch (m_kind) {
    case Kind::None:
        return empty ? translated(QT_TRANSLATE_NOOP("KeyTableSource", "Таблица ключей пуста"))
                     : translated(QT_TRANSLATE_NOOP("KeyTableSource", "Таблица ключей введена вручную"));
    case Kind::Controller:
        return (m_changed ? translated(QT_TRANSLATE_NOOP("KeyTableSource", "Таблица ключей из контроллера %1, изменена"))
                          : translated(QT_TRANSLATE_NOOP("KeyTableSource", "Таблица ключей из контроллера %1")))
            .arg(controllerText());
    case Kind::File:
        return (m_changed ? translated(QT_TRANSLATE_NOOP("KeyTableSource", "Таблица ключей из файла \"%1\", изменена"))
                          : translated(QT_TRANSLATE_NOOP("KeyTableSource", "Таблица ключей из файла \"%1\"")))
            .arg(visibleText(m_path));
    }
    // Reached only for a value outside the three enumerators.
    return {};
}

QString deviceText(const QString &name, quint32 serial)
{
    const QString sn = QStringLiteral("s/n:") + serialText(serial);
    // A name equal to the serial text, or an empty one, adds nothing, so only the "s/n:" form is
    // returned.
    if (name.isEmpty() || name == serialText(serial))
        return sn;
    return QLatin1Char('"') + visibleText(name) + QStringLiteral("\" (") + sn + QLatin1Char(')');
}

} // namespace kesta::keys
