/*
 * Builds the hex command strings for the service key tools. Each command is a protocol head
 * followed by tag-length-value elements. A value is hex text, and its length byte counts bytes,
 * that is half its characters. Numbers are written through littleEndianText as 16 hex digits, the
 * 8-byte form. The bulk, batch, single-write and erase builders all share these element helpers,
 * and writeSucceeded judges the device's answer.
 */
#include "servicecommands.h"

#include "hexcodec.h"
#include "protocol.h"
#include "taglist.h"

namespace kesta::keys::servicecmd {

namespace {
constexpr int kNumberDigits = 16;
constexpr quint8 kOrdinaryType = 1;

QString number8(quint64 n)
{
    return littleEndianText(n, kNumberDigits);
}
QString element(quint8 tag, const QString &value)
{
    // Two hex characters make one byte, so the length byte is value.size() / 2. For example, a
    // 16-character number gives length 8.
    return byteText(tag) + byteText(quint8(value.size() / 2)) + value;
}
QString typeElement(quint8 type)
{
    return element(proto::tag::KeyType, byteText(type));
}
QString numberElement(quint64 number)
{
    return element(proto::tag::Number, number8(number));
}
QString typeNumberElement(quint8 type, quint64 number)
{
    // The type byte and the 8-byte number share one element, so its length byte is 9.
    return element(proto::tag::KeyBlock6, byteText(type) + number8(number));
}
} // namespace

QStringList bulkFormNames()
{
    return {QStringLiteral("[0x06]+0x01+0x02"), QStringLiteral("[0x06]+0x06"), QStringLiteral("[0x0B]+0x08")};
}

QStringList singleFormNames()
{
    return {QStringLiteral("0x01+0x02"), QStringLiteral("0x06")};
}

QStringList typeNames(bool withAnyType)
{
    QStringList out;
    // Types 1 to 7 give "0x01" to "0x07", so an entry's index plus one is its type.
    for (int t = 1; t <= 7; ++t)
        out << QStringLiteral("0x") + byteText(quint8(t));
    if (withAnyType)
        out << QStringLiteral("0xFF");
    return out;
}

QString bulkKeyCommand(BulkForm form, quint64 number)
{
    const QString head = proto::cmd::WriteSystemKey;
    // Bulk writes always use type kOrdinaryType. Only the element layout differs between the two
    // forms.
    if (form == BulkForm::TypeNumber)
        return head + typeNumberElement(kOrdinaryType, number);
    return head + typeElement(kOrdinaryType) + numberElement(number);
}

QString batchCommand(const std::vector<quint64> &numbers)
{
    QString value;
    // Each number adds kNumberDigits characters, so the reservation fits the whole value. Seven
    // numbers give 112 characters and length byte 56.
    value.reserve(int(numbers.size()) * kNumberDigits);
    for (quint64 n : numbers)
        value += number8(n);
    return proto::cmd::WriteKeyBatch + element(proto::tag::KeyBlock8, value);
}

QString bulkCloseCommand(BulkForm form)
{
    return form == BulkForm::Batch ? QString(proto::cmd::WriteKeyBatch) : QString(proto::cmd::WriteSystemKey);
}

QString singleWriteCommand(SingleForm form, quint8 type, quint64 number, bool checkFirst)
{
    QString c = proto::cmd::WriteSystemKey;
    if (form == SingleForm::TypeNumber)
        c += typeNumberElement(type, number);
    else
        c += typeElement(type) + numberElement(number);
    if (checkFirst)
        c += element(proto::tag::CheckFirst, QStringLiteral("01"));
    return c;
}

QString singleEraseCommand(quint64 number, std::optional<quint8> type)
{
    QString c = proto::cmd::EraseOneKey + numberElement(number);
    if (type)
        c += typeElement(*type);
    return c;
}

QString eraseAllCommand()
{
    return proto::cmd::EraseKeys;
}

bool writeSucceeded(const TagList &answer)
{
    return answer.result() == 0;
}

} // namespace kesta::keys::servicecmd
