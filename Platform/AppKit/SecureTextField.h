#pragma once

#include "Platform/AppKit/SecureTextFieldCell.h"
#include "Platform/AppKit/TextField.h"

namespace ns {

// A text field that hides what it holds (NSSecureTextField): its secure cell shows one bullet per
// character, and its field editor will not copy or cut the text.
class SecureTextField : public TextField {
 public:
  explicit SecureTextField(Rect frame = {}) : TextField(frame, SecureTextFieldCell::make()) {}
  static objc::Ref<SecureTextField> make(Rect frame = {}) { return std::make_shared<SecureTextField>(frame); }
  OBJC_OBJECT
};

}  // namespace ns
