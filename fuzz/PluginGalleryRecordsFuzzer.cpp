// Gallery records: reading never aborts; an array that decodes encodes and decodes to an equal one;
// every address an install info keeps under a fixed base stays on the base's scheme, host and port.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "CorvixNativeUI/UI/Specialized/Plugins/PluginGallery/PluginInfo/VXPluginInstallInfo.h"
#include "fuzz/FuzzCheck.h"

// Used for the scheme check below, where the address may keep the letter case that the record gave
// it.
static std::string lowerCased(std::string text) {
  // The cast to unsigned char comes first because std::tolower is undefined for negative values,
  // which a plain char may hold for bytes from 0x80 up.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto records = plugingallery::PluginInfo::arrayFromJSONData(ns::Data(data, size));
  if (!records) {
    const auto code = records.error()->code();
    FUZZ_CHECK(code == 3840 || code == 4864 || code == 4865);
    return 0;
  }
  const auto text = plugingallery::PluginInfo::JSONText(*records);
  FUZZ_CHECK(text.has_value());
  const auto again = plugingallery::PluginInfo::arrayFromJSONData(ns::Data::fromString(*text));
  FUZZ_CHECK(again && *again == *records);

  // Static, so base and image are made once and shared by later runs. The base names its port
  // outright, so an address that lost it would fail the check for 8443.
  static const auto base = ns::URL::withString("https://repo.example:8443/plugins/");
  static const auto fallback = ns::Image::make({16, 16});
  for (const auto& record : *records) {
    const auto info = VXPluginInstallInfo::make(record, base, fallback);
    if (!info) continue;
    for (const auto& address : {info->releaseNotesURL(), info->updateURL()}) {
      if (!address) continue;
      const auto host = address->host();
      // Only the address's letter is lowered, as the expected text is lower case already:
      // "Repo.Example" passes, "repo.example.org" fails on its length.
      FUZZ_CHECK(host && std::ranges::equal(*host, std::string_view("repo.example"), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) == b;
                 }));
      // A missing scheme becomes the empty text and so fails too.
      FUZZ_CHECK(lowerCased(address->scheme().value_or("")) == "https");
      FUZZ_CHECK(address->port() == 8443);
      FUZZ_CHECK(!address->user() && !address->password());
    }
  }
  return 0;
}
