/*
 * Packs and unpacks ZIP archives by running external tools and turning their outcome into errors.
 * Unpacking first lists the archive and judges its entries, the targets of its links and, when
 * limits are set, its totals; extraction starts only after all of that has passed. Tool paths,
 * limits and the error domain are members that these steps read but do not change.
 */
#include "CorvixNativeUI/Files/Compression/VXZIPCompressor.h"

#include <filesystem>
#include <map>

#include <fmt/format.h>

#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "CorvixNativeUI/Core/Extensions/ToolArguments.h"
#include "CorvixNativeUI/Files/Compression/CompressorPaths.h"
#include "CorvixNativeUI/Files/Compression/ZIPArchiveListing.h"
#include "CorvixNativeUI/Files/FileManager/VXFileManager.h"
#include "CorvixNativeUI/Files/HDIUtil/ToolRunCheck.h"
#include "CorvixNativeUI/Files/Process/Synchronous/VXSynchronousProcess.h"
#include "Platform/ObjC/Registration.h"

namespace {

constexpr const char* compressPrefix = "Failed to create ZIP file.";
constexpr const char* decompressPrefix = "Failed to extract ZIP file.";

std::vector<objc::MethodDef> compressorMethods() {
  auto methods = OBJC_PROTOCOL_METHODS(VXCompressor, VX_COMPRESSOR_PROTOCOL);
  methods.insert(methods.end(), {
                                    objc::unavailableInit(),
                                    {"initWithOptions:", &VXZIPCompressor::initWithOptions},
                                    {"options", &VXZIPCompressor::options},
                                });
  return methods;
}

// Absent output becomes empty text, which checkEntries treats as an archive without entries.
std::string text(const std::optional<ns::Data>& data) {
  if (!data) return {};
  const auto bytes = data->bytes();
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

VX_CLASS(VXZIPCompressor, .protocols = {"VXCompressor"}, .instanceMethods = compressorMethods());

objc::Ref<VXSynchronousProcessResult> VXZIPCompressor::run(const std::string& tool, std::vector<std::string> arguments,
                                                           const std::string& workingFolder) const {
  const auto configuration = VXSynchronousProcessConfiguration::make(ns::URL::fileURLWithPath(tool));
  configuration->setArguments(std::move(arguments));
  // An empty working folder leaves the configuration untouched; only compressing sets one.
  if (!workingFolder.empty()) configuration->setWorkingDirectoryURL(ns::URL::fileURLWithPath(workingFolder));
  return VXSynchronousProcess::startedProcess(configuration);
}

ns::Result<void> VXZIPCompressor::compressItemsAtPath(const std::string& sourceFolder, const std::string& archive) {
  if (auto checked = checkPathsToCompress(*VXFileManager::defaultManager(), sourceFolder, archive); !checked)
    return checked;
  // This zip writes an empty archive and reports success for a folder with nothing in it, where
  // callers expect the tool's "nothing to do" failure.
  if (std::error_code error; std::filesystem::is_empty(sourceFolder, error) && !error)
    return ns::failure(vx_errorWithDescription(std::string(compressPrefix) + " Exit Code: 12", domain_, 12,
                                               vx_errorWithDescription("zip error: Nothing to do!")));
  // Running inside the source folder makes "." store entry names relative to it, so the folder's
  // own name is not part of them. --symlinks stores links as links instead of the files they point
  // to.
  const auto result = run(tools_.zip, {"-r", "--symlinks", toolArgumentForPath(archive), ".", "-i", "*"}, sourceFolder);
  return checkToolRun(*result, compressPrefix, domain_, {});
}

ns::Result<void> VXZIPCompressor::decompressFileAtPath(const std::string& archive, const std::string& destination) {
  if (auto checked = checkPathsToDecompress(*VXFileManager::defaultManager(), archive, destination); !checked)
    return checked;
  // This has to come before the extraction, since a refusal must leave the destination untouched.
  if (auto checked = checkEntries(archive); !checked) return checked;
  // -o keeps unzip from stopping to ask about existing files; together with -u, such a file is
  // replaced only when the archive's copy is newer.
  std::vector<std::string> arguments{"-o", "-u", "-d", toolArgumentForPath(destination), toolArgumentForPath(archive)};
  if (!limits_) return checkToolRun(*run(tools_.unzip, std::move(arguments)), decompressPrefix, domain_, {});
  // With limits set, prlimit starts unzip: its own option comes first, then the command, then that
  // command's arguments, as in "prlimit --fsize=1000 unzip -o -u ...". The cap applies to the size
  // of each file as it is written, so it does not depend on the sizes the archive states.
  arguments.insert(arguments.begin(), {"--fsize=" + std::to_string(limits_->maximumEntryBytes), tools_.unzip});
  return checkToolRun(*run(tools_.prlimit, std::move(arguments)), decompressPrefix, domain_, {});
}

ns::Result<std::string> VXZIPCompressor::unzipOutput(std::vector<std::string> arguments) const {
  const auto result = run(tools_.unzip, std::move(arguments));
  // Listing runs share the extraction prefix, so an unreadable archive is reported as a failed
  // extraction although nothing has been extracted yet.
  if (auto checked = checkToolRun(*result, decompressPrefix, domain_, {}); !checked) return ns::failure(checked.error());
  return text(result->standardOut());
}

ns::Result<void> VXZIPCompressor::checkEntries(const std::string& archive) const {
  const std::string path = toolArgumentForPath(archive);
  const auto names = unzipOutput({"-Z1", path});
  if (!names) return ns::failure(names.error());
  const auto refuse = [&](const std::string& sentence) {
    // Code 0 marks a refusal decided here, with no tool exit status behind it.
    return ns::failure(vx_errorWithDescription(std::string(decompressPrefix) + " " + sentence, domain_, 0));
  };
  if (names->empty()) return {};
  // The first listing gives bare names and this one gives a line of details for each entry; the
  // parser needs both.
  const auto details = unzipOutput({"-Z", "-s", path, "*"});
  if (!details) return ns::failure(details.error());
  const auto entries = parseZIPArchiveListing(*names, *details);
  if (!entries) return refuse("The list of its entries could not be read.");
  if (limits_) {
    const auto totalsText = unzipOutput({"-Zt", path});
    if (!totalsText) return ns::failure(totalsText.error());
    const auto totals = parseZIPArchiveTotals(*totalsText);
    if (!totals) return refuse("The size of its entries could not be read.");
    // The stated total and the number of parsed entries must both fit, and the limit itself is
    // allowed: with a maximum of 100, 100 entries pass and 101 are refused.
    if (totals->entries > limits_->maximumEntries || entries->size() > limits_->maximumEntries)
      return refuse(fmt::format("It holds more than {} entries.", limits_->maximumEntries));
    if (totals->bytes > limits_->maximumTotalBytes)
      return refuse(fmt::format("Its entries hold more than {} bytes.", limits_->maximumTotalBytes));
  }

  std::map<std::string, std::string> targets;
  for (const auto& entry : *entries) {
    if (!entry.isLink) continue;
    // A ZIP archive stores a link's target as the entry's content, so printing the entry with -p
    // yields the target without creating anything on disk. The name is turned into a pattern
    // because unzip reads member arguments as wildcards.
    const auto target = unzipOutput({"-p", path, zipNamePattern(entry.name)});
    if (!target) return ns::failure(target.error());
    targets.emplace(entry.name, *target);
  }
  // Without limits the last argument is false, so the rule about staying in the top-level folder
  // applies only when limits are set and ask for it.
  if (const auto refusal = refusalOfZIPArchiveEntries(*entries, targets, limits_ && limits_->linksStayInTopLevelFolder))
    return refuse(*refusal);
  return {};
}
