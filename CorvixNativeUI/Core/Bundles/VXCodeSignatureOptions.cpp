/*
 * Turns four booleans into the bit mask of a static-code check and registers the class with the
 * runtime. The mask is worked out from the current fields on each call and nothing is cached, so
 * values written by the runtime initializer count at once.
 */
#include "CorvixNativeUI/Core/Bundles/VXCodeSignatureOptions.h"

#include "Platform/ObjC/Registration.h"

namespace {

constexpr std::uint32_t checkAllArchitecturesFlag = 1;
constexpr std::uint32_t doNotValidateResourcesFlag = 4;
constexpr std::uint32_t checkNestedCodeFlag = 8;
constexpr std::uint32_t noNetworkAccessFlag = 1u << 29;

}  // namespace

VX_CLASS(VXCodeSignatureOptions,
         .instanceMethods = {
              {"validateResources", &VXCodeSignatureOptions::validateResources},
              {"checkNestedCode", &VXCodeSignatureOptions::checkNestedCode},
              {"checkAllArchitectures", &VXCodeSignatureOptions::checkAllArchitectures},
              {"allowNetworkAccess", &VXCodeSignatureOptions::allowNetworkAccess},
              {"init", [](const VXCodeSignatureOptions&) {}},
              {"initWithValidateResources:checkNestedCode:checkAllArchitectures:allowNetworkAccess:",
               &VXCodeSignatureOptions::initWithValidateResources},
          },
         .classMethods = {{"defaultOptions", &VXCodeSignatureOptions::defaultOptions}});

const objc::Ref<VXCodeSignatureOptions>& VXCodeSignatureOptions::defaultOptions() {
  static const objc::Ref<VXCodeSignatureOptions> options = make();
  return options;
}

std::uint32_t VXCodeSignatureOptions::validityFlags() const {
  std::uint32_t flags = 0;
  // Two flags are negative and are set when their option is off. With all four options false the
  // mask is therefore 4 | 0x20000000, while true, false, false, true gives 0.
  if (!validateResources_) flags |= doNotValidateResourcesFlag;
  if (checkNestedCode_) flags |= checkNestedCodeFlag;
  if (checkAllArchitectures_) flags |= checkAllArchitecturesFlag;
  if (!allowNetworkAccess_) flags |= noNetworkAccessFlag;
  return flags;
}

// Overwrites the member defaults of an object that already exists; the plain init above has an
// empty body and leaves them as they are.
void VXCodeSignatureOptions::initWithValidateResources(bool validateResources, bool checkNestedCode,
                                                       bool checkAllArchitectures, bool allowNetworkAccess) {
  validateResources_ = validateResources;
  checkNestedCode_ = checkNestedCode;
  checkAllArchitectures_ = checkAllArchitectures;
  allowNetworkAccess_ = allowNetworkAccess;
}
