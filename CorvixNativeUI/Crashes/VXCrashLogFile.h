#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "CorvixNativeUI/Crashes/VXCrashLog.h"
#include "CorvixNativeUI/Files/FileManager/VXFileManager.h"
#include "Platform/ObjC/Object.h"
#include "Platform/ObjC/Registration.h"

// What both kinds of crash log share: the fields, the content read once on success, deletion to
// the Trash, and the class side's folder listing. Not a runtime class of its own: each kind
// registers these members under its name.
class VXCrashLogFile : public objc::Object, public VXCrashLog {
 public:
  std::optional<ns::Date> timestamp() const override { return timestamp_; }
  void setTimestamp(std::optional<ns::Date> timestamp) { timestamp_ = timestamp; }
  std::optional<std::string> logFilePath() const override { return logFilePath_; }
  void setLogFilePath(std::optional<std::string> path) { logFilePath_ = std::move(path); }
  std::optional<std::string> logFileName() const override { return logFileName_; }
  void setLogFileName(std::optional<std::string> name) { logFileName_ = std::move(name); }
  const objc::Ref<VXFileManager>& fileManager() const { return fileManager_; }

  // The known text, else the whole file read with its encoding detected; a failed read is not kept.
  std::optional<std::string> logContent() override;
  bool isDeletable() const override { return logFilePath_ && !logFilePath_->empty(); }
  // Moves a regular file at the path to the Trash; no path, nothing there or a folder: nothing to do.
  ns::Result<void> remove() const;
  bool deleteWithError(ns::ErrorRef& error) override;

  // The paths of the folder's immediate entries whose extension is one of these, ignoring case, in
  // the listing's order; nothing for a missing or unreadable folder or one that is a file.
  static std::vector<std::string> filePathsInDirectoryPath(const std::string& directoryPath,
                                                          const std::vector<std::string>& extensions,
                                                          const VXFileManager& fileManager);

  // The valid logs of a kind in a folder, in listing order.
  template <class Kind>
  static std::vector<objc::Ref<Kind>> validCrashLogs(const std::string& directoryPath,
                                                     const objc::Ref<VXFileManager>& fileManager) {
    std::vector<objc::Ref<Kind>> logs;
    if (!fileManager) return logs;
    for (const auto& path : filePathsInDirectoryPath(directoryPath, Kind::fileNameExtensions(), *fileManager))
      if (Kind::isValidCrashLogAtPath(path)) logs.push_back(Kind::open(path, fileManager));
    return logs;
  }

  // The instance selectors every kind answers, and its initializer by path.
  template <class Kind>
  static std::vector<objc::MethodDef> methods() {
    auto list = sharedMethods();
    list.push_back({"initWithLogFilePath:fileManager:error:",
                    [](Kind& self, const std::optional<std::string>& path, const objc::Ref<VXFileManager>& fileManager) {
                      if (!path || !fileManager) return objc::Value();
                      self.initWithLogFilePath(*path, fileManager);
                      return objc::Value(self.self());
                    }});
    return list;
  }

 protected:
  // Opens the file: its name, and the name's date, else the file's modification date.
  void openFile(std::string path, objc::Ref<VXFileManager> fileManager, std::optional<ns::Date> nameDate);
  void setContent(std::string content) { content_ = std::move(content); }
  void setFileManager(objc::Ref<VXFileManager> fileManager) { fileManager_ = std::move(fileManager); }

 private:
  static std::vector<objc::MethodDef> sharedMethods();

  objc::Ref<VXFileManager> fileManager_;
  std::optional<ns::Date> timestamp_;
  std::optional<std::string> logFilePath_;
  std::optional<std::string> logFileName_;
  std::optional<std::string> content_;
};

// Text helpers of the name rules, counting characters as code points.
namespace crashlog {

// The text without its first `count` characters; empty when it has no more.
std::string_view droppingCharacters(std::string_view text, std::size_t count);
std::size_t characterCount(std::string_view text);
// Whether the text starts with the prefix, ignoring ASCII case.
bool hasPrefixIgnoringCase(std::string_view text, std::string_view prefix);
// The pieces between separators, empty ones left out.
std::vector<std::string_view> nonEmptyPieces(std::string_view text, char separator);
// The text with the last occurrence of "." + extension (exact case) removed.
std::string removingLastExtension(std::string text, std::string_view extension);

}  // namespace crashlog
