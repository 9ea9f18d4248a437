// A radio/barrier record in words: the page's labels with the values the
// page shows for it, for reading a configuration without the app.

#include "radioform.h"

#include "doorrecord.h"

namespace kesta {

namespace radio {

namespace {

namespace L = radiolabels;

// Collects (label, value) rows in the order they are added. Labels may carry a group prefix.
class Lines
{
public:
    // "group / label value" or "label value"; labels end with their colon.
    void add(const QString &group, const QString &label, const QString &value)
    {
        // For example, group "G" with label " Режим " gives "G / Режим:".
        QString l = label.trimmed();
        if (!l.endsWith(QLatin1Char(':')))
            l += QLatin1Char(':');
        m_out.append({(group.isEmpty() ? QString() : group + QStringLiteral(" / ")) + l, value});
    }
    void flag(const QString &group, const QString &label, bool on)
    {
        // A flag is shown as a translated yes or no.
        add(group, label,
            on ? QCoreApplication::translate("RadioDescribe", "да")
               : QCoreApplication::translate("RadioDescribe", "нет"));
    }
    void time(const QString &group, const QString &label, double seconds)
    {
        // The seconds are converted to tenths, then shown with one decimal and a '.' separator,
        // for example 23 as "2.3".
        add(group, label, formatTenths(secondsToTenths(seconds)));
    }
    // The rows are moved out, so the object is left holding nothing.
    RecordFields take() { return std::move(m_out); }

private:
    RecordFields m_out;
};

QString item(const QStringList &items, int index)
{
    // Any index outside the list, including -1 for no selection, reads "не выбрано".
    return index >= 0 && index < items.size() ? items.at(index)
                                              : QCoreApplication::translate("RadioDescribe", "не выбрано");
}

// A line with its contact, or "не используется".
QString line(const QStringList &items, int index, int contact, bool unusedFirst)
{
    // With unusedFirst, the item at kUnused is shown alone, with no contact appended.
    if (unusedFirst && index == kUnused)
        return items.at(kUnused);
    return item(items, index) + QStringLiteral(", ") + item(radioitems::contacts(), contact);
}

void wiegand(Lines &out, const QString &group, int type, int length, int crc)
{
    out.add(group, L::type(), item(radioitems::wiegandTypes(), type));
    out.add(group, L::wiegandLength(), QString::number(length));
    out.add(group, L::wiegandCrc(), item(radioitems::crcChecks(), crc));
}

// Adds four rows under the fob-buttons group, labelled 1 to 4.
void fobButtons(Lines &out, const std::array<bool, 4> &bt)
{
    for (int i = 0; i < 4; ++i)
        out.flag(L::fobButtons(), QString::number(i + 1), bt[size_t(i)]);
}

// A barrier panel; st: what its rules show (labels, hidden close output).
void barrier(Lines &out, const RadioSettings::Barrier &b, const RadioForm::BarrierState &st, bool lights)
{
    // Barrier panels take their lines from inputsA; the gate uses inputsB.
    const QStringList inputs = radioitems::inputsA();
    out.add(L::photocell(), L::input(), line(inputs, b.photocellLine, b.photocellContact, true));
    out.time(L::photocell(), L::guardInterval(), b.guardInterval);
    out.add(L::barrier(), L::mode(), item(radioitems::barrierModes(), b.mode));
    out.time(L::barrier(), L::openPulse(), b.openPulse);
    // The open-output label is the one barrierModeRule chose for the mode, so it differs between
    // pulse and level modes.
    out.add(L::barrier(), st.openOutputLabel, item(radioitems::outputs(), b.openOutput));
    // In level mode the close output is hidden on the page, so its row is left out.
    if (st.closeOutputVisible)
        out.add(L::barrier(), L::closeOutput(), item(radioitems::outputs(), b.closeOutput));
    out.time(L::barrier(), L::closePulse(), b.closePulse);
    out.time(L::barrier(), L::waitPass(), b.passWait);
    out.time(L::barrier(), L::waitClose(), b.closeWait);
    wiegand(out, L::wiegandIn(), b.wiegand, b.wiegandLen, b.wiegandCrc);
    fobButtons(out, b.fobButtons);
    // Loops and traffic lights exist only on the lights panel (called with true).
    if (!lights)
        return;
    out.add(L::loops(), L::loopInput(1), line(inputs, b.loop1Line, b.loop1Contact, true));
    out.add(L::loops(), L::loopInput(2), line(inputs, b.loop2Line, b.loop2Contact, true));
    out.add(L::lightsGroup(), L::lightOutput(1), item(radioitems::lights(), b.light1));
    out.add(L::lightsGroup(), L::lightOutput(2), item(radioitems::lights(), b.light2));
}

void gate(Lines &out, const RadioSettings::Gate &g, const RadioForm::GateState &st)
{
    const QStringList inputs = radioitems::inputsB();
    for (int i = 0; i < 2; ++i)
        out.add(L::boomSensors(), L::boomDown(i + 1),
                line(inputs, g.photocellLine[size_t(i)], g.photocellContact[size_t(i)], false));
    for (size_t i = 0; i < 2; ++i) {
        const int n = int(i) + 1;
        out.add(L::barriers(), L::gateMode(n), item(radioitems::barrierModes(), g.mode[i]));
        // The page relabels both open outputs alike ("Выход открытия",
        // "Выход"); in one list of lines they keep their barrier's number.
        out.add(L::barriers(), L::gateOpenOutput(n), item(radioitems::outputs(), g.openOutput[i]));
        // Each barrier's close output is listed only if its own mode keeps it visible.
        if (st.closeOutputVisible[i])
            out.add(L::barriers(), L::gateCloseOutput(n), item(radioitems::outputs(), g.closeOutput[i]));
    }
    out.time(L::barriers(), L::openPulse(), g.openPulse);
    out.time(L::barriers(), L::closePulse(), g.closePulse);
    out.time(L::barriers(), L::waitPass(), g.passWait);
    out.time(L::barriers(), L::guardInterval(), g.guardInterval);
    out.time(L::barriers(), L::waitClose(), g.closeWait);
    wiegand(out, L::wiegandIn(), g.wiegand, g.wiegandLen, g.wiegandCrc);
    fobButtons(out, g.fobButtons);
    for (int i = 0; i < 3; ++i)
        out.add(L::loops(), L::loopInput(i + 1), line(inputs, g.loopLine[size_t(i)], g.loopContact[size_t(i)], false));
    out.add(L::lightsGroup(), L::lightOutput(1), item(radioitems::lights(), g.light1));
    out.add(L::lightsGroup(), L::lightOutput(2), item(radioitems::lights(), g.light2));
}

} // namespace

// Returns no rows when the record does not decode. The rows follow what the page shows after a
// read.
RecordFields describeRadioFields(const QString &hex)
{
    // The page after a read: its rules have run (a line both reader loops
    // name stays with loop 1; the barriers' output labels follow their modes).
    RadioForm f = initialForm();
    // decode runs refresh, so the rule state (labels and visibility) matches the decoded settings.
    if (!decode(f, hex))
        return {};
    const RadioSettings &s = f.s;
    Lines out;
    // A format that is not selected is reported with the record's first two characters in upper
    // case, for example "не выбран (код FF)", and nothing else.
    if (s.format < 0) {
        out.add({}, L::format(),
                QCoreApplication::translate("RadioDescribe", "не выбран (код %1)").arg(hex.left(2).toUpper()));
        return out.take();
    }
    out.add({}, L::format(), item(radioitems::formats(), s.format));
    // A format of 0 or more that matches no enumerator adds nothing after the format line.
    switch (RadioFormat(s.format)) {
    case RadioFormat::Relay:
        out.flag({}, L::autoEnrol(), s.autoEnrol);
        // Each relay adds a mode row, a pulse row and four button rows. With the format and
        // auto-enrolment rows that makes 26 rows in all.
        for (int n = 0; n < 4; ++n) {
            const RadioSettings::Relay &r = s.relay[size_t(n)];
            const QString group = L::relayGroup(n + 1);
            out.add(group, L::mode(), item(radioitems::relayModes(), r.mode));
            out.time(group, L::pulseLength(), r.time);
            for (int b = 0; b < 4; ++b)
                out.flag(group, L::relayButton(b + 1), r.fobButtons[size_t(b)]);
        }
        break;
    case RadioFormat::Reader: {
        wiegand(out, L::wiegandOut(), s.wiegandType, s.wiegandLen, s.wiegandCrc);
        out.add(L::wiegandOut(), L::buttonCode(), item(radioitems::buttonCodes(), s.buttonCode));
        const QStringList inputs = radioitems::inputsA();
        out.add(L::loops(), L::loopInput(1), line(inputs, s.loop1Line, s.loop1Contact, true));
        out.add(L::loops(), L::loopInput(2), line(inputs, s.loop2Line, s.loop2Contact, true));
        break;
    }
    case RadioFormat::Barrier:
        // The plain barrier and the lights barrier keep separate settings and separate rule state.
        barrier(out, s.barrier, f.barrier, false);
        break;
    case RadioFormat::BarrierLights:
        barrier(out, s.lightsBarrier, f.lightsBarrier, true);
        break;
    case RadioFormat::Gate:
        gate(out, s.gate, f.gate);
        break;
    }
    return out.take();
}

} // namespace radio
} // namespace kesta
