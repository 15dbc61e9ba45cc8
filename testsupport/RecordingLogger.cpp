/*
 * Collects log calls as entries under a mutex and hands out copies of the list.
 */
#include "testsupport/RecordingLogger.h"

VX_CLASS(RecordingLogger, .protocols = {"VXLogger"}, .instanceMethods = {VXLogger::logMethod()});

void RecordingLogger::log(const std::string& message, VXLogLevel level, const objc::Ref<VXLogCategory>& category,
                          const std::string& details) {
  std::lock_guard lock(mutex_);
  // The category is flattened to its raw value, a null one to empty text.
  entries_.push_back({message, level, category ? category->rawValue() : std::string(), details});
}

std::vector<RecordingLogger::Entry> RecordingLogger::entries() const {
  std::lock_guard lock(mutex_);
  return entries_;
}
