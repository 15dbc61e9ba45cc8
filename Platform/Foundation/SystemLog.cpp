/*
 * Sends a log line to a replaceable sink, or to syslog when none is set. Both setters end in one
 * stored function guarded by sinkMutex.
 */
#include "Platform/Foundation/SystemLog.h"

#include <syslog.h>

#include <cstdio>
#include <mutex>
#include <string>

namespace ns {
namespace {

std::mutex sinkMutex;
// Touch the returned function only while holding sinkMutex.
SystemLogEntrySink& sink() {
  static SystemLogEntrySink s;
  return s;
}

}  // namespace

void systemLog(std::string_view line, SystemLogPriority priority) {
  {
    std::lock_guard lock(sinkMutex);
    if (sink()) {
      // Runs with the mutex held, so a sink must not log or replace the sink itself.
      sink()(line, priority);
      return;
    }
  }
  // syslog needs a terminated string, which a view does not promise.
  const std::string text(line);
  syslog(priority == SystemLogPriority::debug ? LOG_DEBUG : LOG_NOTICE, "%s", text.c_str());
}

void setSystemLogSink(SystemLogSink replacement) {
  if (!replacement) return setSystemLogEntrySink(nullptr);
  setSystemLogEntrySink([replacement = std::move(replacement)](std::string_view line, SystemLogPriority) {
    replacement(line);
  });
}

void setSystemLogEntrySink(SystemLogEntrySink replacement) {
  std::lock_guard lock(sinkMutex);
  sink() = std::move(replacement);
}

void logLine(std::string_view line) {
  std::string text(line);
  text += '\n';
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
  systemLog(line);
}

}  // namespace ns
