/*
 * Looks up single members of a decoded JSON object and turns each into a C++ value or an error
 * that says where in the record it arose. Each typed getter first asks member(), which folds a
 * missing key and a null into one absent case, then tests the value's kind and reports through
 * missing() or mismatch(). optionalObject() hands out a further reader with a longer key path, so
 * errors deep in a record still name the whole way down. Readers hold a reference to their
 * dictionary, which must outlive them.
 */
#include "CorvixNativeUI/UI/Specialized/Plugins/PluginGallery/PluginInfo/RecordReader.h"

#include <fmt/format.h>

#include <cmath>
#include <limits>

#include "Platform/Foundation/FileReading.h"
#include "Platform/Foundation/Null.h"

namespace plugingallery {
namespace {

constexpr std::int64_t valueNotFound = 4865;
constexpr std::int64_t typeMismatch = 4864;

// The code picks the general sentence: valueNotFound gives the missing text, any other code the
// wrong-format text. The detail with record and key goes only into the debug description.
ns::ErrorRef decodingError(std::int64_t code, std::string detail) {
  const char* description = code == valueNotFound ? "The data couldn\u2019t be read because it is missing."
                                                   : "The data couldn\u2019t be read because it isn\u2019t in the correct format.";
  return ns::Error::make(ns::CocoaErrorDomain, code,
                         {{ns::LocalizedDescriptionKey, description}, {"NSDebugDescription", std::move(detail)}});
}

// Narrows without rounding or wrapping: 2147483647 passes, 2147483648 and 3.5 give nothing, and
// 3.0 gives 3.
std::optional<std::int32_t> wholeInt32(const objc::Value& value) {
  constexpr auto low = std::numeric_limits<std::int32_t>::min(), high = std::numeric_limits<std::int32_t>::max();
  switch (value.kind()) {
    case objc::Kind::integer: {
      const auto n = value.int64Value();
      if (n < low || n > high) return std::nullopt;
      return static_cast<std::int32_t>(n);
    }
    case objc::Kind::unsignedInteger: {
      const auto n = value.uint64Value();
      // Compared as unsigned, so a value above the signed 64-bit range cannot turn negative and
      // slip under the limit.
      if (n > static_cast<std::uint64_t>(high)) return std::nullopt;
      return static_cast<std::int32_t>(n);
    }
    case objc::Kind::real: {
      const double d = value.doubleValue();
      // Both limits are exact as doubles, and infinities and NaN are refused first, so the cast
      // below is well defined.
      if (!std::isfinite(d) || std::trunc(d) != d || d < low || d > high) return std::nullopt;
      return static_cast<std::int32_t>(d);
    }
    default:
      return std::nullopt;
  }
}

// Keeps true and false out of number fields, so true is a type error rather than 1.
bool isNumber(const objc::Value& value) { return value.isNumber() && !value.isBoolean(); }

}  // namespace

// The pointer refers into object_ and is good only while that dictionary stays unchanged.
const objc::Value* RecordReader::member(std::string_view key) const {
  const auto it = object_.find(key);
  if (it == object_.end() || ns::Null::isNull(it->second)) return nullptr;
  return &it->second;
}

std::string RecordReader::where(std::string_view key) const {
  return fmt::format("record {}, key \"{}{}\"", index_, path_, key);
}

ns::ErrorRef RecordReader::missing(std::string_view key) const {
  return decodingError(valueNotFound, fmt::format("No value for the required {}.", where(key)));
}

ns::ErrorRef RecordReader::mismatch(std::string_view key, std::string_view expected) const {
  return decodingError(typeMismatch, fmt::format("Expected {} for {}.", expected, where(key)));
}

ns::ErrorRef RecordReader::notAnArrayOfObjects(std::optional<std::size_t> index) {
  return decodingError(typeMismatch, index ? fmt::format("Expected an object for record {}.", *index)
                                           : std::string("Expected an array of records."));
}

ns::Result<std::string> RecordReader::requiredText(std::string_view key) const {
  const auto* value = member(key);
  if (!value) return ns::failure(missing(key));
  if (!value->string()) return ns::failure(mismatch(key, "a string"));
  return *value->string();
}

ns::Result<std::optional<std::string>> RecordReader::optionalText(std::string_view key) const {
  const auto* value = member(key);
  if (!value) return std::optional<std::string>();
  if (!value->string()) return ns::failure(mismatch(key, "a string"));
  return std::optional<std::string>(*value->string());
}

ns::Result<std::optional<bool>> RecordReader::optionalFlag(std::string_view key) const {
  const auto* value = member(key);
  if (!value) return std::optional<bool>();
  if (!value->isBoolean()) return ns::failure(mismatch(key, "true or false"));
  return std::optional<bool>(value->boolValue());
}

ns::Result<std::optional<std::int32_t>> RecordReader::optionalInt32(std::string_view key) const {
  const auto* value = member(key);
  if (!value) return std::optional<std::int32_t>();
  if (!isNumber(*value)) return ns::failure(mismatch(key, "a number"));
  const auto whole = wholeInt32(*value);
  if (!whole) return ns::failure(mismatch(key, "a whole number within 32 bits"));
  return std::optional<std::int32_t>(*whole);
}

ns::Result<std::optional<RecordReader>> RecordReader::optionalObject(std::string_view key) const {
  const auto* value = member(key);
  if (!value) return std::optional<RecordReader>();
  if (!value->dictionary()) return ns::failure(mismatch(key, "an object"));
  // The new path ends in a dot, so key b inside member a is reported as a.b; the record index
  // stays the same.
  return std::optional<RecordReader>(RecordReader(*value->dictionary(), index_, fmt::format("{}{}.", path_, key)));
}

}  // namespace plugingallery
