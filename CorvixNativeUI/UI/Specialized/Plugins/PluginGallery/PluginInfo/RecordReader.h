#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/ObjC/Error.h"
#include "Platform/ObjC/Value.h"

namespace plugingallery {

// Reads the members of one JSON object of the gallery's records as the platform decodes them: a
// text takes a string only, a flag true or false only, a whole number an integer or a double without
// fraction. A missing member or a null is absent. Errors are NSCocoaErrorDomain 4865 for a missing
// required value and 4864 for a wrong type or a value out of range, naming the record's index and
// the key path.
class RecordReader {
 public:
  RecordReader(const objc::Dictionary& object, std::size_t index, std::string path = {})
      : object_(object), index_(index), path_(std::move(path)) {}

  ns::Result<std::string> requiredText(std::string_view key) const;
  ns::Result<std::optional<std::string>> optionalText(std::string_view key) const;
  ns::Result<std::optional<bool>> optionalFlag(std::string_view key) const;
  ns::Result<std::optional<std::int32_t>> optionalInt32(std::string_view key) const;
  // The member's object; absent when missing or null, a type error for anything else.
  ns::Result<std::optional<RecordReader>> optionalObject(std::string_view key) const;

  ns::ErrorRef missing(std::string_view key) const;
  ns::ErrorRef mismatch(std::string_view key, std::string_view expected) const;

  // A wrong type at the top of the array or in it, before any record is read.
  static ns::ErrorRef notAnArrayOfObjects(std::optional<std::size_t> index);

 private:
  const objc::Value* member(std::string_view key) const;
  std::string where(std::string_view key) const;

  const objc::Dictionary& object_;
  std::size_t index_;
  std::string path_;
};

}  // namespace plugingallery
