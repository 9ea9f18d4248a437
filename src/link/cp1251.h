#pragma once
// Text <-> windows-1251 bytes for the files the operator keeps (key files,
// saved events tables, device names). Table-driven and stateless, so a million short
// fields convert without a codec object per call.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>

namespace kesta::cp1251 {

// Appends text as windows-1251; a character that has no place in it is
// written as "?" (a surrogate pair counts as one character).
void append(QByteArray &out, QStringView text);
QByteArray encode(QStringView text);
// Text as windows-1251, or nullopt when a character has no place in it.
std::optional<QByteArray> encodeExact(QStringView text);

// Appends bytes taken as windows-1251; the one unassigned byte (0x98) becomes
// U+0098, which encodes back to the same byte.
void appendDecoded(QString &out, QByteArrayView bytes);
QString decode(QByteArrayView bytes);

} // namespace kesta::cp1251
