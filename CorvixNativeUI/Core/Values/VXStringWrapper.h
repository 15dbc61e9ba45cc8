#pragma once

#include <nlohmann/json_fwd.hpp>

#include <concepts>
#include <string>

#include "Platform/ObjC/Object.h"

// The base of the open identifier types: an immutable object carrying one string. Any text is a
// value, compared and hashed as the platform compares strings.
class VXStringWrapper : public objc::Object {
 public:
  VXStringWrapper() = default;
  explicit VXStringWrapper(std::string rawValue) : rawValue_(std::move(rawValue)) {}
  static objc::Ref<VXStringWrapper> make(std::string rawValue) {
    return std::make_shared<VXStringWrapper>(std::move(rawValue));
  }

  OBJC_OBJECT

  const std::string& rawValue() const { return rawValue_; }
  bool isEmpty() const { return rawValue_.empty(); }
  bool isEqual(const objc::Value& other) const override;
  std::uint64_t hash() const override;
  std::string description() const override { return rawValue_; }

  // The runtime's initWithRawValue: on an allocated instance; sets the text once.
  void initWithRawValue(std::string rawValue) { rawValue_ = std::move(rawValue); }

 private:
  std::string rawValue_;
};

// A wrapper serialises as its bare text.
void to_json(nlohmann::json& json, const VXStringWrapper& wrapper);

// The bare string a wrapper is read from; another kind of value throws the serialiser's type error.
std::string decodeStringWrapperText(const nlohmann::json& json);

// Reads a wrapper of class T from a bare string; another kind of value fails with the serialiser's
// type error and makes nothing.
template <class T>
  requires std::derived_from<T, VXStringWrapper>
objc::Ref<T> decodeStringWrapper(const nlohmann::json& json) {
  return std::make_shared<T>(decodeStringWrapperText(json));
}
