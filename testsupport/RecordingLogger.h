#pragma once

#include <mutex>
#include <ostream>
#include <string>
#include <vector>

#include "CorvixNativeUI/Core/Logging/VXLogger.h"

// A logger that keeps every message it is given, for tests that check what was logged.
class RecordingLogger final : public objc::Object, public VXLogger {
 public:
  struct Entry {
    std::string message;
    VXLogLevel level;
    std::string category;
    std::string details;
    friend bool operator==(const Entry&, const Entry&) = default;
    // How a failed expectation shows an entry.
    friend void PrintTo(const Entry& e, std::ostream* os) {
      *os << "{\"" << e.message << "\", level " << static_cast<int>(e.level) << ", \"" << e.category << "\", \""
          << e.details << "\"}";
    }
  };

  static objc::Ref<RecordingLogger> make() { return std::make_shared<RecordingLogger>(); }
  OBJC_OBJECT

  void log(const std::string& message, VXLogLevel level, const objc::Ref<VXLogCategory>& category,
           const std::string& details) override;
  std::vector<Entry> entries() const;

 private:
  mutable std::mutex mutex_;
  std::vector<Entry> entries_;
};
