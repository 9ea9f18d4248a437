#include "simservicekeys.h"

namespace kesta::sim {

using namespace packet;

namespace {
constexpr quint8 kCmdWriteKey = 0x06;
constexpr quint8 kCmdEraseKey = 0x0C;

constexpr quint8 kTagType = 0x01;
constexpr quint8 kTagNumber = 0x02;
constexpr quint8 kTagResult = 0x04;
constexpr quint8 kTagTypeNumber = 0x06;
constexpr quint8 kTagCheckFirst = 0x09;
constexpr quint8 kTagAccessPoint = 0x20;

constexpr quint8 kMinType = 1;
constexpr quint8 kMaxType = 10;

QByteArray result(quint16 code)
{
    return element(kTagResult, le16(code));
}

// Little-endian number of 4 or 8 bytes.
quint64 readLe(const QByteArray &bytes)
{
    quint64 n = 0;
    for (int i = int(bytes.size()) - 1; i >= 0; --i)
        n = (n << 8) | quint8(bytes[i]);
    return n;
}

bool validType(quint8 t)
{
    return t >= kMinType && t <= kMaxType;
}
} // namespace

std::optional<QByteArray> SimServiceKeys::handle(quint8 cmd, const QList<SimTag> &tags, SimKeyStore &store)
{
    if (cmd == kCmdWriteKey)
        return write(tags, store);
    if (cmd == kCmdEraseKey)
        return erase(tags, store);
    return std::nullopt;
}

QByteArray SimServiceKeys::write(const QList<SimTag> &tags, SimKeyStore &store)
{
    bool onlyAccessPoint = true;
    for (const SimTag &t : tags)
        onlyAccessPoint = onlyAccessPoint && t.tag == kTagAccessPoint;
    if (onlyAccessPoint)
        return result(Ok); // the end of a bulk write

    quint8 type = 0;
    quint64 number = 0;
    if (const auto both = find(tags, kTagTypeNumber)) {
        if (both->size() != 9 && both->size() != 5)
            return result(BadData);
        type = quint8(both->at(0));
        number = readLe(both->mid(1));
    } else {
        const auto t = find(tags, kTagType);
        const auto n = find(tags, kTagNumber);
        if (!t || t->size() != 1 || !n || n->size() != 8)
            return result(BadData);
        type = quint8(t->at(0));
        number = readLe(*n);
    }
    if (!validType(type))
        return result(BadData);
    if (const auto check = find(tags, kTagCheckFirst); check && *check == QByteArray(1, '\x01')
        && store.containsKey(number))
        return result(AlreadyStored);
    return result(store.addKey(number, type) ? Ok : MemoryFull);
}

QByteArray SimServiceKeys::erase(const QList<SimTag> &tags, SimKeyStore &store)
{
    const auto n = find(tags, kTagNumber);
    if (!n || n->size() != 8)
        return result(BadData);
    std::optional<quint8> type;
    if (const auto t = find(tags, kTagType)) {
        if (t->size() != 1)
            return result(BadData);
        type = quint8(t->at(0));
    }
    return result(store.removeKey(readLe(*n), type) ? Ok : NotStored);
}

} // namespace kesta::sim
