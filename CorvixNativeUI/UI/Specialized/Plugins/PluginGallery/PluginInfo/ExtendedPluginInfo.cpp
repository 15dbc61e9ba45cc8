/*
 * Carries a plug-in's descriptive fields between the native info, the record and a JSON object.
 * Two tables pair each optional JSON key with its member, and both decode and encoded walk them,
 * so an entry added there is read and written alike. make copies field by field and has to be
 * extended separately. Decoding stops at the first bad member and returns its error, while a
 * missing version in make throws.
 */
#include "CorvixNativeUI/UI/Specialized/Plugins/PluginGallery/PluginInfo/ExtendedPluginInfo.h"

#include <nlohmann/json.hpp>

#include "Platform/ObjC/Exception.h"

namespace plugingallery {
namespace {

// The optional texts, in the order they are written, with their members.
constexpr std::pair<const char*, std::optional<std::string> ExtendedPluginInfo::*> optionalTexts[] = {
    {"Description", &ExtendedPluginInfo::description},
    {"ShortDescription", &ExtendedPluginInfo::shortDescription},
    {"SupportedProtocols", &ExtendedPluginInfo::supportedProtocols},
    {"ObjectTypeName", &ExtendedPluginInfo::objectTypeName},
};
// Separate from the first table so that encoded can write the required "Version" between the two.
// The order of the entries is the order in the output.
constexpr std::pair<const char*, std::optional<std::string> ExtendedPluginInfo::*> optionalTextsAfterVersion[] = {
    {"MinAppVersion", &ExtendedPluginInfo::minAppVersion},
    {"MaxAppVersion", &ExtendedPluginInfo::maxAppVersion},
    {"PluginURL", &ExtendedPluginInfo::pluginURL},
    {"BundleURL", &ExtendedPluginInfo::bundleURL},
    {"UpdateURL", &ExtendedPluginInfo::updateURL},
    {"PublisherName", &ExtendedPluginInfo::publisherName},
    {"PublisherURL", &ExtendedPluginInfo::publisherURL},
    {"PublisherEMail", &ExtendedPluginInfo::publisherEMail},
    {"SupportURL", &ExtendedPluginInfo::supportURL},
    {"SupportEMail", &ExtendedPluginInfo::supportEMail},
    {"LicenseType", &ExtendedPluginInfo::licenseType},
    {"LicenseURL", &ExtendedPluginInfo::licenseURL},
    {"Icon48Data", &ExtendedPluginInfo::icon48Data},
    {"Icon256Data", &ExtendedPluginInfo::icon256Data},
    {"ReleaseNotesURL", &ExtendedPluginInfo::releaseNotesURL},
};
// Shared by decode and encoded so that they agree on the key; it stands outside the tables because
// its value is a flag and not text.
constexpr const char* markedKey = "MarkedAsIncompatibleInRepository";

// Changes ASCII letters only and ignores the locale, which is enough for the hexadecimal digits of
// a UUID: "3F25" becomes "3f25".
std::string lowerCased(const std::string& text) {
  std::string lower = text;
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

// A required version that the info cannot give is its own programming error, not a crash here.
std::string allComponents(const objc::Ref<VXSemanticVersion>& version, const char* property) {
  if (!version)
    throw ns::Exception("NSInvalidArgumentException", std::string("the plug-in info has no ") + property);
  // Components that were never set still appear, as -1: a version made from 2 and 5 gives
  // "2.5.-1.-1".
  return version->stringIncludingAllComponents();
}

// No list stays absent, whereas an empty list becomes an empty text, so the two remain distinct in
// the JSON. Items are joined as they stand, so "A" and "B;C" give "A;B;C".
std::optional<std::string> joined(const std::optional<std::vector<std::string>>& list) {
  if (!list) return std::nullopt;
  std::string text;
  for (std::size_t i = 0; i < list->size(); ++i) text += (i ? ";" : "") + (*list)[i];
  return text;
}

}  // namespace

// Throws when any of the three versions is null, so a caller gets either a whole record or none.
ExtendedPluginInfo ExtendedPluginInfo::make(VXPluginInfo& info) {
  ExtendedPluginInfo record;
  record.id = lowerCased(info.id().uuidString());
  record.name = info.name();
  record.description = info.pluginDescription();
  record.shortDescription = info.shortDescription();
  record.supportedProtocols = joined(info.supportedProtocols());
  record.objectTypeName = info.objectTypeName();
  record.version = allComponents(info.version(), "version");
  record.minAppVersion = allComponents(info.minAppVersion(), "minimum application version");
  record.maxAppVersion = allComponents(info.maxAppVersion(), "maximum application version");
  record.pluginURL = info.pluginURL();
  record.bundleURL = info.bundleURL();
  record.updateURL = info.updateURL();
  record.publisherName = info.publisherName();
  record.publisherURL = info.publisherURL();
  record.publisherEMail = info.publisherEMail();
  record.supportURL = info.supportURL();
  record.supportEMail = info.supportEMail();
  record.licenseType = info.licenseType();
  record.licenseURL = info.licenseURL();
  record.icon48Data = info.icon48Data();
  record.icon256Data = info.icon256Data();
  record.releaseNotesURL = info.releaseNotesURL();
  record.markedAsIncompatibleInRepository = info.markedAsIncompatibleInRepository();
  return record;
}

// Looks up the known keys one by one, so unknown members are ignored. An error return drops the
// half-filled record.
ns::Result<ExtendedPluginInfo> ExtendedPluginInfo::decode(const RecordReader& object) {
  ExtendedPluginInfo record;
  // Pointers to members let one loop fill three different fields; a missing key fails here, unlike
  // in the loops below.
  for (auto [key, field] : {std::pair{"ID", &ExtendedPluginInfo::id}, std::pair{"Name", &ExtendedPluginInfo::name},
                            std::pair{"Version", &ExtendedPluginInfo::version}}) {
    auto text = object.requiredText(key);
    if (!text) return ns::failure(text.error());
    record.*field = std::move(*text);
  }
  for (const auto& [key, field] : optionalTexts) {
    auto text = object.optionalText(key);
    // The result has two layers: the outer one fails on a wrong type, the inner one is empty for
    // an absent or null member. This test sees the outer layer, so an absent text passes and is
    // stored as absent.
    if (!text) return ns::failure(text.error());
    record.*field = std::move(*text);
  }
  for (const auto& [key, field] : optionalTextsAfterVersion) {
    auto text = object.optionalText(key);
    if (!text) return ns::failure(text.error());
    record.*field = std::move(*text);
  }
  auto marked = object.optionalFlag(markedKey);
  if (!marked) return ns::failure(marked.error());
  record.markedAsIncompatibleInRepository = *marked;
  return record;
}

// The ordered JSON type keeps insertion order, so the sequence of assignments here fixes the order
// of members in the text. Nothing checks the encoding of the texts at this point; that happens
// when the JSON is dumped.
nlohmann::ordered_json ExtendedPluginInfo::encoded() const {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  object["ID"] = id;
  object["Name"] = name;
  // An absent text leaves its key out instead of writing null, while an empty one is written as
  // "".
  for (const auto& [key, field] : optionalTexts)
    if (this->*field) object[key] = *(this->*field);
  object["Version"] = version;
  for (const auto& [key, field] : optionalTextsAfterVersion)
    if (this->*field) object[key] = *(this->*field);
  // Tests whether the flag is present and not its value, so false is written too.
  if (markedAsIncompatibleInRepository) object[markedKey] = *markedAsIncompatibleInRepository;
  return object;
}

}  // namespace plugingallery
