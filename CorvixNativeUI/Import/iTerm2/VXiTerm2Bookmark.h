/*
 * Describes a terminal profile by one table of rows, from which the fields, getters, selectors and
 * reading code are generated. Each use hands VX_ITERM2_BOOKMARK_ENTRIES a different macro taking
 * the same four arguments, so a new property of an existing kind needs just one more row. The kind
 * word serves both as a type alias in the class and as part of a reader function's name. Entries
 * are settled by initWithDictionary, while the two parsed fonts are filled later by const getters
 * that share a mutex.
 */
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "CorvixNativeUI/Import/iTerm2/VXiTerm2BookmarkFont.h"
#include "Platform/ObjC/Object.h"
#include "Platform/ObjC/Value.h"

// The entries of a terminal profile, in the order they are read: kind, property, key, default.
// A colour is "#RRGGBB" or "", a yes-text is YES only for the string "Yes".
#define VX_ITERM2_BOOKMARK_ENTRIES(X) \
  X(Colour, backgroundColor, "Background Color", {}) \
  X(Colour, foregroundColor, "Foreground Color", {}) \
  X(Colour, boldColor, "Bold Color", {}) \
  X(Colour, cursorColor, "Cursor Color", {}) \
  X(Colour, cursorTextColor, "Cursor Text Color", {}) \
  X(Colour, selectionColor, "Selection Color", {}) \
  X(Colour, selectedTextColor, "Selected Text Color", {}) \
  X(Colour, ansi0Color, "Ansi 0 Color", {}) \
  X(Colour, ansi1Color, "Ansi 1 Color", {}) \
  X(Colour, ansi2Color, "Ansi 2 Color", {}) \
  X(Colour, ansi3Color, "Ansi 3 Color", {}) \
  X(Colour, ansi4Color, "Ansi 4 Color", {}) \
  X(Colour, ansi5Color, "Ansi 5 Color", {}) \
  X(Colour, ansi6Color, "Ansi 6 Color", {}) \
  X(Colour, ansi7Color, "Ansi 7 Color", {}) \
  X(Colour, ansi8Color, "Ansi 8 Color", {}) \
  X(Colour, ansi9Color, "Ansi 9 Color", {}) \
  X(Colour, ansi10Color, "Ansi 10 Color", {}) \
  X(Colour, ansi11Color, "Ansi 11 Color", {}) \
  X(Colour, ansi12Color, "Ansi 12 Color", {}) \
  X(Colour, ansi13Color, "Ansi 13 Color", {}) \
  X(Colour, ansi14Color, "Ansi 14 Color", {}) \
  X(Colour, ansi15Color, "Ansi 15 Color", {}) \
  X(Text, workingDirectory, "Working Directory", {}) \
  X(Boolean, setLocalEnvironmentVars, "Set Local Environment Vars", true) \
  X(Boolean, useItalicFont, "Use Italic Font", false) \
  X(Integer, rightOptionKeySends, "Right Option Key Sends", 0) \
  X(Integer, characterEncoding, "Character Encoding", 0) \
  X(Real, blend, "Blend", 0.0) \
  X(Boolean, mouseReporting, "Mouse Reporting", false) \
  X(Boolean, asciiAntiAliased, "ASCII Anti Aliased", true) \
  X(Boolean, nonAsciiAntiAliased, "Non-ASCII Anti Aliased", true) \
  X(Boolean, closeSessionsOnEnd, "Close Sessions On End", true) \
  X(Integer, scrollbackLines, "Scrollback Lines", 100) \
  X(Boolean, unlimitedScrollback, "Unlimited Scrollback", false) \
  X(Boolean, flashingBell, "Flashing Bell", false) \
  X(Boolean, silenceBell, "Silence Bell", false) \
  X(Boolean, visualBell, "Visual Bell", true) \
  X(Text, shortcut, "Shortcut", {}) \
  X(Text, backgroundImageLocation, "Background Image Location", {}) \
  X(Boolean, backgroundImageIsTiled, "Background Image Is Tiled", false) \
  X(YesText, customCommand, "Custom Command", false) \
  X(Text, logDirectory, "Log Directory", {}) \
  X(Boolean, automaticallyLog, "Automatically Log", false) \
  X(Boolean, sendCodeWhenIdle, "Send Code When Idle", false) \
  X(Integer, idleCode, "Idle Code", 0) \
  X(TextList, tags, "Tags", {}) \
  X(Boolean, useBoldFont, "Use Bold Font", false) \
  X(Boolean, useBrightBold, "Use Bright Bold", false) \
  X(Text, name, "Name", {}) \
  X(Boolean, blinkAllowed, "Blink Allowed", false) \
  X(Boolean, blinkingCursor, "Blinking Cursor", false) \
  X(Boolean, smartCursorColor, "Smart Cursor Color", true) \
  X(Integer, cursorType, "Cursor Type", 2) \
  X(Text, guid, "Guid", {}) \
  X(Boolean, ambiguousDoubleWidth, "Ambiguous Double Width", false) \
  X(Text, normalFont, "Normal Font", {}) \
  X(Text, nonAsciiFont, "Non Ascii Font", {}) \
  X(Real, verticalSpacing, "Vertical Spacing", 1.0) \
  X(Real, horizontalSpacing, "Horizontal Spacing", 1.0) \
  X(Text, command, "Command", {}) \
  X(Text, initialText, "Initial Text", {}) \
  X(Text, terminalType, "Terminal Type", {}) \
  X(Integer, optionKeySends, "Option Key Sends", 0) \
  X(Real, transparency, "Transparency", 0.0) \
  X(Integer, screen, "Screen", -1)

