/*
 * Registers the signing switches with the runtime and turns those that are on into command-line
 * words. Untouched options give "--force", "--strict" and "--preserve-metadata=entitlements", in
 * that order.
 */
#include "CorvixNativeUI/Core/Bundles/VXCodeSigningOptions.h"

#include "Platform/ObjC/Registration.h"

using C = VXCodeSigningOptions;

VX_CLASS(VXCodeSigningOptions,
         .instanceMethods = {
             {"deep", &C::deep},
             {"setDeep:", &C::setDeep},
             {"force", &C::force},
             {"setForce:", &C::setForce},
             {"strict", &C::strict},
             {"setStrict:", &C::setStrict},
             {"preserveEntitlements", &C::preserveEntitlements},
             {"setPreserveEntitlements:", &C::setPreserveEntitlements},
         },
         .classMethods = {{"default", &C::defaultOptions}});

const objc::Ref<VXCodeSigningOptions>& VXCodeSigningOptions::defaultOptions() {
  static const objc::Ref<VXCodeSigningOptions> options = make();
  return options;
}

// Builds a new vector from the current values on each call. A switch that is off adds nothing, so
// the result is empty when all four are off.
std::vector<std::string> VXCodeSigningOptions::arguments() const {
  std::vector<std::string> arguments;
  if (deep_) arguments.emplace_back("--deep");
  if (force_) arguments.emplace_back("--force");
  if (strict_) arguments.emplace_back("--strict");
  if (preserveEntitlements_) arguments.emplace_back("--preserve-metadata=entitlements");
  return arguments;
}
