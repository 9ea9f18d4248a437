// What a write changes, field by field, against the record last read: the
// preview of the configuration page and the record lines of a site
// comparison.

#include "converterrecord.h"
#include "protocol.h"
#include "radiorecord.h"
#include "recordchanges.h"

#include <QTest>

using namespace kesta;

namespace {

// A door controller record in hex. withBytes edits it by byte position for the change cases.
const QString kDoor = QStringLiteral("020103011A010301020301010A0000001E0000000200");
const QString kRadio = radio::kDefaultRecord;
const QString kConverter = ConverterRecord::kDefaultHex;

// The record with bytes replaced; n counts from 1.
QString withBytes(QString hex, std::initializer_list<std::pair<int, const char *>> bytes)
{
    // Byte n starts at hex index 2*(n-1), and the replacement covers as many hex digits as the
    // value has. For example {13, "19"} overwrites digits 24 and 25, while {5, "581B0000"}
    // overwrites bytes 5 to 8.
    for (const auto &[n, v] : bytes)
        hex.replace(2 * (n - 1), QLatin1String(v).size(), QLatin1String(v));
    return hex;
}

QStringList lines(const QList<FieldChange> &changes)
{
    QStringList out;
    for (const FieldChange &c : changes)
        out << changeLine(c);
    return out;
}

} // namespace

class TestRecordChanges : public QObject
{
    Q_OBJECT
private slots:
    void changes_data();
    void changes();
    void neverRead_data();
    void neverRead();
    void otherRadioFormat();
};

void TestRecordChanges::changes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("apMode");
    QTest::addColumn<bool>("second");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QStringList>("expected");

    // The two records differ only in letter case, and that must count as no change.
    QTest::newRow("the same record") << int(proto::type::Controller) << 0 << false << kDoor << kDoor.toLower()
                                     << QStringList{};
    // Byte 13 holds tenths of a second: 19 is 25 and 0A is 10, giving the 2.5 → 1.0 line.
    QTest::newRow("two fields of a door")
        << int(proto::type::DoorApSound) << 1 << false << withBytes(kDoor, {{13, "19"}})
        << withBytes(kDoor, {{13, "0A"}, {22, "07"}})
        << QStringList{QStringLiteral("Длина управляющего импульса: 2.5 секунды → 1.0 секунды"),
                       QStringLiteral("Номер группы пожарной тревоги: 0 → 7")};
    // The page shows "без звука" and hides the orientation for a 260 with two
    // access points: what it writes there still differs from the device.
    QTest::newRow("bytes no field shows")
        << int(proto::type::DoorAp) << 2 << false << withBytes(kDoor, {{2, "03"}, {12, "02"}})
        << withBytes(kDoor, {{2, "04"}, {12, "01"}})
        << QStringList{QStringLiteral("Байт 2 (\"Звуковая индикация встроенная\"): 03 → 04"),
                       QStringLiteral("Байт 12 (\"Ориентация считывателей\"): 02 → 01")};
    // Byte 3 is the same on both sides, so only the byte 9 change is listed.
    QTest::newRow("shared output: the light the sound replaces")
        << int(proto::type::DoorAp) << 2 << false << withBytes(kDoor, {{3, "01"}, {9, "01"}})
        << withBytes(kDoor, {{3, "01"}, {9, "03"}})
        << QStringList{QStringLiteral("Байт 9 (\"Световая индикация внешняя\"): 01 → 03")};
    // Changing the lock type relabels the indication fields. Fields that appear or disappear show
    // "—" on the side where they do not exist.
    QTest::newRow("a turnstile relabels the indication")
        << int(proto::type::Controller) << 0 << false << kDoor << withBytes(kDoor, {{1, "03"}, {3, "04"}, {9, "01"}})
        << QStringList{QStringLiteral("Тип замка: электромеханический → турникет"),
                       QStringLiteral("Индикация внешняя (OUT3/OUT4): — → световая"),
                       QStringLiteral("Режим внешней индикации (OUT3/OUT4): — → нормально-включенная"),
                       QStringLiteral("Звуковая индикация внешняя: все события → —"),
                       QStringLiteral("Световая индикация внешняя: нормально-отключенная → —")};
    // With second set, the changes are read as access point 2's, so byte 4 is named as its reader
    // mode.
    QTest::newRow("access point 2")
        << int(proto::type::DoorAp) << 2 << true << kDoor << withBytes(kDoor, {{4, "03"}})
        << QStringList{QStringLiteral("Режим считывателя: Wiegand авто → Dallas")};
    // A time past 600 s shows as 600.0 s on both sides.
    QTest::newRow("radio time clamped") << int(proto::type::Radio) << 0 << false
                                        << withBytes(kRadio, {{5, "581B0000"}}) << withBytes(kRadio, {{5, "70170000"}})
                                        << QStringList{QStringLiteral("Байты 5-8 (\"Импульс открытия (сек.)\"): 581B0000 → 70170000")};
    // The written record, cut to 78 hex digits, cannot be split into fields. The whole record is
    // listed as one line, old value to new.
    QTest::newRow("radio without a format") << int(proto::type::Radio) << 0 << false << kRadio << kRadio.left(78)
                                            << QStringList{QStringLiteral("запись конфигурации: ") + kRadio + QStringLiteral(" → ")
                                                           + kRadio.left(78)};
    QTest::newRow("converter prefix") << int(proto::type::Converter) << 0 << false << kConverter
                                      << withBytes(kConverter, {{10, "0200040506"}})
                                      << QStringList{QStringLiteral("Префикс: 0000000000000000 (пусто) → 0200040506000000 "
                                                                    "(LEFT SHIFT + A, B, C)")};
    // "Wiegand авто" always writes 02 as its CRC byte; the page shows the check on.
    QTest::newRow("converter CRC byte of the automatic format")
        << int(proto::type::Converter) << 0 << false << kConverter << withBytes(kConverter, {{5, "02"}})
        << QStringList{QStringLiteral("Байт 5 (\"Проверка Wiegand CRC\"): 01 → 02")};
}

