/*
 * Maps an event's number and class to its text. For each of the two device families, people and
 * vehicles, the texts are built once in a static TextTable. eventtext returns the untranslated
 * text that the log and the CSV store. shownEventText looks a stored text up in a hash over both
 * tables and translates it only for display. The controller's " ТД2" suffix is handled the same
 * way: stored untranslated, and replaced with its translation by shownController.
 */
#include "eventtext.h"

#include "hexcodec.h"
#include "visibletext.h"

#include <QCoreApplication>
#include <QHash>

#include <array>

namespace kesta {

namespace {

// Every QT_TRANSLATE_NOOP below uses this same context, so the texts marked there are found when
// translate is called here.
constexpr char kContext[] = "EventText";

// One event text: the text the log stores, and how the interface shows it
// (the source looked up in the catalogue, then the argument filled in).
struct Entry
{
    // Entry::plain leaves this null, so its text is shown exactly as stored and never passed
    // through translate.
    const char *source = nullptr; // nullptr: shown as stored (no words to translate)
    QString arg;                  // fills %1 of the source; null when it has none
    QString text;                 // what the log and the CSV store

    Entry() = default;
    explicit Entry(const char *src, QString a = {})
        : source(src)
        , arg(std::move(a))
        , text(arg.isNull() ? QString::fromUtf8(src) : QString::fromUtf8(src).arg(arg))
    {
    }
    static Entry plain(const QString &t)
    {
        Entry e;
        e.text = t;
        return e;
    }

