/*
 * Turns an OpError into the operator's text and gives the standard texts asked before an
 * operation, taken from configprotocol's shown texts.
 */
#include "opresult.h"

#include "configprotocol.h"

#include <QCoreApplication>

namespace kesta::ops {

QString errorText(const OpError &e)
{
    // A message set on any failure wins over the standard text; without one, DeviceError with code
    // 5 gives "Ошибка №5".
    if (!e.message.isEmpty())
        return e.message;
    switch (e.failure) {
    case Failure::NoAnswer:
        return configproto::shownText(configproto::kNoAnswerText);
    case Failure::BadAnswer:
        return configproto::shownText(configproto::kBadAnswerText);
    case Failure::DeviceError:
        return QCoreApplication::translate("OpError", "Ошибка №%1").arg(e.code);
    case Failure::Refused:
        return e.message;
    }
    return {};
}

QString noDeviceText()
{
    return configproto::shownText(configproto::kNoDeviceText);
}

QString notApplicableText()
{
    return configproto::shownText(configproto::kNotApplicableText);
}

} // namespace kesta::ops
