#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/AppKit/Color.h"
#include "Platform/Foundation/URL.h"

// Where the gallery page is and what its address tells it.
namespace plugingallery {

// The first piece of a language split at "-" ("zh-Hans-CN" gives "zh"); empty without one.
std::string languageArgument(const std::optional<std::string>& language);
// Six upper-case hexadecimal digits of the colour in sRGB, "007AFF" when it has none.
std::string accentColorArgument(const ns::Color& accentColor);
// "?appVersion=…&language=…&accentColor=…", each value percent-encoded, so a version such as
// "6.1 beta" still makes an address.
std::string pageQuery(std::string_view appVersion, std::string_view language, std::string_view accentColor);
// The file URL of "index.html" in the folder with the query; stops the program when that is no
// address, which only a broken installation gives.
objc::Ref<ns::URL> pageURL(const std::filesystem::path& htmlDirectory, std::string_view query);

}  // namespace plugingallery
