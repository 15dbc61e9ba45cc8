#pragma once

#include "OnePasswordKit/Wrappers/OPKWrapper.h"

// One field of a 1Password login ("OPLoginField").
class OPKLoginField final : public OPKWrapper {
 public:
  static objc::Ref<OPKLoginField> make(objc::Value field);
  OBJC_OBJECT

  void initWithField(objc::Value field) { setWrapped(std::move(field)); }
  const objc::Value& field() const { return wrapped(); }

  bool isTextArea() const { return booleanOf(forward("isTextArea")); }
  bool isRadio() const { return booleanOf(forward("isRadio")); }
  bool isCheckbox() const { return booleanOf(forward("isCheckbox")); }
  bool isButton() const { return booleanOf(forward("isButton")); }
  bool isConcealed() const { return booleanOf(forward("isConcealed")); }
  bool canConflict() const { return booleanOf(forward("canConflict")); }
  bool designatedAsPassword() const { return booleanOf(forward("designatedAsPassword")); }
  bool designatedAsUsername() const { return booleanOf(forward("designatedAsUsername")); }
  objc::Value htmlId() const { return forward("htmlId"); }
  objc::Value designation() const { return forward("designation"); }
  objc::Value type() const { return forward("type"); }
  objc::Value value() const { return forward("value"); }
  objc::Value name() const { return forward("name"); }
};
