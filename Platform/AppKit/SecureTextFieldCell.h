#pragma once

#include "Platform/AppKit/TextFieldCell.h"

namespace ns {

// A secure text field's state: whether it shows bullets for its characters.
class SecureTextFieldCell : public TextFieldCell {
 public:
  static objc::Ref<SecureTextFieldCell> make() { return std::make_shared<SecureTextFieldCell>(); }
  OBJC_OBJECT

  bool echosBullets() const { NS_MAIN_THREAD_ONLY(); return echosBullets_; }
  void setEchosBullets(bool echos) { NS_MAIN_THREAD_ONLY(); echosBullets_ = echos; }

  // One bullet per character, or nothing when the cell echoes no bullets.
  std::string displayedString() const override;
  // The field editor conceals the text: it refuses to copy or cut it.
  void setUpFieldEditorAttributes(Text& editor) const override;
  void encodeWithCoder(KeyedArchiver& coder) const override;
  void initWithCoder(KeyedUnarchiver& coder) override;

 private:
  bool echosBullets_ = true;
};

}  // namespace ns
