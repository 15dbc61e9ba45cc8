/*
 * Plays the log viewer's store for tests, with entries in memory and an optional real file beside
 * them. The C++ methods report failure through an error slot, and the class registration wraps
 * them to answer with results instead. The failing switch affects listing and clearing alike,
 * while both counters include failed attempts.
 */
#include "testsupport/InMemoryLogStore.h"

#include <fstream>

#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "Platform/ObjC/Registration.h"

namespace {

// The error-slot selectors answer through results, as registrations take them.
template <class T>
ns::Result<T> resultOf(T value, const ns::ErrorRef& error) {
  // The error decides, not the value, which is dropped when an error is set.
  if (error) return ns::failure(error);
  return value;
}

}  // namespace

VX_CLASS(InMemoryLogStore, .protocols = {"VXLogStore"},
         .instanceMethods = {
             {"enabled", &InMemoryLogStore::enabled},
             {"logLevel", &InMemoryLogStore::logLevel},
             {"logFileName", &InMemoryLogStore::logFileName},
             {"logFilePath", &InMemoryLogStore::logFilePath},
             {"logEntriesWithError:",
              [](InMemoryLogStore& self) {
                ns::ErrorRef error;
                auto entries = self.logEntries(error);
                return resultOf(std::move(entries), error);
              }},
             {"clearWithError:",
              [](InMemoryLogStore& self) -> ns::Result<void> {
                ns::ErrorRef error;
                if (!self.clear(error)) return ns::failure(error);
                return {};
              }},
         });

objc::Ref<InMemoryLogStore> InMemoryLogStore::make(std::filesystem::path folder, std::string fileName) {
  auto store = std::make_shared<InMemoryLogStore>();
  store->folder_ = std::move(folder);
  store->fileName_ = std::move(fileName);
  // Opening the stream creates the file, or empties one already there. Without a name the disk is
  // not touched.
  if (!store->fileName_.empty()) std::ofstream(store->filePath()) << "";
  return store;
}

objc::Value InMemoryLogStore::logEntries(ns::ErrorRef& error) {
  ++listings_;
  if (failing_) {
    error = vx_errorWithDescription(failureDescription);
    // Failure returns a nil Value, whereas a store without entries returns an empty array.
    return {};
  }
  objc::Array list;
  for (const auto& entry : entries_) list.push_back(objc::Value(entry));
  return objc::Value(std::move(list));
}

std::optional<std::string> InMemoryLogStore::logFileName() const {
  if (fileName_.empty()) return std::nullopt;
  return fileName_;
}

// Answers the folder alone: with folder "/tmp/a" and name "x.log" this is "/tmp/a", while
// filePath() is "/tmp/a/x.log".
std::optional<std::string> InMemoryLogStore::logFilePath() const {
  if (folder_.empty()) return std::nullopt;
  return folder_.string();
}

bool InMemoryLogStore::clear(ns::ErrorRef& error) {
  ++clearings_;
  // Checked before anything is emptied, so a failed clear leaves both entries and file as they
  // were.
  if (failing_) {
    error = vx_errorWithDescription(failureDescription);
    return false;
  }
  entries_.clear();
  if (!fileName_.empty()) std::ofstream(filePath(), std::ios::trunc) << "";
  return true;
}
