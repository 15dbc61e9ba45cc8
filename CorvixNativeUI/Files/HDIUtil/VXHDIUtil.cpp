/*
 * Builds hdiutil command lines, runs them and turns the outcome into a value or an error. Each
 * operation refuses missing options, assembles its arguments and hands them to run(), which starts
 * the process and lets checkToolRun() judge it. Attach goes one step further and reads the mount
 * point from the tool's property-list output; the other operations keep only success or failure.
 * The error domain and the tool's path are fixed at construction and only read afterwards.
 */
#include "CorvixNativeUI/Files/HDIUtil/VXHDIUtil.h"

#include <filesystem>

#include "CorvixNativeUI/Core/Extensions/MachineAdditions.h"
#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "CorvixNativeUI/Core/Extensions/ToolArguments.h"
#include "CorvixNativeUI/Files/HDIUtil/ToolRunCheck.h"
#include "CorvixNativeUI/Files/Process/Synchronous/VXSynchronousProcess.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/ObjC/Registration.h"

namespace {

// Each prefix opens the failure sentence of one operation, as in "Failed to eject DMG Bundle. Exit
// Code: 2".
constexpr const char* attachPrefix = "Failed to attach DMG Bundle.";
constexpr const char* detachPrefix = "Failed to detach DMG Bundle.";
constexpr const char* ejectPrefix = "Failed to eject DMG Bundle.";
constexpr const char* createPrefix = "Failed to create DMG Bundle.";
constexpr const char* notAvailable = "Disk images are not available on this system: no hdiutil tool was found.";

// Drops the value of a successful run and passes a failure's error on untouched, for operations
// whose output nobody reads.
template <class T>
ns::Result<void> withoutValue(const ns::Result<T>& result) {
  if (!result) return ns::failure(result.error());
  return {};
}

// Options can arrive as nil through the runtime, so each operation tests for that before it reads
// them, and no process is started.
ns::ErrorRef noOptions() { return vx_errorWithDescription("No disk-image tool options were given."); }

// The folder's last path component without its extension.
std::string volumeNameOfFolder(const std::string& path) {
  std::filesystem::path folder(path);
  // A trailing slash leaves the path without a file name: "/src/Foo.plugin/" first becomes
  // "/src/Foo.plugin", which then yields "Foo.plugin".
  if (!folder.has_filename()) folder = folder.parent_path();
  const std::string name = folder.filename().string();
  const auto dot = name.rfind('.');
  // Cuts at the last dot only: "b.c" gives "b" and "a.tar.gz" gives "a.tar". A name whose only dot
  // comes first, such as ".hidden", stays whole, since cutting there would leave nothing.
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

}  // namespace

// The mount point and format constants are data, not functions, so a lambda turns each into a
// string that can answer a class message.
VX_CLASS(VXHDIUtil,
         .instanceMethods = {
             {"attachDMGFileAtPath:options:error:", &VXHDIUtil::attachDMGFileAtPath},
             {"detachVolumeAtMountPoint:options:error:", &VXHDIUtil::detachVolumeAtMountPoint},
             {"ejectVolumeAtMountPoint:options:error:", &VXHDIUtil::ejectVolumeAtMountPoint},
             {"createDMGAtPath:withSourceAtPath:options:error:", &VXHDIUtil::createDMGAtPath},
         },
         .classMethods = {
             {"shared", &VXHDIUtil::shared},
             {"defaultMountPoint", [] { return std::string(VXHDIUtil::defaultMountPoint); }},
             {"dmgFormatUdif", [] { return std::string(VXHDIUtil::dmgFormatUdif); }},
             {"dmgFormatUdifAdc", [] { return std::string(VXHDIUtil::dmgFormatUdifAdc); }},
             {"dmgFormatUdifZlib", [] { return std::string(VXHDIUtil::dmgFormatUdifZlib); }},
             {"dmgFormatUdifLzfse", [] { return std::string(VXHDIUtil::dmgFormatUdifLzfse); }},
             {"dmgFormatUdifLzma", [] { return std::string(VXHDIUtil::dmgFormatUdifLzma); }},
             {"dmgFormatUdifBzip2", [] { return std::string(VXHDIUtil::dmgFormatUdifBzip2); }},
         });

VXHDIUtil::VXHDIUtil() : domain_(vx_frameworkErrorDomain()), toolPath_(vx_pathOfCommandInEnvironment("hdiutil")) {}

// Built at the first call and kept until the process ends, so its one search for the tool is
// final: a later change of "PATH" is seen only by objects made afterwards.
const objc::Ref<VXHDIUtil>& VXHDIUtil::shared() {
  static const objc::Ref<VXHDIUtil> instance = make();
  return instance;
}

// The one place where a process is started. On success the result has already passed
// checkToolRun(), so callers need not look at the exit code again.
ns::Result<objc::Ref<VXSynchronousProcessResult>> VXHDIUtil::run(std::vector<std::string> arguments, double timeout,
                                                                 const std::string& prefix) const {
  objc::Ref<VXSynchronousProcessResult> result;
  if (!toolPath_) {
    // A missing tool takes the form of a failed start, so it goes through the same check as a real
    // run and its sentence comes out without the operation's prefix.
    result = VXSynchronousProcessResult::withStartError(vx_errorWithDescription(notAvailable));
  } else {
    const auto configuration = VXSynchronousProcessConfiguration::make(ns::URL::fileURLWithPath(*toolPath_));
    configuration->setArguments(std::move(arguments));
    // With 0 or less the configuration keeps the time-out it was made with.
    if (timeout > 0) configuration->setTimeout(timeout);
    result = VXSynchronousProcess::startedProcess(configuration);
  }
  if (auto checked = checkToolRun(*result, prefix, domain_, "A timeout occurred while waiting for hdiutil."); !checked)
    return ns::failure(checked.error());
  return result;
}

ns::Result<objc::Ref<VXHDIUtilAttachResult>> VXHDIUtil::attachDMGFileAtPath(
    const std::string& path, const objc::Ref<VXHDIUtilAttachOptions>& options) const {
  if (!options) return ns::failure(noOptions());
  // "-plist" makes hdiutil print a property list, which mountPointInAttachOutput() depends on.
  std::vector<std::string> arguments{"attach", toolArgumentForPath(path), "-plist"};
  for (auto& argument : options->arguments()) arguments.push_back(std::move(argument));
  const auto result = run(std::move(arguments), options->timeout(), attachPrefix);
  if (!result) return ns::failure(result.error());
  const auto mountPoint = mountPointInAttachOutput((*result)->standardOut(), domain_);
  if (!mountPoint) return ns::failure(mountPoint.error());
  return VXHDIUtilAttachResult::make(*mountPoint);
}

ns::Result<void> VXHDIUtil::detachVolumeAtMountPoint(const std::string& mountPoint,
                                                     const objc::Ref<VXHDIUtilDetachOptions>& options) const {
  if (!options) return ns::failure(noOptions());
  std::vector<std::string> arguments{"detach", toolArgumentForPath(mountPoint)};
  if (options->force()) arguments.emplace_back("-force");
  return withoutValue(run(std::move(arguments), options->timeout(), detachPrefix));
}

ns::Result<void> VXHDIUtil::ejectVolumeAtMountPoint(const std::string& mountPoint,
                                                    const objc::Ref<VXHDIUtilEjectOptions>& options) const {
  if (!options) return ns::failure(noOptions());
  std::vector<std::string> arguments{"eject", toolArgumentForPath(mountPoint)};
  if (options->force()) arguments.emplace_back("-force");
  return withoutValue(run(std::move(arguments), options->timeout(), ejectPrefix));
}

ns::Result<void> VXHDIUtil::createDMGAtPath(const std::string& path, const std::string& sourcePath,
                                            const objc::Ref<VXHDIUtilCreateOptions>& options) const {
  if (!options) return ns::failure(noOptions());
  const auto& name = options->volumeName();
  // The volume name is no path and goes in as it is, while both paths pass through
  // toolArgumentForPath(). "-ov" lets hdiutil overwrite an existing image at the target.
  std::vector<std::string> arguments{"create",
                                     "-volname",
                                     name && !name->empty() ? *name : volumeNameOfFolder(sourcePath),
                                     "-srcfolder",
                                     toolArgumentForPath(sourcePath),
                                     "-ov",
                                     "-format",
                                     options->dmgFormat(),
                                     toolArgumentForPath(path)};
  return withoutValue(run(std::move(arguments), options->timeout(), createPrefix));
}

ns::Result<std::string> VXHDIUtil::mountPointInAttachOutput(const std::optional<ns::Data>& output,
                                                            const std::string& domain) {
  // Called on the spot, so that every early return below ends up in the single wrapping step at
  // the end.
  const auto reason = [&]() -> ns::Result<std::string> {
    if (!output) return ns::failure(vx_errorWithDescription("Failed to attach DMG Bundle. No output returned from hdiutil."));
    const auto& bytes = output->bytes();
    const auto list = ns::readPropertyList(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (!list) return ns::failure(list.error());
    const auto* top = list->dictionary();
    if (!top) return ns::failure(vx_errorWithDescription("Failed to parse output from hdiutil."));
    const auto entities = top->find("system-entities");
    const auto* array = entities == top->end() ? nullptr : entities->second.array();
    // One entity that is no dictionary rejects the whole output, even if another names a mount
    // point. The search below relies on this when it uses dictionary() without a test.
    bool allDictionaries = array && !array->empty();
    if (allDictionaries)
      for (const auto& entity : *array) allDictionaries = allDictionaries && entity.dictionary();
    if (!allDictionaries)
      return ns::failure(vx_errorWithDescription("Failed to parse hdiutil output (system-entities missing or empty)."));
    // Entities without a string under the key are passed over, as a partition scheme entry has no
    // volume of its own.
    for (const auto& entity : *array) {
      const auto found = entity.dictionary()->find("mount-point");
      if (found != entity.dictionary()->end())
        if (const auto* path = found->second.string()) return *path;
    }
    return ns::failure(vx_errorWithDescription("Failed to parse hdiutil output (mount-point missing or empty)."));
  }();
  if (reason) return reason;
  return ns::failure(vx_errorWithDescription("Failed to attach DMG Bundle. Failed to parse output from hdiutil.", domain, 0,
                                             reason.error()));
}
