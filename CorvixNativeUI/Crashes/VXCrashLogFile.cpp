/*
 * Holds the state and behaviour that both kinds of crash log share, and the text helpers for
 * reading their file names. A folder listing yields candidate paths, openFile fills in the fields
 * of one log, and logContent and remove later reach the file through the stored file manager.
 * Until a path and a file manager are set, reading gives nothing and removal does nothing.
 */
#include "CorvixNativeUI/Crashes/VXCrashLogFile.h"

#include <algorithm>

#include "CorvixNativeUI/Core/Extensions/StringPathAdditions.h"
#include "CorvixNativeUI/Files/FileManager/VXFileManagerDeletionMode.h"

namespace {

// Changes only A to Z, so the bytes of other UTF-8 characters and the text's length stay as they
// are, whatever the locale.
std::string lowerCasedASCII(std::string text) {
  std::ranges::transform(text, text.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return text;
}

// UTF-8 continuation bytes have the bits 10xxxxxx: in C3 A9, A9 & C0 gives 80 and matches, while
// C3 & C0 gives C0 and does not.
bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::optional<std::string> VXCrashLogFile::logContent() {
  // An empty file counts as read too, since the optional then holds an empty string.
  if (content_) return content_;
  if (!logFilePath_ || !fileManager_) return std::nullopt;
  auto text = fileManager_->stringContentsOfFileAtPath(*logFilePath_);
  if (!text) return std::nullopt;
  content_ = std::move(*text);
  return content_;
}

ns::Result<void> VXCrashLogFile::remove() const {
  // isDeletable also guarantees that the path dereferenced below is present.
  if (!isDeletable() || !fileManager_) return {};
  bool isDirectory = false;
  if (!fileManager_->itemExistsAtPath(*logFilePath_, isDirectory) || isDirectory) return {};
  return fileManager_->deleteItemAtPath(*logFilePath_, static_cast<std::int64_t>(VXFileManagerDeletionMode::trash));
}

bool VXCrashLogFile::deleteWithError(ns::ErrorRef& error) {
  // Nothing to delete counts as success here as well; error is written only on failure.
  const auto removed = remove();
  if (!removed) error = removed.error();
  return removed.has_value();
}

std::vector<std::string> VXCrashLogFile::filePathsInDirectoryPath(const std::string& directoryPath,
                                                                 const std::vector<std::string>& extensions,
                                                                 const VXFileManager& fileManager) {
  bool isDirectory = false;
  if (!fileManager.itemExistsAtPath(directoryPath, isDirectory) || !isDirectory) return {};
  const auto names = fileManager.systemFileManager()->contentsOfDirectory(directoryPath);
  if (!names) return {};
  std::vector<std::string> wanted;
  for (const auto& extension : extensions) wanted.push_back(lowerCasedASCII(extension));
  std::vector<std::string> paths;
  for (const auto& name : *names) {
    if (std::ranges::find(wanted, lowerCasedASCII(vx_pathExtension(name))) == wanted.end()) continue;
    paths.push_back(vx_appendingPathComponent(directoryPath, name));
  }
  return paths;
}

void VXCrashLogFile::openFile(std::string path, objc::Ref<VXFileManager> fileManager, std::optional<ns::Date> nameDate) {
  fileManager_ = std::move(fileManager);
  logFileName_ = vx_lastPathComponent(path);
  timestamp_ = nameDate ? nameDate : fileManager_->modificationDateOfItemAtPath(path);
  // Moved last, because the name and the fallback date above are still read from path.
  logFilePath_ = std::move(path);
}

std::vector<objc::MethodDef> VXCrashLogFile::sharedMethods() {
  using Self = VXCrashLogFile;
  return {
      objc::unavailableInit(),
      {"timestamp", &Self::timestamp},
      {"logFilePath", &Self::logFilePath},
      {"logFileName", &Self::logFileName},
      {"logContent", &Self::logContent},
      {"isDeletable", &Self::isDeletable},
      {"deleteWithError:", &Self::remove},
      {"setTimestamp:", &Self::setTimestamp},
      {"setLogFilePath:", &Self::setLogFilePath},
      {"setLogFileName:", &Self::setLogFileName},
      {"fileManager", &Self::fileManager},
  };
}

namespace crashlog {

// Each round steps over one lead byte and its continuation bytes. Dropping 1 from the bytes C3 A9
// 61 moves i to 2 and leaves 61.
std::string_view droppingCharacters(std::string_view text, std::size_t count) {
  std::size_t i = 0;
  for (; i < text.size() && count > 0; --count) {
    ++i;
    while (i < text.size() && isContinuationByte(text[i])) ++i;
  }
  return count > 0 ? std::string_view() : text.substr(i);
}

std::size_t characterCount(std::string_view text) {
  return static_cast<std::size_t>(std::ranges::count_if(text, [](char c) { return !isContinuationByte(c); }));
}

bool hasPrefixIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && lowerCasedASCII(std::string(text.substr(0, prefix.size()))) == lowerCasedASCII(std::string(prefix));
}

std::vector<std::string_view> nonEmptyPieces(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  for (std::size_t start = 0; start <= text.size();) {
    // Clamping a missing separator to the text's size lets the loop end: "a--b" split at '-' gives
    // "a", skips the empty piece at 2, gives "b", then start is 5 and past the end. The pieces are
    // views into text, which must outlive them.
    const std::size_t end = std::min(text.find(separator, start), text.size());
    if (end > start) pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

std::string removingLastExtension(std::string text, std::string_view extension) {
  const std::string suffix = "." + std::string(extension);
  // The match need not be at the end: removing "crash" from "x.crash.1" gives "x.1".
  const auto found = text.rfind(suffix);
  if (found != std::string::npos) text.erase(found, suffix.size());
  return text;
}

}  // namespace crashlog
