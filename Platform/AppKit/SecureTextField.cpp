#include "Platform/AppKit/SecureTextField.h"

#include "Platform/Foundation/UnicodeText.h"

namespace ns {

OBJC_CLASS(SecureTextField, "NSSecureTextField", .alloc = objc::allocate<SecureTextField>, .superclass = "NSTextField");

std::string SecureTextField::displayedString() const {
  NS_MAIN_THREAD_ONLY();
  const auto cell = std::dynamic_pointer_cast<SecureTextFieldCell>(this->cell());
  if (cell && !cell->echosBullets()) return {};
  std::string bullets;
  for (std::size_t i = 0, n = text::graphemeClusters(stringValue()).size(); i < n; ++i) bullets += "\u2022";
  return bullets;
}

}  // namespace ns
