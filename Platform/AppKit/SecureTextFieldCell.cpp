/*
 * Keeps a secret string out of sight: the displayed text is worked out from the stored value at
 * each call, and the field editor is told to conceal what it holds. One flag chooses between
 * bullets and nothing, and it travels through keyed archives with the rest of the cell.
 */
#include "Platform/AppKit/SecureTextFieldCell.h"

#include "Platform/AppKit/Text.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/KeyedUnarchiver.h"
#include "Platform/Foundation/UnicodeText.h"

namespace ns {

OBJC_CLASS(SecureTextFieldCell, "NSSecureTextFieldCell",
           .alloc = objc::allocate<SecureTextFieldCell>,
           .superclass = "NSTextFieldCell",
           .instanceMethods = {
               {"echosBullets", &SecureTextFieldCell::echosBullets},
               {"setEchosBullets:", &SecureTextFieldCell::setEchosBullets},
           });

namespace {

constexpr const char* echosBulletsKey = "NSEchosBullets";

}  // namespace

std::string SecureTextFieldCell::displayedString() const {
  NS_MAIN_THREAD_ONLY();
  if (!echosBullets_) return {};
  std::string bullets;
  // Counts grapheme clusters, not bytes, so an "e" with a combining accent gives one bullet; an
  // empty string gives none.
  for (std::size_t i = 0, n = text::graphemeClusters(stringValue()).size(); i < n; ++i) bullets += "\u2022";
  return bullets;
}

void SecureTextFieldCell::setUpFieldEditorAttributes(Text& editor) const {
  NS_MAIN_THREAD_ONLY();
  editor.setConcealed(true);
}

void SecureTextFieldCell::encodeWithCoder(KeyedArchiver& coder) const {
  NS_MAIN_THREAD_ONLY();
  TextFieldCell::encodeWithCoder(coder);
  coder.encodeBool(echosBullets_, echosBulletsKey);
}

void SecureTextFieldCell::initWithCoder(KeyedUnarchiver& coder) {
  NS_MAIN_THREAD_ONLY();
  TextFieldCell::initWithCoder(coder);
  // An archive without the key leaves the flag as it stood, true for a new cell.
  if (coder.containsValueForKey(echosBulletsKey)) echosBullets_ = coder.decodeBool(echosBulletsKey);
}

}  // namespace ns
