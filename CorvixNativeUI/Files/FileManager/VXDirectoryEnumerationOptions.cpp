/*
 * Builds the option sets that tell a folder listing what to include, and turns a set into the
 * platform's bit mask. The ready-made sets all go through make, which default-constructs an object
 * and fills it with initFilteredByExtension. Those without a filter are built once and shared,
 * while those with a filter are made anew on each call.
 */
#include "CorvixNativeUI/Files/FileManager/VXDirectoryEnumerationOptions.h"

#include "Platform/ObjC/Registration.h"

using O = VXDirectoryEnumerationOptions;

// Plain init is registered as unavailable, so a bridge caller gets its object from the long
// initializer or from a class method.
VX_CLASS(VXDirectoryEnumerationOptions,
         .instanceMethods =
             {
                 objc::unavailableInit(),
                 {"initFilteredByExtension:includeSubdirectoryDescendants:includeDirectories:includeHiddenFiles:"
                  "includePackageDescendants:",
                  &O::initFilteredByExtension},
                 {"filterByExtension", &O::filterByExtension},
                 {"includeSubdirectoryDescendants", &O::includeSubdirectoryDescendants},
                 {"includeDirectories", &O::includeDirectories},
                 {"includeHiddenFiles", &O::includeHiddenFiles},
                 {"includePackageDescendants", &O::includePackageDescendants},
             },
         .classMethods = {
             {"filesOnlyShallowOptions", &O::filesOnlyShallowOptions},
             {"filesOnlyDeepOptions", &O::filesOnlyDeepOptions},
             {"filesOnlyShallowOptionsFilteredByExtension:", &O::filesOnlyShallowOptionsFilteredByExtension},
             {"filesOnlyDeepOptionsFilteredByExtension:", &O::filesOnlyDeepOptionsFilteredByExtension},
             {"filesAndDirectoriesShallowOptions", &O::filesAndDirectoriesShallowOptions},
             {"filesAndDirectoriesDeepOptions", &O::filesAndDirectoriesDeepOptions},
         });

objc::Ref<O> O::make(std::optional<std::string> filterByExtension, bool includeSubdirectoryDescendants,
                     bool includeDirectories, bool includeHiddenFiles, bool includePackageDescendants) {
  auto options = std::make_shared<O>();
  options->initFilteredByExtension(std::move(filterByExtension), includeSubdirectoryDescendants, includeDirectories,
                                   includeHiddenFiles, includePackageDescendants);
  return options;
}

// Sets every field and is the only method that does. Calling it again on one of the shared objects
// would change the options for all who hold it.
void O::initFilteredByExtension(std::optional<std::string> filterByExtension, bool includeSubdirectoryDescendants,
                                bool includeDirectories, bool includeHiddenFiles, bool includePackageDescendants) {
  filterByExtension_ = std::move(filterByExtension);
  includeSubdirectoryDescendants_ = includeSubdirectoryDescendants;
  includeDirectories_ = includeDirectories;
  includeHiddenFiles_ = includeHiddenFiles;
  includePackageDescendants_ = includePackageDescendants;
}

std::uint64_t O::platformOptions() const {
  // Each bit means skip, so a flag that includes something adds 0. With all three flags false the
  // sum is 1 + 2 + 4 = 7; with only subfolders included it is 6. The extension and
  // includeDirectories have no bit, so the code that does the listing must apply them itself.
  return (includeSubdirectoryDescendants_ ? 0 : 1) + (includePackageDescendants_ ? 0 : 2) + (includeHiddenFiles_ ? 0 : 4);
}

const objc::Ref<O>& O::filesOnlyShallowOptions() {
  // Built on the first call, and once only even if threads race; later calls return the same
  // object.
  static const auto options = make(std::nullopt, false, false, false, false);
  return options;
}

const objc::Ref<O>& O::filesOnlyDeepOptions() {
  // Goes into subfolders but still skips packages and hidden files, so the mask is 6.
  static const auto options = make(std::nullopt, true, false, false, false);
  return options;
}

// The filter differs from call to call, so nothing is shared here; nullopt means no filter.
objc::Ref<O> O::filesOnlyShallowOptionsFilteredByExtension(std::optional<std::string> extension) {
  return make(std::move(extension), false, false, false, false);
}

objc::Ref<O> O::filesOnlyDeepOptionsFilteredByExtension(std::optional<std::string> extension) {
  return make(std::move(extension), true, false, false, false);
}

const objc::Ref<O>& O::filesAndDirectoriesShallowOptions() {
  // Has the same mask, 7, as filesOnlyShallowOptions; only includeDirectories tells the two apart.
  static const auto options = make(std::nullopt, false, true, false, false);
  return options;
}

const objc::Ref<O>& O::filesAndDirectoriesDeepOptions() {
  static const auto options = make(std::nullopt, true, true, false, false);
  return options;
}
