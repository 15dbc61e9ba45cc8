/*
 * Reads a bundle's descriptive texts and turns each absent value into an empty text. The object
 * holds only a reference to its bundle, and its getters ask that bundle again instead of caching.
 */
#include "CorvixNativeUI/Core/Bundles/VXBundleInfo.h"

#include <fmt/format.h>

#include "CorvixNativeUI/Core/Extensions/BundleAdditions.h"
#include "Platform/Base/Fatal.h"
#include "Platform/ObjC/Registration.h"

VX_CLASS(VXBundleInfo,
         .protocols = {"VXBundleInfoProtocol"},
         .instanceMethods = {
              objc::unavailableInit(),
              {"initWithBundle:", &VXBundleInfo::initWithBundle},
              {"bundle", &VXBundleInfo::bundle},
              {"name", &VXBundleInfo::name},
              {"identifier", &VXBundleInfo::identifier},
              {"versionString", &VXBundleInfo::versionString},
              {"shortVersionString", &VXBundleInfo::shortVersionString},
              {"copyright", &VXBundleInfo::copyright},
          },
         .classMethods = {{"main", &VXBundleInfo::main}});

// Shares the runtime initializer, so the null check there covers both ways of construction.
VXBundleInfo::VXBundleInfo(objc::Ref<ns::Bundle> bundle) { initWithBundle(std::move(bundle)); }

const objc::Ref<VXBundleInfo>& VXBundleInfo::main() {
  // Made on the first call and kept for the life of the program, so the returned reference stays
  // valid.
  static const objc::Ref<VXBundleInfo> info = make(ns::Bundle::main());
  return info;
}

std::string VXBundleInfo::name() const { return vx_bundleName(*bundle_).value_or(""); }
std::string VXBundleInfo::identifier() const { return bundle_->bundleIdentifier().value_or(""); }
std::string VXBundleInfo::versionString() const { return vx_bundleVersion(*bundle_).value_or(""); }
std::string VXBundleInfo::shortVersionString() const { return vx_bundleShortVersion(*bundle_).value_or(""); }
std::string VXBundleInfo::copyright() const { return vx_humanReadableCopyright(*bundle_).value_or(""); }

void VXBundleInfo::initWithBundle(objc::Ref<ns::Bundle> bundle) {
  // The getters dereference bundle_ without a check, so a null bundle must end the program here.
  if (!bundle) ns::fatal(fmt::format("{}: initWithBundle: needs a bundle", objcClass().name()));
  bundle_ = std::move(bundle);
}
