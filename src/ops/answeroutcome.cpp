/*
 * Maps a parsed device answer onto an operation result: Ok becomes success, BadAnswer and
 * DeviceError keep their kind, and any other status counts as unanswered.
 */
#include "answeroutcome.h"

namespace kesta::ops {

OpError failureOf(const configproto::Outcome &o)
{
    switch (o.status) {
    case configproto::Outcome::Status::BadAnswer:
        return OpError::badAnswer();
    case configproto::Outcome::Status::DeviceError:
        return OpError::deviceError(o.code);
    default:
        return OpError::noAnswer();
    }
}

OpStatus statusOf(const configproto::Outcome &o)
{
    if (o.ok())
        return {};
    return failureOf(o);
}

} // namespace kesta::ops
