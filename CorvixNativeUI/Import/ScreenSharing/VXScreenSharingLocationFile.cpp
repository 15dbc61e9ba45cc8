/*
 * Builds a location object from a path, from bytes or from a dictionary, and registers the class
 * with the object runtime. The three factories form a chain: the path version reads the bytes, the
 * bytes version parses them, and the dictionary version picks the entries, with a null result
 * ending the chain at any step. The runtime handlers take optional arguments and answer nil for a
 * missing one before they reach the C++ functions, which expect real values.
 */
#include "CorvixNativeUI/Import/ScreenSharing/VXScreenSharingLocationFile.h"

#include "CorvixNativeUI/Import/ImportReading.h"
#include "Platform/ObjC/Registration.h"

namespace {

using Self = VXScreenSharingLocationFile;
using Attributes = VXScreenSharingLocationRestorationAttributes;

}  // namespace

VX_CLASS(VXScreenSharingLocationFile,
         .instanceMethods = {
             objc::unavailableInit(),
             {"initWithFilePath:url:restorationAttributes:",
              [](Self& self, std::optional<std::string> filePath, std::optional<std::string> url,
                 objc::Ref<Attributes> attributes) {
                // Path and address are required, but the attributes may be nil: a location without
                // saved settings is valid.
                if (!filePath || !url) return objc::Value();
                self.initWithFilePath(std::move(*filePath), std::move(*url), std::move(attributes));
                return objc::Value(self.self());
              }},
             {"filePath", &Self::filePath},
             {"url", &Self::url},
             {"restorationAttributes", &Self::restorationAttributes},
         },
         .classMethods = {
             {"locationFileWithFilePath:",
              [](const std::optional<std::string>& path) { return path ? Self::withFilePath(*path) : nullptr; }},
             {"locationFileWithFilePath:data:",
              [](const std::optional<std::string>& path, const std::optional<ns::Data>& data) {
                // The view borrows from data, which stays alive for the whole call, and parsing
                // copies what it needs.
                return path && data ? Self::withFilePath(*path, importing::bytesOf(*data)) : nullptr;
              }},
             {"locationFileWithFilePath:dictionary:",
              [](const std::optional<std::string>& path, const std::optional<objc::Dictionary>& dictionary) {
                return path && dictionary ? Self::withFilePath(*path, *dictionary) : nullptr;
              }},
             {"urlWithoutVNCScheme:",
              [](const std::optional<std::string>& url) {
                return url ? std::optional(Self::urlWithoutVNCScheme(*url)) : std::nullopt;
              }},
         });

objc::Ref<VXScreenSharingLocationFile> VXScreenSharingLocationFile::make(std::string filePath, std::string url,
                                                                         objc::Ref<Attributes> attributes) {
  // Creation and filling are separate steps, so this factory and the runtime initializer set the
  // fields through the same method.
  auto location = std::make_shared<VXScreenSharingLocationFile>();
  location->initWithFilePath(std::move(filePath), std::move(url), std::move(attributes));
  return location;
}

objc::Ref<VXScreenSharingLocationFile> VXScreenSharingLocationFile::withFilePath(const std::string& filePath) {
  // The local keeps the bytes alive while the next overload looks at them through a view.
  const auto bytes = importing::fileBytes(filePath);
  return bytes ? withFilePath(filePath, *bytes) : nullptr;
}

objc::Ref<VXScreenSharingLocationFile> VXScreenSharingLocationFile::withFilePath(const std::string& filePath,
                                                                                 std::string_view bytes) {
  const auto dictionary = importing::topLevelDictionary(bytes);
  return dictionary ? withFilePath(filePath, *dictionary) : nullptr;
}

objc::Ref<VXScreenSharingLocationFile> VXScreenSharingLocationFile::withFilePath(const std::string& filePath,
                                                                                 const objc::Dictionary& dictionary) {
  const auto url = dictionary.find("URL");
  // A "URL" entry of another kind, such as the number 5900, counts as missing.
  if (url == dictionary.end() || !url->second.string()) return nullptr;
  const objc::Dictionary* attributes = importing::dictionaryEntry(dictionary, "restorationAttributes");
  // Missing or mistyped attributes become a null reference and do not fail the location.
  return make(filePath, *url->second.string(), attributes ? Attributes::make(*attributes) : nullptr);
}

std::string VXScreenSharingLocationFile::urlWithoutVNCScheme(std::string_view url) {
  constexpr std::string_view scheme = "vnc://";
  // Guards the indexing below: "vnc:/" has 5 characters against the scheme's 6 and comes back
  // whole.
  if (url.size() < scheme.size()) return std::string(url);
  for (std::size_t i = 0; i < scheme.size(); ++i) {
    // Folds only A to Z, independent of the locale: 'V' becomes 'v', while bytes outside ASCII
    // stay as they are and so never match.
    const char c = url[i] >= 'A' && url[i] <= 'Z' ? static_cast<char>(url[i] - 'A' + 'a') : url[i];
    if (c != scheme[i]) return std::string(url);
  }
  return std::string(url.substr(scheme.size()));
}

void VXScreenSharingLocationFile::initWithFilePath(std::string filePath, std::string url,
                                                   objc::Ref<Attributes> attributes) {
  filePath_ = std::move(filePath);
  url_ = std::move(url);
  restorationAttributes_ = std::move(attributes);
}