    QString shown() const
    {
        if (!source)
            return text;
        const QString t = QCoreApplication::translate(kContext, source);
        // Translation happens first and the argument is filled in afterwards, so a translated
        // source keeps its own %1.
        return arg.isNull() ? t : t.arg(arg);
    }
};

// Words of people and of vehicles, in that order.
struct Pair
{
    const char *people;
    const char *vehicles;
    // Selects the vehicle word or the people word for one table slot.
    const char *of(bool vehicle) const { return vehicle ? vehicles : people; }
};

// The endings of the reader events (classes 1 and 2), numbers 1..19, with the
// reader's number as %1; class 3 has those of 14..19 on their own.
const Pair kReader[20] = {
    {nullptr, nullptr},
    {QT_TRANSLATE_NOOP("EventText", "сч.%1: неизвестный ключ"),
     QT_TRANSLATE_NOOP("EventText", "сч.%1: неизвестный ключ")},
    {QT_TRANSLATE_NOOP("EventText", "сч.%1: доступ разрешен"),
     QT_TRANSLATE_NOOP("EventText", "сч.%1: доступ разрешен")},
    {QT_TRANSLATE_NOOP("EventText", "сч.%1: системная карта «контроль»"),
     QT_TRANSLATE_NOOP("EventText", "сч.%1: системная карта «контроль»")},
    {QT_TRANSLATE_NOOP("EventText", "сч.%1: системная карта «открыто»"),
     QT_TRANSLATE_NOOP("EventText", "сч.%1: системная карта «открыто»")},
    {QT_TRANSLATE_NOOP("EventText", "сч.%1: системная карта «закрыто»"),
     QT_TRANSLATE_NOOP("EventText", "сч.%1: системная карта «закрыто»")},
    {QT_TRANSLATE_NOOP("EventText", "сч.%1: системная карта «контроль/открыто»"),
     QT_TRANSLATE_NOOP("EventText", "сч.%1: системная карта «контроль/открыто»")},
    {QT_TRANSLATE_NOOP("EventText", "сч.%1: системная карта «контроль/зарыто»"),
     QT_TRANSLATE_NOOP("EventText", "сч.%1: системная карта «контроль/зарыто»")},
    {QT_TRANSLATE_NOOP("EventText", "сч.%1: мастер-карта"), QT_TRANSLATE_NOOP("EventText", "сч.%1: мастер-карта")},
    {QT_TRANSLATE_NOOP("EventText", "сч.%1: вход"), QT_TRANSLATE_NOOP("EventText", "сч.%1: въезд")},
    {QT_TRANSLATE_NOOP("EventText", "сч.%1: выход"), QT_TRANSLATE_NOOP("EventText", "сч.%1: выезд")},
    {QT_TRANSLATE_NOOP("EventText", "сч.%1: поднесена карта"),
     QT_TRANSLATE_NOOP("EventText", "сч.%1: поднесена карта")},
    {QT_TRANSLATE_NOOP("EventText", "сч.%1: ошибка CRC Wiegand"),
     QT_TRANSLATE_NOOP("EventText", "сч.%1: ошибка CRC Wiegand")},
    {QT_TRANSLATE_NOOP("EventText", "сч.%1: ошибка CRC Dallas"),
     QT_TRANSLATE_NOOP("EventText", "сч.%1: ошибка CRC Dallas")},
    {QT_TRANSLATE_NOOP("EventText", "сч.%1: неизвестный брелок"),
     QT_TRANSLATE_NOOP("EventText", "сч.%1: неизвестный брелок")},
    {QT_TRANSLATE_NOOP("EventText", "сч.%1: доступ разрешен (брелок)"),
     QT_TRANSLATE_NOOP("EventText", "сч.%1: доступ разрешен (брелок)")},
    {QT_TRANSLATE_NOOP("EventText", "сч.%1: мастер-брелок"), QT_TRANSLATE_NOOP("EventText", "сч.%1: мастер-брелок")},
    {QT_TRANSLATE_NOOP("EventText", "сч.%1: брелок принят"), QT_TRANSLATE_NOOP("EventText", "сч.%1: брелок принят")},
    {QT_TRANSLATE_NOOP("EventText", "сч.%1: зафиксирована копия брелока"),
     QT_TRANSLATE_NOOP("EventText", "сч.%1: зафиксирована копия брелока")},
    {QT_TRANSLATE_NOOP("EventText", "сч.%1: системный брелок"),
     QT_TRANSLATE_NOOP("EventText", "сч.%1: системный брелок")},
};

// Class 3, numbers 14..19.
const char *const kClass3[6] = {
    QT_TRANSLATE_NOOP("EventText", "неизвестный брелок"),
    QT_TRANSLATE_NOOP("EventText", "доступ разрешен (брелок)"),
    QT_TRANSLATE_NOOP("EventText", "мастер-брелок"),
    QT_TRANSLATE_NOOP("EventText", "брелок принят"),
    QT_TRANSLATE_NOOP("EventText", "зафиксирована копия брелока"),
    QT_TRANSLATE_NOOP("EventText", "системный брелок"),
};

// Every text for one family of devices, built once.
struct TextTable
{
    // Returned for every number or class with no text, so lookups always give a valid reference.
    Entry unknown;
    std::array<Entry, 0x20> class0;   // numbers 1..10 and the fob buttons 0x11..0x1F
    std::array<Entry, 20> reader1;    // class 1, numbers 1..19
    std::array<Entry, 20> reader2;    // class 2, numbers 1..19
    std::array<Entry, 20> class3;     // numbers 14..19
    std::array<Entry, 6> modes;       // class 0x10, numbers 1..5
    std::array<Entry, 6> memory;      // class 0x11, numbers 1..5
    std::array<Entry, 4> temperature; // class 0x12, numbers 1..3
    std::array<Entry, 3> contact;     // class 0x14, numbers 1..2

