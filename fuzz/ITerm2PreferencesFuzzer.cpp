// Terminal profiles: any bytes give preferences or nil, never an abort, and every property reads.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "CorvixNativeUI/Import/iTerm2/VXiTerm2Preferences.h"
#include "fuzz/FuzzCheck.h"

// Reads the input as a preferences file under a fixed URL, then calls the getters of every
// bookmark and checks the form of its background colour and font names.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const auto url = ns::URL::fileURLWithPath("/fuzz/com.googlecode.iterm2.plist");
  const auto preferences =
      VXiTerm2Preferences::withFileURL(url, std::string_view(reinterpret_cast<const char*>(data), size));
  if (!preferences) return 0;
  for (const auto& profile : preferences->bookmarks()) {
// The entry list expands this once per entry; only the property name is used, giving one getter
// call whose result is dropped.
#define READ_ENTRY(kind, property, key, fallback) static_cast<void>(profile->property());
    VX_ITERM2_BOOKMARK_ENTRIES(READ_ENTRY)
#undef READ_ENTRY
    FUZZ_CHECK(profile->backgroundColor().empty() || profile->backgroundColor().size() == 7);
    // Either font may be null; one that is present needs a name that is not empty and has no
    // space.
    for (const auto& font : {profile->normalFontProperties(), profile->nonAsciiFontProperties()})
      if (font) FUZZ_CHECK(!font->name().empty() && font->name().find(' ') == std::string::npos);
  }
  return 0;
}
