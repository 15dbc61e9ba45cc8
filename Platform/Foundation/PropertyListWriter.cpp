#include "Platform/Foundation/PropertyListWriter.h"

#include <plist/plist.h>

#include <cmath>
#include <memory>

namespace ns {
namespace {

struct PlistDeleter {
  void operator()(plist_t node) const { plist_free(node); }
};
using PlistPtr = std::unique_ptr<void, PlistDeleter>;

plist_t build(const objc::Value& value) {
  switch (value.kind()) {
    case objc::Kind::boolean: return plist_new_bool(value.boolValue() ? 1 : 0);
    // The library keeps every integer as its 64-bit pattern; reading turns it back into a signed one.
    case objc::Kind::integer: return plist_new_uint(static_cast<uint64_t>(value.int64Value()));
    case objc::Kind::unsignedInteger: return plist_new_uint(value.uint64Value());
    case objc::Kind::real: return plist_new_real(value.doubleValue());
    case objc::Kind::string: return plist_new_string(value.string()->c_str());
    case objc::Kind::data:
      return plist_new_data(reinterpret_cast<const char*>(value.data()->data()), value.data()->size());
    case objc::Kind::date: {
      const double seconds = value.date()->timeIntervalSinceReferenceDate();
      double whole = std::floor(seconds);
      auto micro = static_cast<int32_t>(std::llround((seconds - whole) * 1e6));
      if (micro == 1000000) {
        whole += 1;
        micro = 0;
      }
      return plist_new_date(static_cast<int32_t>(whole), micro);
    }
    case objc::Kind::array: {
      plist_t array = plist_new_array();
      for (const auto& item : *value.array()) plist_array_append_item(array, build(item));
      return array;
    }
    case objc::Kind::dictionary: {
      plist_t dict = plist_new_dict();
      for (const auto& [key, item] : *value.dictionary()) plist_dict_set_item(dict, key.c_str(), build(item));
      return dict;
    }
    default: return nullptr;
  }
}

}  // namespace

bool isPropertyList(const objc::Value& value) {
  switch (value.kind()) {
    case objc::Kind::boolean:
    case objc::Kind::integer:
    case objc::Kind::unsignedInteger:
    case objc::Kind::real:
    case objc::Kind::string:
    case objc::Kind::data:
    case objc::Kind::date: return true;
    case objc::Kind::array:
      for (const auto& item : *value.array())
        if (!isPropertyList(item)) return false;
      return true;
    case objc::Kind::dictionary:
      for (const auto& [key, item] : *value.dictionary())
        if (!isPropertyList(item)) return false;
      return true;
    default: return false;
  }
}

Result<std::string> writeBinaryPropertyList(const objc::Value& value) {
  if (!isPropertyList(value))
    return failure(Error::make("NSCocoaErrorDomain", 3851, {{LocalizedDescriptionKey, "The value is not a property list."}}));
  const PlistPtr root(build(value));
  char* bytes = nullptr;
  uint32_t length = 0;
  plist_to_bin(static_cast<plist_t>(root.get()), &bytes, &length);
  if (!bytes)
    return failure(Error::make("NSCocoaErrorDomain", 3851, {{LocalizedDescriptionKey, "The property list could not be written."}}));
  std::string result(bytes, length);
  plist_to_bin_free(bytes);
  return result;
}

}  // namespace ns
