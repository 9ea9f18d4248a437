#pragma once
// The site file: which adapters exist, and which devices sit behind each hub.
//
//   # comment
//   hub 00A1B2C3 name=HUB fw=1.02
//   device 0012AB34 type=260 mode=2 pn=1
//   adapter 00C0FFEE type=262 mode=0 fw=2.00 name=CONV
//
// `device` lines belong to the latest `hub`. See sim/README.md for every key.

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace kesta::sim {

struct SimDeviceSpec
{
    quint32 serial = 0;
    quint16 type = 260;
    quint8 mode = 0;       // access-point mode: 0 none, 1 one, 2 two
    quint8 pn = 1;         // first byte of the hub's table entry
    QString name;          // sent in tag 0xFA when not empty
    QString fw = QStringLiteral("1.00");
    quint8 wmode = 1;      // working mode of every access point: 1, 2 or 3
    QByteArray object;     // object code of type 261 (tag 0x25)
    QByteArray record;     // initial record (access point 1); empty: the default
};

struct SimAdapterSpec
{
    bool hub = false;
    SimDeviceSpec self;        // the adapter's own identity (type 259 for a hub)
    int piece = 2;             // device-table entries per "0D01" answer piece
    QList<SimDeviceSpec> devices;
};

struct SimSite
{
    QList<SimAdapterSpec> adapters;

    static constexpr int kMaxDevicesPerHub = 255;

    // nullopt with a message naming the line when the text is not a valid site.
    static std::optional<SimSite> parse(const QString &text, QString *error = nullptr);

    static bool parseSerial(const QString &text, quint32 *serial);
    // Splits a line at blanks; double quotes keep blanks inside one word.
    static QStringList words(const QString &line);
    static bool applyDeviceKey(SimDeviceSpec &dev, const QString &key, const QString &value,
                               QString *error);
    static quint8 defaultMode(quint16 type);
};

} // namespace kesta::sim