    // Array slots left without a text keep an empty one, which pick treats as unknown; slot 0 of
    // every array is one of these.
    explicit TextTable(bool vehicle)
    {
        // Most class 0 events only change wording between people and vehicles; the ones above them
        // read the same for both.
        const auto v = [vehicle](const Pair &p) { return Entry(p.of(vehicle)); };

        unknown = Entry(QT_TRANSLATE_NOOP("EventText", "неизвестное событие"));

        class0[1] = Entry(QT_TRANSLATE_NOOP("EventText", "нажата кнопка"));
        class0[2] = Entry(QT_TRANSLATE_NOOP("EventText", "взлом"));
        class0[3] = Entry(QT_TRANSLATE_NOOP("EventText", "пожарная тревога"));
        class0[4] = v({QT_TRANSLATE_NOOP("EventText", "проход"), QT_TRANSLATE_NOOP("EventText", "проезд")});
        class0[5] = v({QT_TRANSLATE_NOOP("EventText", "вход"), QT_TRANSLATE_NOOP("EventText", "въезд")});
        class0[6] = v({QT_TRANSLATE_NOOP("EventText", "выход"), QT_TRANSLATE_NOOP("EventText", "выезд")});
        class0[7]
            = v({QT_TRANSLATE_NOOP("EventText", "вход по пульту"), QT_TRANSLATE_NOOP("EventText", "въезд по пульту")});
        class0[8]
            = v({QT_TRANSLATE_NOOP("EventText", "выход по пульту"), QT_TRANSLATE_NOOP("EventText", "выезд по пульту")});
        class0[9] = v({QT_TRANSLATE_NOOP("EventText", "нажата кнопка «вход»"),
                       QT_TRANSLATE_NOOP("EventText", "нажата кнопка «въезд»")});
        class0[10] = v({QT_TRANSLATE_NOOP("EventText", "нажата кнопка «выход»"),
                        QT_TRANSLATE_NOOP("EventText", "нажата кнопка «выезд»")});
        // The low four bits of the number give the fob buttons pressed. 0x13 has bits 0 and 1 set
        // and reads "1, 2"; 0x1F reads "1, 2, 3, 4".
        for (int n = 0x11; n <= 0x1F; ++n) {
            QString buttons;
            for (int bit = 0; bit < 4; ++bit) {
                if (!(n & (1 << bit)))
                    continue;
                if (!buttons.isEmpty())
                    buttons += QStringLiteral(", ");
                buttons += QString::number(bit + 1);
            }
            class0[n] = Entry(QT_TRANSLATE_NOOP("EventText", "принят брелок – кнопки: %1"), buttons);
        }

        // Classes 1 and 2 share the reader endings and differ only in the reader number filled
        // into %1.
        for (int n = 1; n < 20; ++n) {
            reader1[n] = Entry(kReader[n].of(vehicle), QStringLiteral("1"));
            reader2[n] = Entry(kReader[n].of(vehicle), QStringLiteral("2"));
        }
        // Class 3 fills only slots 14..19, so numbers 1..13 of class 3 come back as unknown.
        for (int n = 14; n < 20; ++n)
            class3[n] = Entry(kClass3[n - 14]);

        modes[1] = Entry(QT_TRANSLATE_NOOP("EventText", "включён"));
        modes[2] = Entry(QT_TRANSLATE_NOOP("EventText", "переведён в режим контроль"));
        modes[3] = Entry(QT_TRANSLATE_NOOP("EventText", "переведён в режим открыт"));
        modes[4] = Entry(QT_TRANSLATE_NOOP("EventText", "переведён в режим закрыт"));
        modes[5] = Entry(QT_TRANSLATE_NOOP("EventText", "режим не изменился"));

        memory[1] = Entry(QT_TRANSLATE_NOOP("EventText", "записана мастер-карта"));
        memory[2] = Entry(QT_TRANSLATE_NOOP("EventText", "записана обычная карта"));
        memory[3] = Entry(QT_TRANSLATE_NOOP("EventText", "записан мастер-брелок"));
        memory[4] = Entry(QT_TRANSLATE_NOOP("EventText", "записан обычный брелок"));
        memory[5] = Entry(QT_TRANSLATE_NOOP("EventText", "удалён обычный брелок"));

        // These two have no words to translate, so they are shown as stored.
        temperature[1] = Entry::plain(QStringLiteral("Tlimit1<=To<Tlimit2"));
        temperature[2] = Entry::plain(QStringLiteral("Tlimit2<=To<=Tlimit3 "));
        temperature[3] = Entry(QT_TRANSLATE_NOOP("EventText", "To<Tlimit1 или To>Tlimit3"));

        contact[1] = Entry(QT_TRANSLATE_NOOP("EventText", "геркон замкнут на землю"));
        contact[2] = Entry(QT_TRANSLATE_NOOP("EventText", "геркон «свободен»"));
    }

