/*
 * Reads a terminal profile's dictionary into typed fields and publishes them to the runtime. The
 * entry table in the header is expanded here twice, once to register the getters and once to read
 * the entries through the read functions below, chosen by the row's kind. The two fonts are not
 * parsed in that pass: their getters do it on first use, under a lock, from the texts and
 * anti-alias flags already read.
 */
#include "CorvixNativeUI/Import/iTerm2/VXiTerm2Bookmark.h"

#include <cmath>

#include "CorvixNativeUI/Colors/VXRGBColorComponents.h"
#include "CorvixNativeUI/Import/ImportReading.h"
#include "Platform/Foundation/NumberBridging.h"
#include "Platform/ObjC/Registration.h"

namespace {

using Self = VXiTerm2Bookmark;

// "#RRGGBB" of a dictionary holding the three component fractions; "" when one is missing or no
// number. A not-a-number component gives 00.
std::string readColour(const objc::Dictionary& entries, std::string_view key, const std::string&) {
  // The unnamed last parameter is ignored; it is there because the generated call passes a
  // fallback to every reader.
  const objc::Dictionary* colour = importing::dictionaryEntry(entries, key);
  if (!colour) return {};
  double components[3];
  // This order is also the argument order of withPercentages below.
  const char* const names[] = {"Red Component", "Green Component", "Blue Component"};
  for (int i = 0; i < 3; ++i) {
    const auto found = colour->find(names[i]);
    if (found == colour->end()) return {};
    const auto fraction = ns::exactDouble(found->second);
    if (!fraction) return {};
    components[i] = *fraction;
  }
  return VXRGBColorComponents::withPercentages(components[0], components[1], components[2])->htmlColor();
}

// The name matters: initWithDictionary pastes the row's kind after "read", so kind Text calls
// readText. A new kind needs a function of this shape here and a type alias of the same name in
// the class.
std::string readText(const objc::Dictionary& entries, std::string_view key, std::string fallback) {
  return importing::stringEntry(entries, key, std::move(fallback));
}
bool readBoolean(const objc::Dictionary& entries, std::string_view key, bool fallback) {
  return importing::booleanEntry(entries, key, fallback);
}
std::int64_t readInteger(const objc::Dictionary& entries, std::string_view key, std::int64_t fallback) {
  return importing::integerEntry(entries, key, fallback);
}
double readReal(const objc::Dictionary& entries, std::string_view key, double fallback) {
  return importing::realEntry(entries, key, fallback);
}
// The comparison is exact, so "yes" gives false, and the table's fallback is not consulted.
bool readYesText(const objc::Dictionary& entries, std::string_view key, bool) {
  return importing::stringEntry(entries, key) == "Yes";
}
// The fallback is ignored, so a default other than {} in a TextList row would have no effect.
std::vector<std::string> readTextList(const objc::Dictionary& entries, std::string_view key, const std::vector<std::string>&) {
  return importing::stringListEntry(entries, key);
}

std::vector<objc::MethodDef> methods() {
  std::vector<objc::MethodDef> list{
      objc::unavailableInit(),
      {"initWithDictionary:",
       [](Self& self, std::optional<objc::Dictionary> dictionary) {
         // Nil in gives nil out, and no entry is read.
         if (!dictionary) return objc::Value();
         self.initWithDictionary(std::move(*dictionary));
         return objc::Value(self.self());
       }},
      {"dictionary", &Self::dictionary},
      {"normalFontProperties", &Self::normalFontProperties},
      {"setNormalFontProperties:", &Self::setNormalFontProperties},
      {"nonAsciiFontProperties", &Self::nonAsciiFontProperties},
      {"setNonAsciiFontProperties:", &Self::setNonAsciiFontProperties},
  };
// The selector is the property name itself: the row for blend adds {"blend", &Self::blend}. Rows
// get a getter only, no setter.
#define VX_ITERM2_BOOKMARK_METHOD(kind, property, key, fallback) list.push_back({#property, &Self::property});
  VX_ITERM2_BOOKMARK_ENTRIES(VX_ITERM2_BOOKMARK_METHOD)
#undef VX_ITERM2_BOOKMARK_METHOD
  return list;
}

}  // namespace

VX_CLASS(VXiTerm2Bookmark, .instanceMethods = methods());

void VXiTerm2Bookmark::initWithDictionary(objc::Dictionary dictionary) {
  // Must precede the reads, which take their entries from dictionary_.
  dictionary_ = std::move(dictionary);
// The row for scrollbackLines becomes scrollbackLines_ = readInteger(dictionary_, "Scrollback
// Lines", 100).
#define VX_ITERM2_BOOKMARK_READ(kind, property, key, fallback) property##_ = read##kind(dictionary_, key, fallback);
  VX_ITERM2_BOOKMARK_ENTRIES(VX_ITERM2_BOOKMARK_READ)
#undef VX_ITERM2_BOOKMARK_READ
}

// An empty optional means not parsed yet, while a null reference inside it means parsed without a
// result. Text that gives no font is therefore parsed once, not on each call. The returned
// reference is copied while the lock is held.
objc::Ref<VXiTerm2BookmarkFont> VXiTerm2Bookmark::normalFontProperties() const {
  const std::scoped_lock lock(fontsLock_);
  if (!normalFontCache_) normalFontCache_ = VXiTerm2BookmarkFont::make(normalFont_, asciiAntiAliased_);
  return *normalFontCache_;
}

// Setting null also fills the optional, so the getter then returns null instead of parsing the
// text.
void VXiTerm2Bookmark::setNormalFontProperties(objc::Ref<VXiTerm2BookmarkFont> font) {
  const std::scoped_lock lock(fontsLock_);
  normalFontCache_ = std::move(font);
}

// Works like normalFontProperties, but with its own text, its own anti-alias flag and its own
// cache.
objc::Ref<VXiTerm2BookmarkFont> VXiTerm2Bookmark::nonAsciiFontProperties() const {
  const std::scoped_lock lock(fontsLock_);
  if (!nonAsciiFontCache_) nonAsciiFontCache_ = VXiTerm2BookmarkFont::make(nonAsciiFont_, nonAsciiAntiAliased_);
  return *nonAsciiFontCache_;
}

// Takes the lock because a getter on another thread may be filling the same cache.
void VXiTerm2Bookmark::setNonAsciiFontProperties(objc::Ref<VXiTerm2BookmarkFont> font) {
  const std::scoped_lock lock(fontsLock_);
  nonAsciiFontCache_ = std::move(font);
}
