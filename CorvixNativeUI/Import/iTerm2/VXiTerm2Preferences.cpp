/*
 * Loads the terminal application's preferences and turns their "New Bookmarks" list into profile
 * objects. A file URL leads to bytes, the bytes to a dictionary, and make() passes that to
 * initWithFileURL, which fills the object. Failing to read or parse gives nullptr, whereas a
 * missing or unsuitable profile list still gives an object, with no bookmarks. The default path is
 * only offered to callers; loading does not fall back to it.
 */
#include "CorvixNativeUI/Import/iTerm2/VXiTerm2Preferences.h"

#include "CorvixNativeUI/Core/Extensions/PathListAdditions.h"
#include "CorvixNativeUI/Files/FileManager/VXFileManager.h"
#include "CorvixNativeUI/Import/ImportReading.h"
#include "Platform/ObjC/Registration.h"

namespace {

using Self = VXiTerm2Preferences;

}  // namespace

VX_CLASS(VXiTerm2Preferences,
         .instanceMethods = {
             objc::unavailableInit(),
             {"initWithFileURL:dictionary:",
              [](Self& self, objc::Ref<ns::URL> fileURL, std::optional<objc::Dictionary> dictionary) {
                // Both arguments are required; if either is nil the answer is nil and the object
                // stays unfilled.
                if (!fileURL || !dictionary) return objc::Value();
                self.initWithFileURL(std::move(fileURL), std::move(*dictionary));
                return objc::Value(self.self());
              }},
             {"fileURL", &Self::fileURL},
             {"dictionary", &Self::dictionary},
             {"bookmarks", &Self::bookmarks},
         },
         .classMethods = {
             {"defaultPreferencesFilePath", &Self::defaultPreferencesFilePath},
             {"defaultPreferencesFileURL", &Self::defaultPreferencesFileURL},
             {"preferencesWithFileURL:", [](const objc::Ref<ns::URL>& url) { return Self::withFileURL(url); }},
             {"preferencesWithFileURL:data:",
              [](const objc::Ref<ns::URL>& url, const std::optional<ns::Data>& data) {
                // Without data the answer is nullptr; the file is not read in its place.
                return data ? Self::withFileURL(url, importing::bytesOf(*data)) : nullptr;
              }},
         });

// Checks nothing itself: a null URL is turned away earlier, by the runtime wrapper or by
// withFileURL.
objc::Ref<VXiTerm2Preferences> VXiTerm2Preferences::make(objc::Ref<ns::URL> fileURL, objc::Dictionary dictionary) {
  auto preferences = std::make_shared<VXiTerm2Preferences>();
  preferences->initWithFileURL(std::move(fileURL), std::move(dictionary));
  return preferences;
}

std::string VXiTerm2Preferences::defaultPreferencesFilePath() {
  // Starts from the user's own Library folder. The function composes a path and does not look
  // whether the file exists.
  const auto library = VXFileManager::defaultManager()->systemDirectories()->userLibraryPath();
  return vx_joinedToPath({library, "Preferences", "com.googlecode.iterm2.plist"});
}

objc::Ref<ns::URL> VXiTerm2Preferences::defaultPreferencesFileURL() {
  return ns::URL::fileURLWithPath(defaultPreferencesFilePath());
}

objc::Ref<VXiTerm2Preferences> VXiTerm2Preferences::withFileURL(const objc::Ref<ns::URL>& fileURL) {
  if (!fileURL) return nullptr;
  const auto bytes = importing::fileBytes(*fileURL);
  // A failed read ends here; otherwise the overload below parses the bytes and records the URL.
  return bytes ? withFileURL(fileURL, *bytes) : nullptr;
}

objc::Ref<VXiTerm2Preferences> VXiTerm2Preferences::withFileURL(const objc::Ref<ns::URL>& fileURL,
                                                                std::string_view bytes) {
  if (!fileURL) return nullptr;
  auto dictionary = importing::topLevelDictionary(bytes);
  return dictionary ? make(fileURL, std::move(*dictionary)) : nullptr;
}

void VXiTerm2Preferences::initWithFileURL(objc::Ref<ns::URL> fileURL, objc::Dictionary dictionary) {
  fileURL_ = std::move(fileURL);
  dictionary_ = std::move(dictionary);
  // Emptied before the checks, so that each early return leaves no bookmarks, even when the object
  // is initialized a second time.
  bookmarks_.clear();
  const auto found = dictionary_.find("New Bookmarks");
  // Null both for a missing entry and for one that is not an array. The URL and the dictionary
  // stay set in either case.
  const objc::Array* list = found == dictionary_.end() ? nullptr : found->second.array();
  if (!list) return;
  // Collected in a local list so that one bad element drops the whole: with a dictionary, a string
  // and a dictionary, the first profile is built and then discarded at the second element.
  std::vector<objc::Ref<VXiTerm2Bookmark>> bookmarks;
  bookmarks.reserve(list->size());
  for (const auto& element : *list) {
    const objc::Dictionary* profile = element.dictionary();
    if (!profile) return;
    // Passed as a copy, not moved, because the element belongs to dictionary_, which has to stay
    // intact.
    bookmarks.push_back(VXiTerm2Bookmark::make(*profile));
  }
  // Reached only when each element was a dictionary; an empty array gets here too and gives an
  // empty list.
  bookmarks_ = std::move(bookmarks);
}
