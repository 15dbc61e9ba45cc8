#pragma once

#include "Platform/AppKit/SecureTextFieldCell.h"
#include "Platform/AppKit/TextField.h"

namespace ns {

// A text field that hides what it holds (NSSecureTextField): one bullet per character.
class SecureTextField : public TextField {
 public:
  explicit SecureTextField(Rect frame = {}) : TextField(frame, SecureTextFieldCell::make()) {}
  static objc::Ref<SecureTextField> make(Rect frame = {}) { return std::make_shared<SecureTextField>(frame); }
  OBJC_OBJECT

  std::string displayedString() const override;
};

}  // namespace ns
