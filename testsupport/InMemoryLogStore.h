#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "CorvixNativeUI/Logging/LogEntry/VXLogEntry.h"
#include "CorvixNativeUI/UI/Specialized/LogViewer/VXLogStore.h"

// The managed program's log store, as tests play it: entries held in memory, in store order, beside
// a real log file in a folder of the test's own; a switch makes listing and clearing fail. It counts
// how often it was asked for its entries. Main thread only, as the viewer is.
class InMemoryLogStore final : public objc::Object, public VXLogStore {
 public:
  static constexpr const char* failureDescription = "The log is unavailable";

  // Writes the file (empty) into the folder when a name is given.
  static objc::Ref<InMemoryLogStore> make(std::filesystem::path folder = {}, std::string fileName = {});
  OBJC_OBJECT

  void setEntries(std::vector<objc::Ref<VXLogEntry>> entries) { entries_ = std::move(entries); }
  const std::vector<objc::Ref<VXLogEntry>>& entries() const { return entries_; }
  void setFailing(bool failing) { failing_ = failing; }
  std::size_t listings() const { return listings_; }
  std::size_t clearings() const { return clearings_; }
  std::filesystem::path filePath() const { return folder_ / fileName_; }

  bool enabled() const override { return true; }
  objc::Value logEntries(ns::ErrorRef& error) override;
  std::int64_t logLevel() const override { return 5; }
  std::optional<std::string> logFileName() const override;
  std::optional<std::string> logFilePath() const override;
  // Empties the entries and the file.
  bool clear(ns::ErrorRef& error) override;

 private:
  std::filesystem::path folder_;
  std::string fileName_;
  std::vector<objc::Ref<VXLogEntry>> entries_;
  bool failing_ = false;
  std::size_t listings_ = 0;
  std::size_t clearings_ = 0;
};
