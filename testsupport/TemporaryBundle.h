#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Foundation/Bundle.h"

// A bundle folder built by a test in its own temporary folder, removed at the end of the test.
// Header-only, so the platform's tests can use it too.
class TemporaryBundle {
 public:
  // "X.app" gets the application layout (Contents/Info.plist, Contents/Resources), any other name
  // the framework layout (Info.plist, Resources).
  explicit TemporaryBundle(const std::string& name = "Test.app") {
    std::string pattern = (std::filesystem::temp_directory_path() / "CorvixBundle-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::filesystem::filesystem_error("mkdtemp", std::make_error_code(std::errc::io_error));
    root_ = pattern;
    path_ = root_ / name;
    contents_ = name.ends_with(".app") ? path_ / "Contents" : path_;
    std::filesystem::create_directories(contents_ / "Resources");
  }
  ~TemporaryBundle() {
    std::error_code error;
    std::filesystem::remove_all(root_, error);
  }
  TemporaryBundle(const TemporaryBundle&) = delete;
  TemporaryBundle& operator=(const TemporaryBundle&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // Info.plist entries as XML value fragments: {"CFBundleVersion", "<string>1.2</string>"}.
  void writeInfo(const std::vector<std::pair<std::string, std::string>>& entries) const {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n";
    for (const auto& [key, value] : entries) xml += "<key>" + key + "</key>" + value + "\n";
    write(contents_ / "Info.plist", xml + "</dict></plist>\n");
  }
  // A file under the resource folder: writeResource("en.lproj/Localizable.strings", "…").
  void writeResource(const std::filesystem::path& relative, const std::string& contents) const {
    write(contents_ / "Resources" / relative, contents);
  }
  objc::Ref<ns::Bundle> bundle() const { return ns::Bundle::atPath(path_); }

 private:
  static void write(const std::filesystem::path& file, const std::string& contents) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << contents;
  }

  std::filesystem::path root_, path_, contents_;
};
