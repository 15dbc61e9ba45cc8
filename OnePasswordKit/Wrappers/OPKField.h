#pragma once

#include "Platform/ObjC/Object.h"

// One field of a section, as the section's dictionary form holds it: "k" the field type, "n" the
// name or UUID, "t" the title, "v" the value.
class OPKField final : public objc::Object {
 public:
  static objc::Ref<OPKField> make(objc::Dictionary dictionary);
  OBJC_OBJECT

  void initWithDictionary(const objc::Value& dictionary);

  objc::Value fieldType() const { return valueFor("k"); }
  objc::Value nameOrUUID() const { return valueFor("n"); }
  objc::Value title() const { return valueFor("t"); }
  objc::Value value() const { return valueFor("v"); }

 private:
  objc::Value valueFor(const char* key) const;

  objc::Dictionary dictionary_;
};
