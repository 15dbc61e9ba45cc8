/*
 * Holds the choices for a folder listing: an optional extension filter and four flags for what to
 * enter or report. An object is filled by initFilteredByExtension, directly or through make, and
 * is then read through its getters, while platformOptions packs three of the flags into one mask.
 * The ready-made sets without a filter come back by const reference because they are shared; the
 * filtered ones come by value because each call makes its own.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Platform/ObjC/Object.h"

// What a folder listing includes; fixed when made.
class VXDirectoryEnumerationOptions final : public objc::Object {
 public:
  // make goes through std::make_shared, which needs a public constructor. An object that is only
  // constructed has no filter and all flags false.
  VXDirectoryEnumerationOptions() = default;
  static objc::Ref<VXDirectoryEnumerationOptions> make(std::optional<std::string> filterByExtension,
                                                       bool includeSubdirectoryDescendants, bool includeDirectories,
                                                       bool includeHiddenFiles, bool includePackageDescendants);
  OBJC_OBJECT
  void initFilteredByExtension(std::optional<std::string> filterByExtension, bool includeSubdirectoryDescendants,
                               bool includeDirectories, bool includeHiddenFiles, bool includePackageDescendants);

  // Kept just as passed, with any leading dot or spaces; nullopt means no filter.
  const std::optional<std::string>& filterByExtension() const { return filterByExtension_; }
  bool includeSubdirectoryDescendants() const { return includeSubdirectoryDescendants_; }
  // Has no bit in platformOptions, so a lister has to read it separately.
  bool includeDirectories() const { return includeDirectories_; }
  bool includeHiddenFiles() const { return includeHiddenFiles_; }
  bool includePackageDescendants() const { return includePackageDescendants_; }
  // The platform's enumeration options: skip subfolders (1), packages (2), hidden files (4).
  std::uint64_t platformOptions() const;

  static const objc::Ref<VXDirectoryEnumerationOptions>& filesOnlyShallowOptions();
  static const objc::Ref<VXDirectoryEnumerationOptions>& filesOnlyDeepOptions();
  static objc::Ref<VXDirectoryEnumerationOptions> filesOnlyShallowOptionsFilteredByExtension(std::optional<std::string> extension);
  static objc::Ref<VXDirectoryEnumerationOptions> filesOnlyDeepOptionsFilteredByExtension(std::optional<std::string> extension);
  static const objc::Ref<VXDirectoryEnumerationOptions>& filesAndDirectoriesShallowOptions();
  static const objc::Ref<VXDirectoryEnumerationOptions>& filesAndDirectoriesDeepOptions();

 private:
  std::optional<std::string> filterByExtension_;
  bool includeSubdirectoryDescendants_ = false;
  bool includeDirectories_ = false;
  bool includeHiddenFiles_ = false;
  bool includePackageDescendants_ = false;
};
