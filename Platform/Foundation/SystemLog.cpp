#include "Platform/Foundation/SystemLog.h"

#include <syslog.h>

#include <cstdio>
#include <mutex>
#include <string>

namespace ns {
namespace {

std::mutex sinkMutex;
SystemLogSink& sink() {
  static SystemLogSink s;
  return s;
}

}  // namespace

void systemLog(std::string_view line) {
  {
    std::lock_guard lock(sinkMutex);
    if (sink()) {
      sink()(line);
      return;
    }
  }
  const std::string text(line);
  syslog(LOG_NOTICE, "%s", text.c_str());
}

void setSystemLogSink(SystemLogSink replacement) {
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
