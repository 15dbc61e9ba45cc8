#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Platform/ObjC/Object.h"

namespace ns {

// A light or dark look. Views take their window's, windows the application's, unless one is set.
class Appearance final : public objc::Object {
 public:
  static constexpr const char* aquaName = "NSAppearanceNameAqua";
  static constexpr const char* darkAquaName = "NSAppearanceNameDarkAqua";
  static constexpr const char* vibrantLightName = "NSAppearanceNameVibrantLight";
  static constexpr const char* vibrantDarkName = "NSAppearanceNameVibrantDark";

  explicit Appearance(std::string name) : name_(std::move(name)) {}
  OBJC_OBJECT

  static const objc::Ref<Appearance>& aqua();
  static const objc::Ref<Appearance>& darkAqua();
  static const objc::Ref<Appearance>& vibrantLight();
  static const objc::Ref<Appearance>& vibrantDark();
  // The shared appearance of a known name, or nothing.
  static objc::Ref<Appearance> named(const std::string& name);

  const std::string& name() const { return name_; }
  bool isDark() const { return name_ == darkAquaName || name_ == vibrantDarkName; }
  // The first of the names that this appearance is, or nothing.
  std::optional<std::string> bestMatch(const std::vector<std::string>& names) const;

  // What dynamic colours resolve against: the appearance of the drawing in progress on this
  // thread, else the application's.
  static objc::Ref<Appearance> currentDrawing();
  // Runs the work with this appearance as the current drawing appearance.
  void performAsCurrentDrawingAppearance(const std::function<void()>& work) const;

 private:
  std::string name_;
};

}  // namespace ns
