#pragma once

#include <vector>

#include "OnePasswordKit/Wrappers/OPKItem.h"
#include "OnePasswordKit/Wrappers/OPKLoginField.h"

// A 1Password login item: the item object itself, with its login fields.
class OPKLogin final : public OPKItem {
 public:
  static objc::Ref<OPKLogin> make(objc::Value login);
  OBJC_OBJECT

  void initWithLogin(objc::Value login) { initWithItem(std::move(login)); }
  const objc::Value& login() const { return wrapped(); }

  bool hasLoginFields() const { return booleanOf(forward("hasLoginFields")); }
  std::vector<objc::Ref<OPKLoginField>> loginFields() const;
  // Always a wrapper, around nothing when the login has no such field.
  objc::Ref<OPKLoginField> usernameField() const;
  objc::Ref<OPKLoginField> passwordField() const;
};
