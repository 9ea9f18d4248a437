#pragma once
// site.json as the first format of backups wrote it, made from one of the
// current format: key files with their counts alone, no namesRead. (Its
// reasons were sentences; a backup without failed devices has none.)

#include <QJsonArray>
#include <QJsonObject>

namespace kesta::test {

inline QJsonObject siteJsonOfFormatOne(QJsonObject site)
{
    site.insert(QStringLiteral("format"), 1);
    site.remove(QStringLiteral("namesRead"));
    QJsonArray devices = site.value(QStringLiteral("devices")).toArray();
    for (qsizetype i = 0; i < devices.size(); ++i) {
        QJsonObject d = devices.at(i).toObject();
        QJsonObject files = d.value(QStringLiteral("keyFiles")).toObject();
        for (const QString &ap : files.keys()) {
            QJsonObject f = files.value(ap).toObject();
            f.remove(QStringLiteral("sha256"));
            files.insert(ap, f);
        }
        d.insert(QStringLiteral("keyFiles"), files);
        devices[i] = d;
    }
    site.insert(QStringLiteral("devices"), devices);
    return site;
}

} // namespace kesta::test
