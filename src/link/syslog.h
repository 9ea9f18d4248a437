#pragma once
// The one way the device link reports what it has done: a line of the
// system message log with its background colour.

#include <QString>
#include <QtGlobal>

namespace kesta {

// Background colours of log lines, as 0xRRGGBB.
enum class SysColor : quint32 {
    White = 0xFFFFFF,
    Warning = 0xFFB9B9,
};

class SysLogSink
{
public:
    virtual ~SysLogSink() = default;
    virtual void addLine(const QString &text, SysColor colour) = 0;
};

} // namespace kesta
