#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Platform/ObjC/Object.h"

// A font of a terminal profile, parsed from its text "<name> <size>".
class VXiTerm2BookmarkFont final : public objc::Object {
 public:
  VXiTerm2BookmarkFont() = default;
  VXiTerm2BookmarkFont(std::string name, double size, bool antiAlias)
      : name_(std::move(name)), size_(size), antiAlias_(antiAlias) {}

  // Exactly two pieces between spaces, the second a finite decimal number as a whole, read
  // whatever the process locale; nullptr for any other text.
  static objc::Ref<VXiTerm2BookmarkFont> make(const std::optional<std::string>& fontDescriptor, bool antiAlias);

  OBJC_OBJECT

  const std::string& name() const { return name_; }
  double size() const { return size_; }
  bool antiAlias() const { return antiAlias_; }

 private:
  std::string name_;
  double size_ = 0;
  bool antiAlias_ = false;
};
