/*
 * Holds the four switches of a signature check, which a caller picks through a make() overload,
 * the shared default object or the runtime initializer. Whoever runs the check reads them back one
 * by one or as a single mask from validityFlags().
 */
#pragma once

#include <cstdint>

#include "Platform/ObjC/Object.h"

// Which checks a code-signature validity test applies. Immutable.
class VXCodeSignatureOptions final : public objc::Object {
 public:
  VXCodeSignatureOptions() = default;
  // Four adjacent bools: swapped arguments still compile, so keep the order resources, nested
  // code, architectures, network here, in make() and in the runtime initializer.
  VXCodeSignatureOptions(bool validateResources, bool checkNestedCode, bool checkAllArchitectures, bool allowNetworkAccess)
      : validateResources_(validateResources),
        checkNestedCode_(checkNestedCode),
        checkAllArchitectures_(checkAllArchitectures),
        allowNetworkAccess_(allowNetworkAccess) {}
  static objc::Ref<VXCodeSignatureOptions> make() { return std::make_shared<VXCodeSignatureOptions>(); }
  static objc::Ref<VXCodeSignatureOptions> make(bool validateResources, bool checkNestedCode, bool checkAllArchitectures,
                                                bool allowNetworkAccess) {
    return std::make_shared<VXCodeSignatureOptions>(validateResources, checkNestedCode, checkAllArchitectures,
                                                    allowNetworkAccess);
  }
  // Made once with the defaults.
  static const objc::Ref<VXCodeSignatureOptions>& defaultOptions();

  OBJC_OBJECT

  bool validateResources() const { return validateResources_; }
  bool checkNestedCode() const { return checkNestedCode_; }
  bool checkAllArchitectures() const { return checkAllArchitectures_; }
  bool allowNetworkAccess() const { return allowNetworkAccess_; }

  // The static-code validity flags these options stand for.
  std::uint32_t validityFlags() const;

  // The runtime's initWithValidateResources:checkNestedCode:checkAllArchitectures:allowNetworkAccess:.
  void initWithValidateResources(bool validateResources, bool checkNestedCode, bool checkAllArchitectures,
                                 bool allowNetworkAccess);

 private:
  // Untouched, these defaults give the mask 0x2000000D: 4 and 0x20000000 for the two that are off,
  // 8 and 1 for the two that are on.
  bool validateResources_ = false;
  bool checkNestedCode_ = true;
  bool checkAllArchitectures_ = true;
  bool allowNetworkAccess_ = false;
};
