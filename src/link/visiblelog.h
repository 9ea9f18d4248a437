#pragma once
// The system log as the operator sees it: log lines carry names, firmware
// and reasons that came from devices, the names file and backups, so every
// line is passed on to the log that shows it with its control characters
// made visible.

#include "syslog.h"
#include "visibletext.h"

namespace kesta {

class VisibleLog : public SysLogSink
{
public:
    explicit VisibleLog(SysLogSink *shown)
        : m_shown(shown)
    {
    }
    void addLine(const QString &text, SysColor colour) override { m_shown->addLine(visibleText(text), colour); }

private:
    SysLogSink *m_shown;
};

} // namespace kesta
