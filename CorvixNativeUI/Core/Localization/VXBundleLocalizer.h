#pragma once

#include "CorvixNativeUI/Core/Localization/VXLocalizer.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/ObjC/Object.h"

// Localizes through a bundle's "Localizable" string table; a key without an entry comes back as it
// is. No mutable state.
class VXBundleLocalizer : public objc::Object, public VXLocalizer {
 public:
  VXBundleLocalizer() = default;
  explicit VXBundleLocalizer(objc::Ref<ns::Bundle> bundle);
  static objc::Ref<VXBundleLocalizer> make(objc::Ref<ns::Bundle> bundle) {
    return std::make_shared<VXBundleLocalizer>(std::move(bundle));
  }
  // The main bundle's localizer, made once.
  static const objc::Ref<VXBundleLocalizer>& main();

  OBJC_OBJECT

  const objc::Ref<ns::Bundle>& bundle() const { return bundle_; }
  using VXLocalizer::localize;
  std::string localize(const std::string& key) const override;
  // Fills the text that localize(key) gives, so a subclass's look-up is used.
  std::string localize(const std::string& key, const std::vector<std::string>& arguments) const override;

  // The runtime's initWithBundle: on an allocated instance.
  void initWithBundle(objc::Ref<ns::Bundle> bundle);

 private:
  objc::Ref<ns::Bundle> bundle_;
};
