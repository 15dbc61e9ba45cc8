#pragma once

#include <string>

#include "CorvixNativeUI/Data/UIDataBinding/VXUIDataBindingBase.h"
#include "Platform/AppKit/ColorWell.h"

// A colour well holding the hexadecimal colour text under the first key. A save writes "#RRGGBB" for
// an opaque colour and "#RRGGBBAA" for a translucent one, so alpha survives a round trip. Read-only
// disables it; it is enabled only while the binding is enabled and not read-only.
class VXUIDataBindingColorWell : public VXUIDataBindingBase {
 public:
  VXUIDataBindingColorWell() = default;
  static objc::Ref<VXUIDataBindingColorWell> make(const objc::Ref<ns::ColorWell>& colorWell,
                                                  std::vector<std::string> dataKeys);
  OBJC_OBJECT

  // The runtime's initWithColorWell:dataKeys: on an allocated instance. Writes nothing into the well.
  void initWithColorWell(const objc::Ref<ns::ColorWell>& colorWell, std::vector<std::string> dataKeys);

  objc::Ref<ns::ColorWell> colorWell() const;

  // The text a colour is saved as.
  static ns::Result<std::string> hexString(const ns::Color& color);
};
