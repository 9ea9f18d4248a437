#pragma once
// Trace lines of the debug console: a packet's text marked up so that the
// command byte, the sub-code and every tag element's tag and length stand
// out. Plain text in, markup text out; MarkupRenderer turns it into runs.

#include "comexchange.h"

#include <QString>

namespace kesta {

// The packet text with its first byte red, bold and underlined, its second
// red and bold, and from the third byte on every element's tag blue, bold and
// underlined and its length blue and bold; values stay unmarked. A text of
// odd length, or a length that is missing or not a hex number, leaves the
// whole text unmarked.
QString packetMarkup(const QString &packet);

// "TX[" or "RX[", the label, "] ", then the packet markup.
QString traceLineMarkup(const QString &packet, const QString &label, TraceDir dir);

} // namespace kesta
