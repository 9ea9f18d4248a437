#include "eventkind.h"

#include <QCoreApplication>

namespace kesta {

namespace {

// Event classes: class 0 the controller's own events, 1 and 2 the reader
// that saw the key, 3 radio fobs without a reader.
constexpr int kControllerClass = 0x00;
constexpr int kReader1Class = 0x01;
constexpr int kReader2Class = 0x02;
constexpr int kFobClass = 0x03;

EventKind readerEvent(int number)
{
    switch (number) {
    case 2:  // access granted
    case 9:  // entry
    case 10: // exit
    case 15: // access granted (fob)
        return EventKind::Passage;
    case 1:  // unknown key
    case 14: // unknown fob
    case 18: // copy of a fob detected
        return EventKind::Refusal;
    default:
        return EventKind::Other;
    }
}

} // namespace

EventKind eventKind(int number, int cls)
{
    switch (cls) {
    case kControllerClass:
        switch (number) {
        case 2: // forced door
        case 3: // fire alarm
            return EventKind::Alarm;
        case 4: // passage
        case 5: // entry
        case 6: // exit
        case 7: // entry by remote
        case 8: // exit by remote
            return EventKind::Passage;
        default:
            return EventKind::Other;
        }
    case kReader1Class:
    case kReader2Class:
        return readerEvent(number);
    case kFobClass:
        // Radio fob events without a reader: the numbers 14 to 19 only.
        return number >= 14 ? readerEvent(number) : EventKind::Other;
    default:
        return EventKind::Other;
    }
}

QString eventKindName(EventKind kind)
{
    switch (kind) {
    case EventKind::Passage: return QCoreApplication::translate("EventKind", "Проходы");
    case EventKind::Refusal: return QCoreApplication::translate("EventKind", "Отказы");
    case EventKind::Alarm: return QCoreApplication::translate("EventKind", "Тревоги");
    case EventKind::Other: break;
    }
    return QCoreApplication::translate("EventKind", "Прочие");
}

} // namespace kesta
