#pragma once
// A device's answer, as the record and result parsers judged it, turned into
// the result of an operation: success, or no answer, a bad answer or the
// device's error code.

#include "configprotocol.h"
#include "opresult.h"

namespace kesta::ops {

// The failure of an answer that was not Ok.
OpError failureOf(const configproto::Outcome &o);
// Success for an Ok answer, else failureOf.
OpStatus statusOf(const configproto::Outcome &o);

} // namespace kesta::ops
