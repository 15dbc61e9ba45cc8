/*
 * Builds the file address of the gallery's index page with the version, language and accent colour
 * in its query. Language and colour are first cut down to short texts, pageQuery percent-encodes
 * all three values, and pageURL appends the result. pageURL encodes nothing in the query itself,
 * so it must arrive encoded.
 */
#include "CorvixNativeUI/UI/Specialized/Plugins/PluginGallery/PluginGalleryPage.h"

#include <fmt/format.h>

#include <cctype>

#include "CorvixNativeUI/Core/Extensions/ColorAdditions.h"
#include "Platform/Base/Fatal.h"

namespace plugingallery {
namespace {

std::string percentEncoded(std::string_view value) {
  std::string out;
  for (const char ch : value) {
    // Without the cast, a byte above 0x7F could be negative, which isalnum does not allow; 0xE9
    // comes out as "%E9".
    const auto c = static_cast<unsigned char>(ch);
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~')
      out += ch;
    else
      out += fmt::format("%{:02X}", c);
  }
  return out;
}

}  // namespace

std::string languageArgument(const std::optional<std::string>& language) {
  if (!language || language->empty()) return "";
  if (language->find('-') == std::string::npos) return *language;
  std::string_view rest = *language;
  // Empty pieces are skipped: "-fr" gives "fr", while "--" has no piece at all and is returned
  // whole.
  while (!rest.empty()) {
    const auto dash = rest.find('-');
    const auto piece = rest.substr(0, dash);
    if (!piece.empty()) return std::string(piece);
    if (dash == std::string_view::npos) break;
    rest.remove_prefix(dash + 1);
  }
  return *language;
}

std::string accentColorArgument(const ns::Color& accentColor) {
  const auto hex = vx_hexStringIncludingAlpha(accentColor, false);
  if (!hex) return "007AFF";
  return hex->starts_with('#') ? hex->substr(1) : *hex;
}

std::string pageQuery(std::string_view appVersion, std::string_view language, std::string_view accentColor) {
  return fmt::format("?appVersion={}&language={}&accentColor={}", percentEncoded(appVersion), percentEncoded(language),
                     percentEncoded(accentColor));
}

objc::Ref<ns::URL> pageURL(const std::filesystem::path& htmlDirectory, std::string_view query) {
  // The query is joined as text, because a "?" inside a file path would be encoded as part of the
  // name.
  auto url = ns::URL::withString(ns::URL::fileURLWithPath(htmlDirectory / "index.html")->absoluteString() + std::string(query));
  if (!url) ns::fatal("Failed to get PluginGallery page URL");
  return url;
}

}  // namespace plugingallery
