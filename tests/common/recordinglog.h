#pragma once
// A system log that keeps its lines, for tests.

#include "syslog.h"

#include <QStringList>

namespace kesta::test {

class RecordingLog : public SysLogSink
{
public:
    QStringList lines;
    QList<SysColor> colours;
    void addLine(const QString &text, SysColor colour) override
    {
        lines << text;
        colours << colour;
    }
    bool contains(const QString &text) const { return lines.contains(text); }
};

} // namespace kesta::test
