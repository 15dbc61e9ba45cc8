/*
 * Converts lists of plug-in records to and from JSON text and builds a record from native plug-in
 * info. Reading runs from arrayFromJSONData through decodeArray to decode for each item, which
 * passes a nested object on to ExtendedPluginInfo. The first error goes back up unchanged and no
 * partial list is returned. Writing gathers the encoded records in one array and dumps it once.
 * Failures travel as results, except in make, where a missing version throws.
 */
#include "CorvixNativeUI/UI/Specialized/Plugins/PluginGallery/PluginInfo/PluginInfo.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "CorvixNativeUI/Core/Values/VXSemanticVersion.h"
#include "Platform/Foundation/FileReading.h"
#include "Platform/Foundation/JSONSerialization.h"

namespace plugingallery {
namespace {

// The error code JSONText reports when the records cannot be written; the header and the tests
// name the same number, so they change together.
constexpr std::int64_t invalidValue = 4866;

}  // namespace

// The extended record is made first and the outer id and versions are copied from it, so the two
// levels agree. State, package extension, incompatibility flag and sort order stay absent.
PluginInfo PluginInfo::make(VXPluginInfo& info) {
  PluginInfo record;
  record.extendedPluginInfo = ExtendedPluginInfo::make(info);
  record.id = record.extendedPluginInfo->id;
  record.pluginVersion = record.extendedPluginInfo->version;
  record.minAppVersion = record.extendedPluginInfo->minAppVersion;
  record.maxAppVersion = record.extendedPluginInfo->maxAppVersion;
  return record;
}

// Members are read in a fixed order, so when several are wrong the error names the first one in
// this sequence.
ns::Result<PluginInfo> PluginInfo::decode(const RecordReader& object) {
  PluginInfo record;
  auto id = object.requiredText("ID");
  if (!id) return ns::failure(id.error());
  record.id = std::move(*id);
  auto version = object.requiredText("PluginVersion");
  if (!version) return ns::failure(version.error());
  record.pluginVersion = std::move(*version);
  for (auto [key, field] : {std::pair{"MinAppVersion", &PluginInfo::minAppVersion},
                            std::pair{"MaxAppVersion", &PluginInfo::maxAppVersion}}) {
    auto text = object.optionalText(key);
    if (!text) return ns::failure(text.error());
    record.*field = std::move(*text);
  }
  const auto state = object.optionalInt32("State");
  if (!state) return ns::failure(state.error());
  // The outer result has already been checked, so this asks whether a value was there; an absent
  // or null state is left unset.
  if (*state) {
    record.state = PluginInfoStateFromRawValue(**state);
    // A number such as 2 reads well as an integer but matches no state, so it is refused here
    // instead of being dropped silently.
    if (!record.state) return ns::failure(object.mismatch("State", "0 or 1"));
  }
  auto extension = object.optionalText("PackageExtension");
  if (!extension) return ns::failure(extension.error());
  record.packageExtension = std::move(*extension);
  const auto extended = object.optionalObject("ExtendedPluginInfo");
  if (!extended) return ns::failure(extended.error());
  if (*extended) {
    // The nested reader knows the key it came from, so an error inside is reported as
    // "ExtendedPluginInfo.ID" and not as plain "ID".
    auto decoded = ExtendedPluginInfo::decode(**extended);
    if (!decoded) return ns::failure(decoded.error());
    record.extendedPluginInfo = std::move(*decoded);
  }
  const auto incompatible = object.optionalFlag("IsInstalledVersionIncompatible");
  if (!incompatible) return ns::failure(incompatible.error());
  record.isInstalledVersionIncompatible = *incompatible;
  const auto sortOrder = object.optionalInt32("SortOrder");
  if (!sortOrder) return ns::failure(sortOrder.error());
  record.sortOrder = *sortOrder;
  return record;
}

ns::Result<std::vector<PluginInfo>> PluginInfo::decodeArray(const objc::Value& array) {
  const auto* items = array.array();
  // No index is given because the value as a whole is not an array; below, the index points to the
  // item that is no object.
  if (!items) return ns::failure(RecordReader::notAnArrayOfObjects(std::nullopt));
  std::vector<PluginInfo> records;
  records.reserve(items->size());
  for (std::size_t i = 0; i < items->size(); ++i) {
    const auto* object = (*items)[i].dictionary();
    if (!object) return ns::failure(RecordReader::notAnArrayOfObjects(i));
    // The reader gets the index, counted from 0, so that its errors can say which record failed.
    auto record = decode(RecordReader(*object, i));
    if (!record) return ns::failure(record.error());
    records.push_back(std::move(*record));
  }
  return records;
}

ns::Result<std::vector<PluginInfo>> PluginInfo::arrayFromJSONData(const ns::Data& data) {
  const auto read = ns::JSONSerialization::JSONObjectWithData(data);
  // Text that is not valid JSON ends here, before any record is looked at.
  if (!read) return ns::failure(read.error());
  return decodeArray(*read);
}

ns::Result<std::string> PluginInfo::JSONText(const std::vector<PluginInfo>& records) {
  // The dump throws on text that is not valid UTF-8, and catching it here keeps the library's
  // exception from reaching callers, who expect a result.
  try {
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const auto& record : records) array.push_back(record.encoded());
    return array.dump();
  } catch (const nlohmann::json::exception& error) {
    return ns::failure(ns::Error::make(
        ns::CocoaErrorDomain, invalidValue,
        {{ns::LocalizedDescriptionKey, "The data couldn\u2019t be written because it isn\u2019t in the correct format."},
         {"NSDebugDescription", std::string(error.what())}}));
  }
}

std::string PluginInfo::humanReadableVersion() const {
  const auto version = VXSemanticVersion::make(pluginVersion);
  if (!version || version->revision() != 1000) return pluginVersion;
  // "2.1.0.1000" becomes "2.1" and "2.1.3.1000" becomes "2.1.3". The text is rebuilt from numbers,
  // so "02.1.0.1000" also loses its leading zero.
  if (version->build() == 0) return fmt::format("{}.{}", version->major(), version->minor());
  return fmt::format("{}.{}.{}", version->major(), version->minor(), version->build());
}

// Assignment order is output order. The optional tests look at presence, so false, 0 and empty
// text are written.
nlohmann::ordered_json PluginInfo::encoded() const {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  object["ID"] = id;
  object["PluginVersion"] = pluginVersion;
  if (minAppVersion) object["MinAppVersion"] = *minAppVersion;
  if (maxAppVersion) object["MaxAppVersion"] = *maxAppVersion;
  // Written as the number 0 or 1, the form decode accepts.
  if (state) object["State"] = static_cast<std::int32_t>(*state);
  if (packageExtension) object["PackageExtension"] = *packageExtension;
  if (extendedPluginInfo) object["ExtendedPluginInfo"] = extendedPluginInfo->encoded();
  if (isInstalledVersionIncompatible) object["IsInstalledVersionIncompatible"] = *isInstalledVersionIncompatible;
  if (sortOrder) object["SortOrder"] = *sortOrder;
  return object;
}

}  // namespace plugingallery
