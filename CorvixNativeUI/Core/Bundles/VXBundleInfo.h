#pragma once

#include <string>

#include "CorvixNativeUI/Core/Bundles/VXBundleInfoProtocol.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/ObjC/Object.h"

// The facts a bundle gives about itself, read anew from the bundle on every call; a missing value
// or one that is not a text reads as the empty text.
class VXBundleInfo : public objc::Object, public VXBundleInfoProtocol {
 public:
  VXBundleInfo() = default;
  explicit VXBundleInfo(objc::Ref<ns::Bundle> bundle);
  static objc::Ref<VXBundleInfo> make(objc::Ref<ns::Bundle> bundle) { return std::make_shared<VXBundleInfo>(std::move(bundle)); }
  // Over the application's main bundle; made once.
  static const objc::Ref<VXBundleInfo>& main();

  OBJC_OBJECT

  const objc::Ref<ns::Bundle>& bundle() const { return bundle_; }
  std::string name() const override;
  std::string identifier() const override;
  std::string versionString() const override;
  std::string shortVersionString() const override;
  std::string copyright() const override;

  // The runtime's initWithBundle: on an allocated instance.
  void initWithBundle(objc::Ref<ns::Bundle> bundle);

 private:
  objc::Ref<ns::Bundle> bundle_;
};
