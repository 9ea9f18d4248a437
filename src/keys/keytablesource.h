#pragma once
// Where the keys of the key table came from: a controller's key memory (its
// serial, the access point, and the name it had then), a key file, or
// nowhere (typed in by hand, or an empty table). An edit of the table keeps
// the origin and marks the table changed; only emptying the table, or
// filling it anew, forgets it. The keys page shows it above the table and
// asks once more before the table goes into another controller than the one
// it was read from.

#include "accesspoint.h"

#include <QString>
#include <QtGlobal>

namespace kesta::keys {

class KeyTableSource
{
public:
    enum class Kind { None, Controller, File };

    KeyTableSource() = default;
    static KeyTableSource controller(quint32 serial, AccessPoint ap, const QString &deviceName);
    static KeyTableSource file(const QString &path);

    Kind kind() const { return m_kind; }
    quint32 serial() const { return m_serial; }
    AccessPoint accessPoint() const { return m_ap; }
    QString path() const { return m_path; }
    // Edited since it was read or loaded.
    bool changed() const { return m_changed; }
    void markChanged() { m_changed = true; }

    // True when the keys were read from a controller, and from another one
    // than `serial` or another key memory of it than `ap`.
    bool isOtherKeyMemory(quint32 serial, AccessPoint ap) const;

    // The line above the table: "Таблица ключей из контроллера \"Дверь\"
    // (s/n:0012AB34) - ТД#2, изменена", "Таблица ключей из файла \"…\"", and
    // for no source "Таблица ключей пуста" or, with keys, "Таблица ключей
    // введена вручную".
    QString text(bool empty) const;
    // The controller as questions name it: "\"NAME\" (s/n:SERIAL)" and the
    // access point's suffix.
    QString controllerText() const;

    bool operator==(const KeyTableSource &) const = default;

private:
    Kind m_kind = Kind::None;
    quint32 m_serial = 0;
    AccessPoint m_ap = AccessPoint::Whole;
    QString m_deviceName;
    QString m_path;
    bool m_changed = false;
};

// A device as questions and the log name it: "\"NAME\" (s/n:SERIAL)", or
// "s/n:SERIAL" when it has no name of its own (the name is its serial).
// Control characters of the name are made visible.
QString deviceText(const QString &name, quint32 serial);

} // namespace kesta::keys
