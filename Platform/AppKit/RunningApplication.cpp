/*
 * Finds the application a process belongs to from the path of its executable and the bundle's Info
 * dictionary, and exposes it to the runtime. The lookup yields an object only when every check
 * passes, so its bundle is never null.
 */
#include "Platform/AppKit/RunningApplication.h"

#include <filesystem>

#include "Platform/ObjC/Registration.h"

namespace ns {

OBJC_CLASS(RunningApplication, "NSRunningApplication",
           .instanceMethods = {
                objc::unavailableInit(),
                {"processIdentifier", &RunningApplication::processIdentifier},
                {"bundleIdentifier", &RunningApplication::bundleIdentifier},
                {"localizedName", &RunningApplication::localizedName},
                {"bundleURL", &RunningApplication::bundleURL},
                {"executableURL", &RunningApplication::executableURL},
            },
           .classMethods = {{"runningApplicationWithProcessIdentifier:", &RunningApplication::withProcessIdentifier}});

objc::Ref<RunningApplication> RunningApplication::withProcessIdentifier(pid_t pid) {
  if (pid <= 0) return nullptr;
  std::error_code error;
  // Fails when there is no such process or its link may not be read; the error code overload
  // reports that without throwing.
  const auto executable = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", error);
  if (error) return nullptr;
  const auto macOS = executable.parent_path();
  const auto contents = macOS.parent_path();
  const auto folder = contents.parent_path();
  // Accepts a path such as "/opt/Sleeper.app/Contents/MacOS/Sleeper".
  if (macOS.filename() != "MacOS" || contents.filename() != "Contents" || folder.extension() != ".app") return nullptr;
  auto bundle = Bundle::atPath(folder);
  if (!bundle) return nullptr;
  // A missing or non-string value leaves this null, and the process then counts as no application.
  const auto* name = bundle->infoDictionary().contains("CFBundleExecutable")
                         ? bundle->infoDictionary().at("CFBundleExecutable").string()
                         : nullptr;
  if (!name || *name != executable.filename().string()) return nullptr;
  return std::make_shared<RunningApplication>(pid, std::move(bundle), executable.string());
}

std::string RunningApplication::localizedName() const {
  // Values that are empty or not strings are passed over in favour of the next key.
  for (const char* key : {"CFBundleDisplayName", "CFBundleName"})
    if (const auto value = bundle_->objectForInfoDictionaryKey(key); value.string() && !value.string()->empty())
      return *value.string();
  return bundle_->bundlePath().stem().string();
}

}  // namespace ns
