#pragma once

#include <dlfcn.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "testsupport/ScopedEnvironmentVariable.h"
#include "testsupport/TemporaryFolder.h"

// A temporary local applications folder (XDG_DATA_DIRS points at it for the fixture's life) in
// which a test lays out 1Password bundles holding copies of the fake frameworks.
class FakeOnePasswordApps {
 public:
  FakeOnePasswordApps() : dataDirs_("XDG_DATA_DIRS", root_.path().c_str()) {
    std::filesystem::create_directories(applications());
  }

  std::filesystem::path applications() const { return root_.path() / "applications"; }

  // A bundle folder; with a version, Contents/Info.plist holds it as the XML value given
  // ("<string>7.6</string>").
  std::filesystem::path addBundle(const std::string& name, const std::optional<std::string>& versionValue = std::nullopt) const {
    const auto bundle = applications() / name;
    std::filesystem::create_directories(bundle / "Contents" / "Frameworks");
    if (versionValue)
      write(bundle / "Contents" / "Info.plist",
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>CFBundleVersion</key>" +
                *versionValue + "</dict></plist>\n");
    return bundle;
  }

  // Copies the fake framework file as the framework of that name (its folder and file named alike).
  static std::filesystem::path addFramework(const std::filesystem::path& bundle, const std::string& name,
                                            const std::string& fakeFile) {
    const auto folder = bundle / "Contents" / "Frameworks" / (name + ".framework");
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(std::filesystem::path(FAKE_FRAMEWORKS_DIR) / fakeFile, folder / name,
                               std::filesystem::copy_options::overwrite_existing);
    return folder / name;
  }
  static std::filesystem::path addFramework(const std::filesystem::path& bundle, const std::string& name) {
    return addFramework(bundle, name, name);
  }

  // The six frameworks a full load needs.
  static void addAllFrameworks(const std::filesystem::path& bundle) {
    for (const char* name : {"AgileLibrary", "XPlatformCore", "OnePasswordGeneratedCode", "OnePasswordCore",
                             "OnePasswordDataModel", "OnePasswordDatabase"})
      addFramework(bundle, name);
  }

  // A loadable library under each runtime library's name, in the frameworks folder.
  static std::vector<std::filesystem::path> addRuntimeLibraries(const std::filesystem::path& bundle,
                                                                const std::vector<std::string>& names) {
    std::vector<std::filesystem::path> files;
    for (const auto& name : names) {
      const auto file = bundle / "Contents" / "Frameworks" / name;
      std::filesystem::copy_file(std::filesystem::path(FAKE_FRAMEWORKS_DIR) / "libFakeSwiftRuntime.dylib", file,
                                 std::filesystem::copy_options::overwrite_existing);
      files.push_back(file);
    }
    return files;
  }

  static void write(const std::filesystem::path& file, const std::string& contents) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << contents;
  }

  // Whether the dynamic loader holds the library at that path (without loading it).
  static bool isLoaded(const std::filesystem::path& file) {
    void* handle = dlopen(file.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (handle) dlclose(handle);
    return handle != nullptr;
  }

 private:
  TemporaryFolder root_;
  ScopedEnvironmentVariable dataDirs_;
};