// One terminal profile of the preferences file, every entry read once when it is made.
class VXiTerm2Bookmark final : public objc::Object {
 public:
  using Colour = std::string;
  using Text = std::string;
  using Boolean = bool;
  using Integer = std::int64_t;
  using Real = double;
  using YesText = bool;
  using TextList = std::vector<std::string>;

  // Leaves the fields at zero or empty, not at the table's defaults: scrollbackLines() is 0 at
  // this point, because the 100 in its row is applied only by initWithDictionary.
  VXiTerm2Bookmark() = default;
  // Reads the entries before handing the profile out. No path returns nullptr, so a dictionary
  // with none of the expected keys still gives a profile.
  static objc::Ref<VXiTerm2Bookmark> make(objc::Dictionary dictionary) {
    auto bookmark = std::make_shared<VXiTerm2Bookmark>();
    bookmark->initWithDictionary(std::move(dictionary));
    return bookmark;
  }

  OBJC_OBJECT

  // Keeps the profile dictionary and reads every entry from it.
  void initWithDictionary(objc::Dictionary dictionary);
  // The dictionary as it was given, including entries that have no row in the table.
  const objc::Dictionary& dictionary() const { return dictionary_; }

// The row for cursorType gives const Integer& cursorType() const { return cursorType_; }. Numbers
// and booleans are returned by reference too, so a caller that outlives the profile must copy the
// value. The key and fallback go unused but must be accepted, since each row passes four
// arguments.
#define VX_ITERM2_BOOKMARK_GETTER(kind, property, key, fallback) \
  const kind& property() const { return property##_; }
  // Has to stand below the aliases, because the return types are spelled Colour, Text and so on.
  VX_ITERM2_BOOKMARK_ENTRIES(VX_ITERM2_BOOKMARK_GETTER)
#undef VX_ITERM2_BOOKMARK_GETTER

  // The fonts of the two font texts, parsed on first read and kept, a kept none included.
  objc::Ref<VXiTerm2BookmarkFont> normalFontProperties() const;
  // Changes only the kept font; normalFont() and dictionary() still show the text that was read.
  void setNormalFontProperties(objc::Ref<VXiTerm2BookmarkFont> font);
  objc::Ref<VXiTerm2BookmarkFont> nonAsciiFontProperties() const;
  void setNonAsciiFontProperties(objc::Ref<VXiTerm2BookmarkFont> font);

 private:
  objc::Dictionary dictionary_;
// The braces matter: without them the number and boolean fields of a default-constructed profile
// would hold indeterminate values. The row for blend gives Real blend_{}.
#define VX_ITERM2_BOOKMARK_FIELD(kind, property, key, fallback) kind property##_{};
  // Fields are declared in table order. No reader looks at another field, so moving a row changes
  // the layout and the order of reading but not the values.
  VX_ITERM2_BOOKMARK_ENTRIES(VX_ITERM2_BOOKMARK_FIELD)
#undef VX_ITERM2_BOOKMARK_FIELD

  mutable std::mutex fontsLock_;
  // Three states: no value before the first read, a null reference when the text gave no font or
  // null was set, and otherwise the font. It is mutable so that the const getter can fill it; hold
  // fontsLock_ for every access.
  mutable std::optional<objc::Ref<VXiTerm2BookmarkFont>> normalFontCache_;
  // Shares the lock with the cache above but not its state: filling or setting one leaves the
  // other as it was.
  mutable std::optional<objc::Ref<VXiTerm2BookmarkFont>> nonAsciiFontCache_;
};
