#pragma once

#include <functional>
#include <string_view>

namespace ns {

// The system log (syslog). The line is passed as data, never read as a format.
void systemLog(std::string_view line);

// What a program logs as NSLog does: one line to standard error, written at once, and the same
// line to the system log.
void logLine(std::string_view line);

// Replaces where system-log lines go (nullptr restores syslog), so tests can read them.
using SystemLogSink = std::function<void(std::string_view line)>;
void setSystemLogSink(SystemLogSink sink);

}  // namespace ns
