/*
 * Reads the estimator's word lists and keyboard graphs from the framework bundle. Each accessor
 * names a resource, pathForResource finds it, and the text or data reader loads it; word lists are
 * then split into lines by words. Nothing is cached, so each call reads its file again. A failed
 * lookup or read ends the program and names the resource.
 */
#include "CorvixNativeUI/Files/Security/ZXCVBN/VXZXCVBNData.h"

#include <fmt/format.h>

#include "CorvixNativeUI/Core/Extensions/BundleAdditions.h"
#include "Platform/Base/Fatal.h"
#include "Platform/Foundation/FileReading.h"

// The words come back in file order, which is their rank order, so the files must not be sorted
// alphabetically.
std::vector<std::string> VXZXCVBNData::english() { return wordsOfResource("zxcvbn_english", "lst"); }
std::vector<std::string> VXZXCVBNData::femaleNames() { return wordsOfResource("zxcvbn_female_names", "lst"); }
std::vector<std::string> VXZXCVBNData::maleNames() { return wordsOfResource("zxcvbn_male_names", "lst"); }
std::vector<std::string> VXZXCVBNData::passwords() { return wordsOfResource("zxcvbn_passwords", "lst"); }
std::vector<std::string> VXZXCVBNData::surnames() { return wordsOfResource("zxcvbn_surnames", "lst"); }

ns::Data VXZXCVBNData::adjacencyGraphs() { return dataContentsOfResource("zxcvbn_adjacency_graphs", "json"); }

std::filesystem::path VXZXCVBNData::pathForResource(std::string_view name, std::string_view type) {
  const auto& bundle = vx_frameworkBundle();
  // A missing bundle and a missing resource both end up as an empty path and share the fatal
  // message below.
  const auto path = bundle ? bundle->pathForResource(name, type) : std::nullopt;
  if (!path) ns::fatal(fmt::format("Error while retrieving path for \"{}\"", name));
  return *path;
}

std::string VXZXCVBNData::stringContentsOfResource(std::string_view name, std::string_view type) {
  auto text = ns::readFileText(pathForResource(name, type).string());
  if (!text) ns::fatal(fmt::format("Error while reading string contents of \"{}\"", name));
  // The optional's content is an lvalue, so without the move the whole file text would be copied.
  return std::move(*text);
}

ns::Data VXZXCVBNData::dataContentsOfResource(std::string_view name, std::string_view type) {
  auto data = ns::readFileData(pathForResource(name, type).string());
  if (!data) ns::fatal(fmt::format("Error while reading data contents of \"{}\"", name));
  return std::move(*data);
}

std::vector<std::string> VXZXCVBNData::wordsOfResource(std::string_view name, std::string_view type) {
  return words(stringContentsOfResource(name, type));
}

std::vector<std::string> VXZXCVBNData::words(std::string_view text) {
  // The platform's line breaks: LF, VT, FF, CR, NEL, LINE SEPARATOR and PARAGRAPH SEPARATOR, each
  // one break of its own.
  static constexpr std::string_view breaks[] = {"\n", "\v", "\f", "\r", "\xC2\x85", "\xE2\x80\xA8", "\xE2\x80\xA9"};
  // Scanning byte by byte works on UTF-8, since the first byte of a multi-byte break cannot occur
  // inside another character. For "one\r\ntwo", the breaks at 3 and 4 give "one", an empty word
  // and "two".
  std::vector<std::string> result;
  std::size_t start = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t length = 0;
    // No break is the beginning of another, so at most one matches at a position and the order of
    // the table does not matter.
    for (const auto lineBreak : breaks)
      if (text.substr(at).starts_with(lineBreak)) length = lineBreak.size();
    if (length == 0) {
      ++at;
      continue;
    }
    result.emplace_back(text.substr(start, at - start));
    at += length;
    start = at;
  }
  // After a final break, start equals the text's size, which substr accepts and answers with an
  // empty word.
  result.emplace_back(text.substr(start));
  return result;
}
