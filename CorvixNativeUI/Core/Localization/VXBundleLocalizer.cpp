/*
 * Looks up keys in a bundle's "Localizable" table and fills the object placeholders of the text
 * found. The C++ constructor and the "initWithBundle:" selector run the same initializer, which
 * insists on a bundle, so the lookup uses it without a null check.
 */
#include "CorvixNativeUI/Core/Localization/VXBundleLocalizer.h"

#include "CorvixNativeUI/Core/Localization/ObjectPlaceholderFormat.h"
#include "Platform/Base/Fatal.h"
#include "Platform/ObjC/Registration.h"

VX_CLASS(VXBundleLocalizer,
         .protocols = {"VXLocalizer"},
         .instanceMethods = {
              objc::unavailableInit(),
              {"initWithBundle:", &VXBundleLocalizer::initWithBundle},
              {"bundle", &VXBundleLocalizer::bundle},
              {"localize:", [](const VXBundleLocalizer& self, const std::string& key) { return self.localize(key); }},
              {"localize:arguments:",
               [](const VXBundleLocalizer& self, const std::string& key, const std::vector<std::string>& arguments) {
                 return self.localize(key, arguments);
               }},
          },
         .classMethods = {{"main", &VXBundleLocalizer::main}});

VXBundleLocalizer::VXBundleLocalizer(objc::Ref<ns::Bundle> bundle) { initWithBundle(std::move(bundle)); }

const objc::Ref<VXBundleLocalizer>& VXBundleLocalizer::main() {
  // Created on the first call, once even if several threads arrive together, and shared by later
  // callers.
  static const objc::Ref<VXBundleLocalizer> localizer = make(ns::Bundle::main());
  return localizer;
}

std::string VXBundleLocalizer::localize(const std::string& key) const {
  if (key.empty()) return key;
  // The key is passed a second time as the fallback, so a missing entry shows up as its key.
  return bundle_->localizedString(key, key, "Localizable");
}

std::string VXBundleLocalizer::localize(const std::string& key, const std::vector<std::string>& arguments) const {
  // The translation serves as the format, so it can reorder the arguments with "%2$@".
  return fillObjectPlaceholders(localize(key), arguments);
}

void VXBundleLocalizer::initWithBundle(objc::Ref<ns::Bundle> bundle) {
  if (!bundle) ns::fatal("VXBundleLocalizer: initWithBundle: needs a bundle");
  bundle_ = std::move(bundle);
}
