#include "opresult.h"

#include "configprotocol.h"

namespace kesta::ops {

QString errorText(const OpError &e)
{
    if (!e.message.isEmpty())
        return e.message;
    switch (e.failure) {
    case Failure::NoAnswer:
        return configproto::kNoAnswerText;
    case Failure::BadAnswer:
        return configproto::kBadAnswerText;
    case Failure::DeviceError:
        return configproto::kDeviceErrorText + QString::number(e.code);
    case Failure::Refused:
        return e.message;
    }
    return {};
}

QString noDeviceText()
{
    return configproto::kNoDeviceText;
}

QString notApplicableText()
{
    return configproto::kNotApplicableText;
}

} // namespace kesta::ops
