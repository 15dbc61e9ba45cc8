#pragma once

#include <functional>
#include <string_view>

namespace ns {

// How urgent a system-log line is; notice unless the caller says otherwise.
enum class SystemLogPriority { notice, debug };

// The system log (syslog). The line is passed as data, never read as a format.
void systemLog(std::string_view line, SystemLogPriority priority = SystemLogPriority::notice);

// What a program logs as NSLog does: one line to standard error, written at once, and the same
// line to the system log.
void logLine(std::string_view line);

// Replaces where system-log lines go (nullptr restores syslog), so tests can read them.
using SystemLogSink = std::function<void(std::string_view line)>;
void setSystemLogSink(SystemLogSink sink);
// The same, for tests that also read each line's priority.
using SystemLogEntrySink = std::function<void(std::string_view line, SystemLogPriority priority)>;
void setSystemLogEntrySink(SystemLogEntrySink sink);

}  // namespace ns