    template <std::size_t N> const Entry &pick(const std::array<Entry, N> &a, int number) const
    {
        // A negative number, one past the array or an unfilled slot all fall back to unknown:
        // entry(2, 0x01) gives "сч.1: доступ разрешен", entry(5, 0x03) the unknown text.
        if (number < 0 || std::size_t(number) >= N || a[std::size_t(number)].text.isEmpty())
            return unknown;
        return a[std::size_t(number)];
    }

    const Entry &entry(int number, int cls) const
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
        // A class not listed here is reported as an unknown event whatever its number.
        default: return unknown;
        }
    }

    template <std::size_t N> static void index(QHash<QString, const Entry *> &out, const std::array<Entry, N> &a)
    {
        for (const Entry &e : a)
            if (!e.text.isEmpty())
                out.insert(e.text, &e);
    }
    void indexInto(QHash<QString, const Entry *> &out) const
    {
        // The unknown text is added directly because it is not held in any array.
        out.insert(unknown.text, &unknown);
        index(out, class0);
        index(out, reader1);
        index(out, reader2);
        index(out, class3);
        index(out, modes);
        index(out, memory);
        index(out, temperature);
        index(out, contact);
    }
};

const TextTable &table(bool vehicle)
{
    // Each table is built on the first call and kept for the whole program, so references returned
    // by eventtext stay valid.
    static const TextTable people(false);
    static const TextTable vehicles(true);
    return vehicle ? vehicles : people;
}

const char kPoint2[] = QT_TRANSLATE_NOOP("EventText", " ТД2");

} // namespace

const QString &eventtext(int number, int cls, bool vehicle)
{
    return table(vehicle).entry(number, cls).text;
}

QString eventtext(const QString &code, qint64 type)
{
    // The first two characters of the code are read as the number and the next two as the class,
    // the same order decode reads from the raw bytes.
    const int number = int(numberFromHex(code.mid(0, 2)));
    const int cls = int(numberFromHex(code.mid(2, 2)));
    return eventtext(number, cls, type == kVehicleType);
}

QString shownEventText(const QString &stored)
{
    // The hash is built on first use from both tables, so stored texts of either device family can
    // be found.
    static const QHash<QString, const Entry *> byText = [] {
        QHash<QString, const Entry *> h;
        table(false).indexInto(h);
        table(true).indexInto(h);
        return h;
    }();
    const auto it = byText.constFind(stored);
    // A text not built by these tables, such as one from another source, is shown through
    // visibleText instead of being translated.
    return it == byText.cend() ? visibleText(stored) : it.value()->shown();
}

const QString &point2Suffix()
{
    // The stored suffix is always the untranslated source, so the same controller stays the same
    // stored string whatever the language.
    static const QString suffix = QString::fromUtf8(kPoint2);
    return suffix;
}

QString shownController(const QString &stored)
{
    // Only the stored untranslated suffix is recognised; a name without it is shown through
    // visibleText as a whole.
    if (!stored.endsWith(point2Suffix()))
        return visibleText(stored);
    // The name part is made visible on its own, and the translated suffix is appended after it.
    return visibleText(stored.chopped(point2Suffix().size())) + QCoreApplication::translate(kContext, kPoint2);
}

} // namespace kesta
