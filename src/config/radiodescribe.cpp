// A radio/barrier record in words: the page's labels with the values the
// page shows for it, for reading a configuration without the app.

#include "radioform.h"

#include "doorrecord.h"

namespace kesta {

namespace radio {

namespace {

namespace L = radiolabels;

class Lines
{
public:
    // "group / label value" or "label value"; labels end with their colon.
    void add(const QString &group, const QString &label, const QString &value)
    {
        QString l = label.trimmed();
        if (!l.endsWith(QLatin1Char(':')))
            l += QLatin1Char(':');
        m_out << (group.isEmpty() ? QString() : group + QStringLiteral(" / ")) + l + QLatin1Char(' ') + value;
    }
    void flag(const QString &group, const QString &label, bool on)
    {
        add(group, label, on ? QStringLiteral("да") : QStringLiteral("нет"));
    }
    void time(const QString &group, const QString &label, double seconds)
    {
        add(group, label, formatTenths(secondsToTenths(seconds)));
    }
    QStringList take() { return std::move(m_out); }

private:
    QStringList m_out;
};

QString item(const QStringList &items, int index)
{
    return index >= 0 && index < items.size() ? items.at(index) : QStringLiteral("не выбрано");
}

// A line with its contact, or "не используется".
QString line(const QStringList &items, int index, int contact, bool unusedFirst)
{
    if (unusedFirst && index == kUnused)
        return items.at(kUnused);
    return item(items, index) + QStringLiteral(", ") + item(radioitems::contacts(), contact);
}

void wiegand(Lines &out, const QString &group, int type, int length, int crc)
{
    out.add(group, L::type, item(radioitems::wiegandTypes(), type));
    out.add(group, L::wiegandLength, QString::number(length));
    out.add(group, L::wiegandCrc, item(radioitems::crcChecks(), crc));
}

void fobButtons(Lines &out, const std::array<bool, 4> &bt)
{
    for (int i = 0; i < 4; ++i)
        out.flag(L::fobButtons, QString::number(i + 1), bt[size_t(i)]);
}

// A barrier panel; st: what its rules show (labels, hidden close output).
void barrier(Lines &out, const RadioSettings::Barrier &b, const RadioForm::BarrierState &st, bool lights)
{
    const QStringList inputs = radioitems::inputsA();
    out.add(L::photocell, L::input, line(inputs, b.safe_input, b.safe_inputmode, true));
    out.time(L::photocell, L::guardInterval, b.safe_time);
    out.add(L::barrier, L::mode, item(radioitems::barrierModes(), b.mode));
    out.time(L::barrier, L::openPulse, b.open_time);
    out.add(L::barrier, st.openOutputLabel, item(radioitems::outputs(), b.output1));
    if (st.closeOutputVisible)
        out.add(L::barrier, L::closeOutput, item(radioitems::outputs(), b.output2));
    out.time(L::barrier, L::closePulse, b.close_time);
    out.time(L::barrier, L::waitPass, b.wait_time);
    out.time(L::barrier, L::waitClose, b.waitclose_time);
    wiegand(out, L::wiegandIn, b.wiegand, b.wiegand_len, b.wiegand_CRC);
    fobButtons(out, b.bt);
    if (!lights)
        return;
    out.add(L::loops, L::loopInput(1), line(inputs, b.loop1_input, b.loop1_inputmode, true));
    out.add(L::loops, L::loopInput(2), line(inputs, b.loop2_input, b.loop2_inputmode, true));
    out.add(L::lightsGroup, L::lightOutput(1), item(radioitems::lights(), b.light1));
    out.add(L::lightsGroup, L::lightOutput(2), item(radioitems::lights(), b.light2));
}

void gate(Lines &out, const RadioSettings::Gate &g, const RadioForm::GateState &st)
{
    const QStringList inputs = radioitems::inputsB();
    for (int i = 0; i < 2; ++i)
        out.add(L::boomSensors, L::boomDown(i + 1), line(inputs, g.safe_input[size_t(i)], g.safe_inputmode[size_t(i)], false));
    for (size_t i = 0; i < 2; ++i) {
        const int n = int(i) + 1;
        out.add(L::barriers, L::gateMode(n), item(radioitems::barrierModes(), g.mode[i]));
        // The page relabels both open outputs alike ("Выход открытия",
        // "Выход"); in one list of lines they keep their barrier's number.
        out.add(L::barriers, L::gateOpenOutput(n), item(radioitems::outputs(), g.output1[i]));
        if (st.closeOutputVisible[i])
            out.add(L::barriers, L::gateCloseOutput(n), item(radioitems::outputs(), g.output2[i]));
    }
    out.time(L::barriers, L::openPulse, g.open_time);
    out.time(L::barriers, L::closePulse, g.close_time);
    out.time(L::barriers, L::waitPass, g.wait_time);
    out.time(L::barriers, L::guardInterval, g.safe_time);
    out.time(L::barriers, L::waitClose, g.waitclose_time);
    wiegand(out, L::wiegandIn, g.wiegand, g.wiegand_len, g.wiegand_CRC);
    fobButtons(out, g.bt);
    for (int i = 0; i < 3; ++i)
        out.add(L::loops, L::loopInput(i + 1), line(inputs, g.loop_input[size_t(i)], g.loop_inputmode[size_t(i)], false));
    out.add(L::lightsGroup, L::lightOutput(1), item(radioitems::lights(), g.light1));
    out.add(L::lightsGroup, L::lightOutput(2), item(radioitems::lights(), g.light2));
}

} // namespace

QStringList describeRadioRecord(const QString &hex)
{
    // The page after a read: its rules have run (a line both reader loops
    // name stays with loop 1; the barriers' output labels follow their modes).
    RadioForm f = initialForm();
    if (!decode(f, hex))
        return {};
    const RadioSettings &s = f.s;
    Lines out;
    if (s.format < 0) {
        out.add({}, L::format, QStringLiteral("не выбран (код %1)").arg(hex.left(2).toUpper()));
        return out.take();
    }
    out.add({}, L::format, item(radioitems::formats(), s.format));
    switch (RadioFormat(s.format)) {
    case RadioFormat::Relay:
        out.flag({}, L::autoEnrol, s.autoEnrol);
        for (int n = 0; n < 4; ++n) {
            const RadioSettings::Relay &r = s.relay[size_t(n)];
            const QString group = L::relayGroup(n + 1);
            out.add(group, L::mode, item(radioitems::relayModes(), r.mode));
            out.time(group, L::pulseLength, r.time);
            for (int b = 0; b < 4; ++b)
                out.flag(group, L::relayButton(b + 1), r.bt[size_t(b)]);
        }
        break;
    case RadioFormat::Reader: {
        wiegand(out, L::wiegandOut, s.wiegandType, s.wiegandLen, s.wiegandCrc);
        out.add(L::wiegandOut, L::buttonCode, item(radioitems::buttonCodes(), s.buttonCode));
        const QStringList inputs = radioitems::inputsA();
        out.add(L::loops, L::loopInput(1), line(inputs, s.radio_input1, s.radio_input1_mode, true));
        out.add(L::loops, L::loopInput(2), line(inputs, s.radio_input2, s.radio_input2_mode, true));
        break;
    }
    case RadioFormat::Barrier:
        barrier(out, s.barrier1, f.barrier1, false);
        break;
    case RadioFormat::BarrierLights:
        barrier(out, s.barrier2, f.barrier2, true);
        break;
    case RadioFormat::Gate:
        gate(out, s.barrier3, f.barrier3);
        break;
    }
    return out.take();
}

} // namespace radio
} // namespace kesta