void TestRecordChanges::changes()
{
    QFETCH(int, type);
    QFETCH(int, apMode);
    QFETCH(bool, second);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QStringList, expected);
    QCOMPARE(lines(recordChanges(quint16(type), apMode, second, before, after)), expected);
}

// With nothing read before, every field of the written record is listed with "не считано" as its
// old value. The rows give how many fields each record has.
void TestRecordChanges::neverRead_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("fields");
    QTest::newRow("door") << int(proto::type::Controller) << kDoor << 16;
    QTest::newRow("converter") << int(proto::type::Converter) << kConverter << 12;
    // Forty hex digits is not a full door record. It is listed as a single line.
    QTest::newRow("not a record") << int(proto::type::Controller) << kDoor.left(40) << 1;
}

void TestRecordChanges::neverRead()
{
    QFETCH(int, type);
    QFETCH(QString, after);
    QFETCH(int, fields);
    const QList<FieldChange> changes = recordChanges(quint16(type), 0, false, std::nullopt, after);
    QCOMPARE(changes.size(), fields);
    for (const FieldChange &c : changes)
        QCOMPARE(c.before, QStringLiteral("не считано"));
    // With one line there is no first field label to check.
    if (fields > 1)
        QCOMPARE(changes.first().label, type == proto::type::Converter ? QStringLiteral("Направление преобразования:")
                                                                         : QStringLiteral("Тип замка:"));
}

void TestRecordChanges::otherRadioFormat()
{
    // A barrier made a radio relay: the format first, then the relay's fields
    // (which the barrier did not show) and the barrier's (which the relay
    // does not).
    const QList<FieldChange> changes =
        recordChanges(proto::type::Radio, 0, false, kRadio, withBytes(kRadio, {{1, "01"}}));
    QVERIFY(changes.size() > 2);
    QCOMPARE(changes.first(), (FieldChange{QStringLiteral("Формат работы:"), QStringLiteral("Шлагбаум"),
                                           QStringLiteral("Радиореле")}));
    bool gone = false;
    // After the format line, every change has "—" on one side, because the two formats show
    // different fields.
    for (const FieldChange &c : changes.mid(1)) {
        QVERIFY2(c.before == QStringLiteral("—") || c.after == QStringLiteral("—"), qPrintable(changeLine(c)));
        gone = gone || c.after == QStringLiteral("—");
    }
    // At least one change must be a barrier field that the relay no longer shows.
    QVERIFY(gone);
}

// These tests use no widgets, so they run without an application object.
QTEST_APPLESS_MAIN(TestRecordChanges)
#include "tst_recordchanges.moc"
