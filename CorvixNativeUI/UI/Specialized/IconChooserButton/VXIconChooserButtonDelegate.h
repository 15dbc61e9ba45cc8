#pragma once

#include <string>

#include "CorvixNativeUI/UI/Specialized/NamedImage/VXNamedImage.h"
#include "Platform/AppKit/Image.h"
#include "Platform/ObjC/Protocol.h"

class VXIconChooserButton;

// What an icon chooser button asks the one who owns the icons: whether an image may be a custom
// icon, the image of a library icon, the library's styles and icons, and the search matches. The
// library's answers are values so that anything but strings, named images and images counts as
// absent.
#define VX_ICON_CHOOSER_BUTTON_DELEGATE_PROTOCOL(X, C)                                                            \
  X(C, bool, iconChooserButtonIsImageCorvaneCustomImageConform, "iconChooserButton:isImageCorvaneCustomImageConform:", , \
    const objc::Ref<VXIconChooserButton>&, const objc::Ref<ns::Image>&)                                            \
  X(C, objc::Value, iconChooserButtonIconNamed, "iconChooserButton:iconNamed:", , const objc::Ref<VXIconChooserButton>&, \
    const std::string&)                                                                                             \
  X(C, objc::Value, iconChooserButtonStyleNames, "iconChooserButtonStyleNames:", , const objc::Ref<VXIconChooserButton>&) \
  X(C, objc::Value, iconChooserButtonNamedImages, "iconChooserButtonNamedImages:", , const objc::Ref<VXIconChooserButton>&) \
  X(C, bool, iconChooserButtonNamedImageMatchesSearchString, "iconChooserButton:namedImage:matchesSearchString:", ,  \
    const objc::Ref<VXIconChooserButton>&, const objc::Ref<VXNamedImage>&, const std::string&)

class VXIconChooserButtonDelegate {
 public:
  virtual ~VXIconChooserButtonDelegate() = default;
  OBJC_PROTOCOL_MEMBERS(VX_ICON_CHOOSER_BUTTON_DELEGATE_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(VXIconChooserButtonDelegate, VX_ICON_CHOOSER_BUTTON_DELEGATE_PROTOCOL)
