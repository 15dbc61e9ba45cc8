/*
 * Builds a web location from a property list whose "URL" entry holds the address. Control runs
 * down a chain: a file URL is read into bytes, the bytes are parsed into a dictionary, and make()
 * checks the entry and fills the object. A link that fails gives nullptr, so the chain never hands
 * out a half-filled object.
 */
#include "CorvixNativeUI/Import/Web/VXWebLocationFile.h"

#include <optional>

#include "CorvixNativeUI/Import/ImportReading.h"
#include "Platform/ObjC/Registration.h"

namespace {

using Self = VXWebLocationFile;

}  // namespace

VX_CLASS(VXWebLocationFile,
         .instanceMethods = {
             objc::unavailableInit(),
             {"fileURL", &Self::fileURL},
             {"dictionary", &Self::dictionary},
             {"url", &Self::url},
         },
         .classMethods = {
             {"webLocationWithFileURL:", [](const objc::Ref<ns::URL>& url) { return Self::withFileURL(url); }},
             {"webLocationWithFileURL:data:",
              [](const objc::Ref<ns::URL>& url, const std::optional<ns::Data>& data) {
                // Absent data ends here with nullptr, before the dereference.
                return data ? Self::withFileURL(url, importing::bytesOf(*data)) : nullptr;
              }},
         });

objc::Ref<VXWebLocationFile> VXWebLocationFile::make(objc::Ref<ns::URL> fileURL, objc::Dictionary dictionary) {
  const auto entry = dictionary.find("URL");
  // The first test guards the second, since end() must not be dereferenced.
  if (entry == dictionary.end() || !entry->second.string()) return nullptr;
  auto url = ns::URL::withString(*entry->second.string());
  if (!url) return nullptr;
  auto location = std::make_shared<VXWebLocationFile>();
  location->fileURL_ = std::move(fileURL);
  // The address was taken out before this move; the parameter's content can't be relied on after
  // it.
  location->dictionary_ = std::move(dictionary);
  location->url_ = std::move(url);
  return location;
}

objc::Ref<VXWebLocationFile> VXWebLocationFile::withFileURL(const objc::Ref<ns::URL>& fileURL) {
  if (!fileURL) return nullptr;
  const auto bytes = importing::fileBytes(*fileURL);
  // The overload repeats the null check because it is also called directly with bytes.
  return bytes ? withFileURL(fileURL, *bytes) : nullptr;
}

objc::Ref<VXWebLocationFile> VXWebLocationFile::withFileURL(const objc::Ref<ns::URL>& fileURL, std::string_view bytes) {
  if (!fileURL) return nullptr;
  auto dictionary = importing::topLevelDictionary(bytes);
  return dictionary ? make(fileURL, std::move(*dictionary)) : nullptr;
}
