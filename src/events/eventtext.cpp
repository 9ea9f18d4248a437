#include "eventtext.h"

#include "hexcodec.h"

#include <array>

namespace kesta {

namespace {

// Every text for one family of devices, built once.
struct TextTable
{
    QString unknown;
    std::array<QString, 0x20> class0;       // numbers 1..10 and the fob buttons 0x11..0x1F
    std::array<QString, 20> reader1;        // class 1, numbers 1..19
    std::array<QString, 20> reader2;        // class 2, numbers 1..19
    std::array<QString, 20> class3;         // numbers 14..19
    std::array<QString, 6> modes;           // class 0x10, numbers 1..5
    std::array<QString, 6> memory;          // class 0x11, numbers 1..5
    std::array<QString, 4> temperature;     // class 0x12, numbers 1..3
    std::array<QString, 3> contact;         // class 0x14, numbers 1..2

    explicit TextTable(bool vehicle)
    {
        const QString entry = vehicle ? QStringLiteral("въезд") : QStringLiteral("вход");
        const QString exit = vehicle ? QStringLiteral("выезд") : QStringLiteral("выход");
        const QString passage = vehicle ? QStringLiteral("проезд") : QStringLiteral("проход");

        unknown = QStringLiteral("неизвестное событие");

        class0[1] = QStringLiteral("нажата кнопка");
        class0[2] = QStringLiteral("взлом");
        class0[3] = QStringLiteral("пожарная тревога");
        class0[4] = passage;
        class0[5] = entry;
        class0[6] = exit;
        class0[7] = entry + QStringLiteral(" по пульту");
        class0[8] = exit + QStringLiteral(" по пульту");
        class0[9] = QStringLiteral("нажата кнопка «") + entry + QStringLiteral("»");
        class0[10] = QStringLiteral("нажата кнопка «") + exit + QStringLiteral("»");
        for (int n = 0x11; n <= 0x1F; ++n) {
            QString t = QStringLiteral("принят брелок – кнопки: ");
            bool first = true;
            for (int bit = 0; bit < 4; ++bit) {
                if (!(n & (1 << bit)))
                    continue;
                if (!first)
                    t += QStringLiteral(", ");
                t += QString::number(bit + 1);
                first = false;
            }
            class0[n] = t;
        }

        const std::array<QString, 20> endings = {
            QString(),
            QStringLiteral(": неизвестный ключ"),
            QStringLiteral(": доступ разрешен"),
            QStringLiteral(": системная карта «контроль»"),
            QStringLiteral(": системная карта «открыто»"),
            QStringLiteral(": системная карта «закрыто»"),
            QStringLiteral(": системная карта «контроль/открыто»"),
            QStringLiteral(": системная карта «контроль/зарыто»"),
            QStringLiteral(": мастер-карта"),
            QStringLiteral(": ") + entry,
            QStringLiteral(": ") + exit,
            QStringLiteral(": поднесена карта"),
            QStringLiteral(": ошибка CRC Wiegand"),
            QStringLiteral(": ошибка CRC Dallas"),
            QStringLiteral(": неизвестный брелок"),
            QStringLiteral(": доступ разрешен (брелок)"),
            QStringLiteral(": мастер-брелок"),
            QStringLiteral(": брелок принят"),
            QStringLiteral(": зафиксирована копия брелока"),
            QStringLiteral(": системный брелок"),
        };
        for (int n = 1; n < 20; ++n) {
            reader1[n] = QStringLiteral("сч.1") + endings[n];
            reader2[n] = QStringLiteral("сч.2") + endings[n];
        }
        for (int n = 14; n < 20; ++n)
            class3[n] = endings[n].mid(2);

        modes[1] = QStringLiteral("включён");
        modes[2] = QStringLiteral("переведён в режим контроль");
        modes[3] = QStringLiteral("переведён в режим открыт");
        modes[4] = QStringLiteral("переведён в режим закрыт");
        modes[5] = QStringLiteral("режим не изменился");

        memory[1] = QStringLiteral("записана мастер-карта");
        memory[2] = QStringLiteral("записана обычная карта");
        memory[3] = QStringLiteral("записан мастер-брелок");
        memory[4] = QStringLiteral("записан обычный брелок");
        memory[5] = QStringLiteral("удалён обычный брелок");

        temperature[1] = QStringLiteral("Tlimit1<=To<Tlimit2");
        temperature[2] = QStringLiteral("Tlimit2<=To<=Tlimit3 ");
        temperature[3] = QStringLiteral("To<Tlimit1 или To>Tlimit3");

        contact[1] = QStringLiteral("геркон замкнут на землю");
        contact[2] = QStringLiteral("геркон «свободен»");
    }

    template <std::size_t N>
    const QString &pick(const std::array<QString, N> &a, int number) const
    {
        if (number < 0 || std::size_t(number) >= N || a[std::size_t(number)].isEmpty())
            return unknown;
        return a[std::size_t(number)];
    }

    const QString &text(int number, int cls) const
    {
        switch (cls) {
        case 0x00: return pick(class0, number);
        case 0x01: return pick(reader1, number);
        case 0x02: return pick(reader2, number);
        case 0x03: return pick(class3, number);
        case 0x10: return pick(modes, number);
        case 0x11: return pick(memory, number);
        case 0x12: return pick(temperature, number);
        case 0x14: return pick(contact, number);
        default: return unknown;
        }
    }
};

} // namespace

const QString &eventtext(int number, int cls, bool vehicle)
{
    static const TextTable people(false);
    static const TextTable vehicles(true);
    return (vehicle ? vehicles : people).text(number, cls);
}

QString eventtext(const QString &code, qint64 type)
{
    const int number = int(numberFromHex(code.mid(0, 2)));
    const int cls = int(numberFromHex(code.mid(2, 2)));
    return eventtext(number, cls, type == kVehicleType);
}

} // namespace kesta
