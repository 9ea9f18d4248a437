/*
 * Builds the texts a configuration page shows about where its values came from and the
 * confirmation it asks before a write. placeText names a device by its tree name and serial, plus
 * the access point unless it is Whole. originText and question compare a RecordOrigin with the
 * selected serial and access point. Each message goes through QCoreApplication::translate under
 * the "WritePreview" context. Times show only hours and minutes for today; other days also show
 * the date.
 */
#include "writepreview.h"

#include "hexcodec.h"
#include "visibletext.h"

#include <QCoreApplication>

namespace kesta::writepreview {

namespace {

// "10:42"; another day's with its date.
QString timeText(const QDateTime &at)
{
    // Compared with the local current date, so a record read just before midnight gains its date
    // once the day changes.
    return at.date() == QDate::currentDate() ? at.toString(QStringLiteral("HH:mm"))
                                             : at.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}

QString placeOf(const RecordOrigin &o)
{
    // Always uses the name stored in the origin, not the device's current tree text.
    return placeText(o.name, o.serial, o.ap);
}

} // namespace

QString placeText(const QString &name, quint32 serial, AccessPoint ap)
{
    const QString serialHex = serialText(serial);
    // A device whose tree text is empty or is just its serial shows the serial once, e.g.
    // «0012AB35» instead of «0012AB35» (0012AB35).
    QString text = name.isEmpty() || name == serialHex
        ? QStringLiteral("«%1»").arg(serialHex)
        : QStringLiteral("«%1» (%2)").arg(visibleText(name), serialHex);
    if (ap != AccessPoint::Whole)
        text += QCoreApplication::translate("WritePreview", ", ТД#%1").arg(accessPointNumber(ap));
    return text;
}

QString originText(const std::optional<RecordOrigin> &origin, quint32 serial, AccessPoint ap)
{
    // Values with no origin at all, or taken from a different serial or access point, get the same
    // mark.
    if (!origin || !origin->isOf(serial, ap))
        return QCoreApplication::translate("WritePreview", "Не считано с выбранного устройства");
    const QString text = origin->written ? QCoreApplication::translate("WritePreview", "Записано в %1, %2")
                                         : QCoreApplication::translate("WritePreview", "Считано с %1, %2");
    return text.arg(placeOf(*origin), timeText(origin->at));
}

Question question(const QString &name, quint32 serial, AccessPoint ap, const std::optional<RecordOrigin> &origin,
                  const std::optional<RecordOrigin> &base, const QList<FieldChange> &changes)
{
    // The target is built from the caller's name, so the text shows the device's current name
    // rather than the one stored in origin or base.
    const QString target = placeText(name, serial, ap);
    QStringList paragraphs{QCoreApplication::translate("WritePreview", "Записать конфигурацию в %1?").arg(target)};
    // A warning paragraph is added only when the values came from nowhere or from another device
    // or access point. Values from the target itself add nothing.
    if (!origin) {
        paragraphs << QCoreApplication::translate("WritePreview",
                                                  "Значения на странице не считаны ни с одного устройства.");
    } else if (!origin->isOf(serial, ap)) {
        const QString text = origin->written
            ? QCoreApplication::translate("WritePreview",
                                          "Значения на странице записаны не в выбранное устройство, а в %1 в %2.")
            : QCoreApplication::translate("WritePreview",
                                          "Значения на странице считаны не с выбранного устройства, а с %1 в %2.");
        paragraphs << text.arg(placeOf(*origin), timeText(origin->at));
    }
    // The changes paragraph is always present; its lead-in says whether the comparison is against
    // a read record, a written one, or none at all.
    QString changed;
    if (!base) {
        changed = QCoreApplication::translate("WritePreview", "С %1 конфигурация не считывалась: показаны все поля.")
                      .arg(target);
    } else {
        const QString text = base->written
            ? QCoreApplication::translate("WritePreview", "Изменения против конфигурации, записанной в %1 в %2:")
            : QCoreApplication::translate("WritePreview", "Изменения против конфигурации, считанной с %1 в %2:");
        changed = text.arg(target, timeText(base->at));
    }
    // With an empty change list the lead-in itself ends with "нет изменений", and the table gets a
    // header but no rows.
    if (changes.isEmpty())
        changed += QLatin1Char(' ') + QCoreApplication::translate("WritePreview", "нет изменений");
    paragraphs << changed;

    Question q;
    q.title = QCoreApplication::translate("WritePreview", "Запись конфигурации");
    // Paragraphs are separated by one blank line.
    q.text = paragraphs.join(QStringLiteral("\n\n"));
    q.header = QStringList{QCoreApplication::translate("WritePreview", "Поле"),
                           QCoreApplication::translate("WritePreview", "Было"),
                           QCoreApplication::translate("WritePreview", "Станет")};
    for (const FieldChange &c : changes)
        q.rows << QStringList{c.label, c.before, c.after};
    return q;
}

} // namespace kesta::writepreview
