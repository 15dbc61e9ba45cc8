/*
 * Takes a package through a row of gates: its kind, unpacking, exactly one bundle inside, and the
 * bundle's signature. The first gate that fails ends the check with an error naming the package
 * and the reason. Unpacking goes into a temporary folder owned by a local object, so the contents
 * are gone on every return, after success too.
 */
#include "CorvixNativeUI/UI/Specialized/Plugins/PluginInstall/VXPluginPackageCheck.h"

#include <fmt/format.h>
#include <stdlib.h>

#include <filesystem>
#include <vector>

#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "CorvixNativeUI/Plugin/PluginBundle/VXPluginBundleUtils.h"
#include "CorvixNativeUI/Plugin/PluginCodeSignature/VXPluginCodeSignature.h"

namespace {

namespace fs = std::filesystem;

// A folder only this user can enter, removed with everything in it when the check ends.
class PrivateFolder {
 public:
  // On failure path_ stays empty, which the caller has to test. mkdtemp() creates the folder with
  // access for its owner only and writes the final name over the X's, hence the modifiable string.
  PrivateFolder() {
    std::error_code error;
    std::string pattern = (fs::temp_directory_path(error) / "corvix-plugin-check-XXXXXX").string();
    if (!error && ::mkdtemp(pattern.data())) path_ = pattern;
  }
  ~PrivateFolder() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The underlying error, where there is one, keeps the cause of a failed extraction.
ns::ErrorRef refused(const std::string& packagePath, const std::string& why, ns::ErrorRef underlying = nullptr) {
  return vx_errorWithDescription(fmt::format("The plug-in package \"{}\" was refused: {}", packagePath, why),
                                 vx_frameworkErrorDomain(), 0, std::move(underlying));
}

}  // namespace

ns::Result<void> VXPluginPackageCheck::check(const std::string& packagePath, const objc::Ref<VXLogger>& logger) {
  return check(packagePath, logger, ns::Bundle::main());
}

ns::Result<void> VXPluginPackageCheck::check(const std::string& packagePath, const objc::Ref<VXLogger>& logger,
                                             const objc::Ref<ns::Bundle>& app) {
  const auto& utils = VXPluginBundleUtils::shared();
  const auto kind = utils->kindOfPluginBundleAtPath(packagePath);
  // Done before the folder is created, so a file of another kind costs no disk work.
  if (!utils->isPackagedPluginBundleKind(kind)) return ns::failure(refused(packagePath, "it is not a plug-in package."));
  const PrivateFolder folder;
  if (folder.path().empty()) return ns::failure(refused(packagePath, "no private folder to unpack it in."));
  // Any packaged kind other than ZIP takes the disk-image path.
  const auto unpacked = kind == VXPluginBundleKind::zipPackage
                            ? utils->extractZIPBundleAtPath(packagePath, folder.path().string())
                            : utils->extractDMGBundleAtPath(packagePath, folder.path().string());
  if (!unpacked) return ns::failure(refused(packagePath, "it could not be unpacked.", unpacked.error()));
  std::vector<fs::path> items;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder.path(), error)) items.push_back(entry.path());
  // Stray files beside the bundle count as items too. The size is tested before front(), which is
  // undefined on an empty list.
  if (error || items.size() != 1 || items.front().extension() != ".plugin" || !fs::is_directory(items.front()))
    return ns::failure(refused(packagePath, "it does not hold exactly one plug-in bundle."));
  const auto signature = VXPluginCodeSignature::codeSignatureForPluginAtFileURL(ns::URL::fileURLWithPath(items.front()),
                                                                                logger, app);
  // A signature that could not be read is refused just like an invalid one.
  if (!signature || !signature->allValid())
    return ns::failure(refused(packagePath, "the plug-in is not signed by the application's team."));
  return {};
}
