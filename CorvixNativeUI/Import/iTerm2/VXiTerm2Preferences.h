#pragma once

#include <optional>
#include <string>
#include <vector>

#include "CorvixNativeUI/Import/iTerm2/VXiTerm2Bookmark.h"
#include "Platform/Base/Data.h"
#include "Platform/Foundation/URL.h"
#include "Platform/ObjC/Object.h"

// The terminal application's preferences file, read only, with its list of profiles.
class VXiTerm2Preferences final : public objc::Object {
 public:
  VXiTerm2Preferences() = default;
  static objc::Ref<VXiTerm2Preferences> make(objc::Ref<ns::URL> fileURL, objc::Dictionary dictionary);

  // The preferences of the user's Library folder: "Preferences/com.googlecode.iterm2.plist".
  static std::string defaultPreferencesFilePath();
  static objc::Ref<ns::URL> defaultPreferencesFileURL();
  // The preferences of a file URL's file, or of bytes that came from it (the URL only recorded);
  // nullptr for anything that is not a property list with a dictionary at its top.
  static objc::Ref<VXiTerm2Preferences> withFileURL(const objc::Ref<ns::URL>& fileURL);
  static objc::Ref<VXiTerm2Preferences> withFileURL(const objc::Ref<ns::URL>& fileURL, std::string_view bytes);

  OBJC_OBJECT

  void initWithFileURL(objc::Ref<ns::URL> fileURL, objc::Dictionary dictionary);

  const objc::Ref<ns::URL>& fileURL() const { return fileURL_; }
  const objc::Dictionary& dictionary() const { return dictionary_; }
  // One per element of "New Bookmarks", in order; none when any element is not a dictionary.
  const std::vector<objc::Ref<VXiTerm2Bookmark>>& bookmarks() const { return bookmarks_; }

 private:
  objc::Ref<ns::URL> fileURL_;
  objc::Dictionary dictionary_;
  std::vector<objc::Ref<VXiTerm2Bookmark>> bookmarks_;
};
