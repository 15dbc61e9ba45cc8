#include "Platform/AppKit/Appearance.h"

#include <algorithm>

#include "Platform/ObjC/Registration.h"

namespace ns {
OBJC_CLASS(Appearance, "NSAppearance",
         .instanceMethods = {
              objc::unavailableInit(),
              {"name", &Appearance::name},
              {"bestMatchFromAppearancesWithNames:", &Appearance::bestMatch},
          },
         .classMethods = {{"appearanceNamed:", &Appearance::named}});

const objc::Ref<Appearance>& Appearance::aqua() {
  static const auto appearance = std::make_shared<Appearance>(aquaName);
  return appearance;
}

const objc::Ref<Appearance>& Appearance::darkAqua() {
  static const auto appearance = std::make_shared<Appearance>(darkAquaName);
  return appearance;
}

objc::Ref<Appearance> Appearance::named(const std::string& name) {
  if (name == aquaName) return aqua();
  if (name == darkAquaName) return darkAqua();
  return nullptr;
}

std::optional<std::string> Appearance::bestMatch(const std::vector<std::string>& names) const {
  if (std::ranges::find(names, name_) == names.end()) return std::nullopt;
  return name_;
}

}  // namespace ns
