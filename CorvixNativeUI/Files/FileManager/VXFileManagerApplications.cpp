// The members of VXFileManager that name the applications opening a file.
#include <fcntl.h>
#include <unistd.h>

#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "CorvixNativeUI/Core/Extensions/StringPathAdditions.h"
#include "CorvixNativeUI/Files/FileManager/VXFileManager.h"
#include "Platform/Base/UUID.h"
#include "Platform/CoreServices/LaunchServices.h"
#include "Platform/Foundation/Bundle.h"

using Self = VXFileManager;

namespace {

// Start of each probe's name. A UUID and, when there is one, a dot and the extension follow it.
constexpr std::string_view probeName = "tempfileforevaluatingappsthatcanopenit";

// Null is tested before the value is read. The raw value can be wider than the mask, so 1ull << 32
// is possible and is refused here.
ns::Result<void> checkedRoles(const objc::Ref<VXLaunchServicesRoles>& roles) {
  if (!roles || roles->rawValue() > VXLaunchServicesRoles::maximumRawValue)
    return ns::failure(vx_errorWithDescription("The roles are not a role mask of 32 bits"));
  return {};
}

// An empty file named for the extension, made by this call alone: a unique name, created
// exclusively, never through a link, readable by the owner only.
ns::Result<std::string> createProbe(const VXFileManager& files, std::string extension) {
  // One leading dot goes, so ".txt" and "txt" both give a name ending in ".txt". An empty
  // extension adds nothing to the name.
  if (extension.starts_with('.')) extension.erase(0, 1);
  // A slash would let the name lead out of the chosen folder. A NUL would end the name early in
  // c_str(), so the file created would not be the one whose path is returned.
  if (extension.find('/') != std::string::npos || extension.find('\0') != std::string::npos)
    return ns::failure(vx_errorWithDescription("Failed to save temporary file"));
  const std::string identifier = ns::Bundle::main()->bundleIdentifier().value_or("");
  auto caches = files.systemDirectories()->userApplicationCachesPathForApplicationWithBundleIdentifier(identifier, true);
  // The caches folder is preferred; the temporary folder steps in when the lookup gives no path or
  // an empty one.
  const std::string folder = caches && !caches->empty() ? *caches : files.systemDirectories()->userTemporaryPath();
  if (folder.empty() || !files.itemExistsAndIsDirectoryAtPath(folder))
    return ns::failure(vx_errorWithDescription("Temporary directory does not exist"));
  std::string name = std::string(probeName) + ns::UUID::random().uuidString();
  if (!extension.empty()) name += "." + extension;
  const std::string path = vx_appendingPathComponent(folder, name);
  // With O_EXCL an existing name makes the open fail, so the later unlink in withProbe cannot hit
  // a file that was there before.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return ns::failure(vx_errorWithDescription("Failed to save temporary file"));
  ::close(fd);
  // From here the caller owns the file and has to remove it.
  return path;
}

// Runs the lookup on a fresh probe and passes on its answer. The return type follows the lookup,
// so one helper serves both the single path and the list.
template <class Lookup>
auto withProbe(const VXFileManager& files, const std::string& extension, Lookup lookup) -> decltype(lookup(std::string())) {
  const auto probe = createProbe(files, extension);
  if (!probe) return ns::failure(probe.error());
  // Held in a variable so that the probe is removed after a failed lookup as well as a successful
  // one.
  auto result = lookup(*probe);
  ::unlink(probe->c_str());
  return result;
}

}  // namespace

ns::Result<std::string> Self::pathOfDefaultApplicationThatCanOpenFileAtPath(
    const std::string& path, const objc::Ref<VXLaunchServicesRoles>& roles) const {
  if (path.empty()) return ns::failure(vx_errorWithDescription("File path is empty"));
  if (auto valid = checkedRoles(roles); !valid) return ns::failure(valid.error());
  const auto application = ns::defaultApplicationPathForFile(path);
  if (!application) return ns::failure(vx_errorWithDescription("Failed to get URL of default application"));
  return *application;
}

ns::Result<std::vector<std::string>> Self::pathsOfApplicationsThatCanOpenFileAtPath(
    const std::string& path, const objc::Ref<VXLaunchServicesRoles>& roles) const {
  if (path.empty()) return ns::failure(vx_errorWithDescription("File path is empty"));
  if (auto valid = checkedRoles(roles); !valid) return ns::failure(valid.error());
  auto applications = ns::applicationPathsForFile(path);
  // Only a missing answer is an error; a list that is present is returned as it is, even when
  // empty.
  if (!applications) return ns::failure(vx_errorWithDescription("Failed to get URLs of applications"));
  return std::move(*applications);
}

ns::Result<std::string> Self::pathOfDefaultApplicationThatCanOpenFileWithExtension(
    const std::string& extension, const objc::Ref<VXLaunchServicesRoles>& roles) const {
  // Checked before withProbe, so a bad mask creates no file.
  if (auto valid = checkedRoles(roles); !valid) return ns::failure(valid.error());
  return withProbe(*this, extension,
                   [&](const std::string& probe) { return pathOfDefaultApplicationThatCanOpenFileAtPath(probe, roles); });
}

ns::Result<std::vector<std::string>> Self::pathsOfApplicationsThatCanOpenFileWithExtension(
    const std::string& extension, const objc::Ref<VXLaunchServicesRoles>& roles) const {
  if (auto valid = checkedRoles(roles); !valid) return ns::failure(valid.error());
  return withProbe(*this, extension,
                   [&](const std::string& probe) { return pathsOfApplicationsThatCanOpenFileAtPath(probe, roles); });
}
