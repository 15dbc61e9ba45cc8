/*
 * Keeps a dictionary and looks values up in it by key on behalf of the runtime methods.
 */
#include "OnePasswordKit/Wrappers/OPKField.h"

#include "Platform/ObjC/Registration.h"

VX_CLASS(OPKField,
         .instanceMethods = {
             {"initWithDictionary:", &OPKField::initWithDictionary},
             {"fieldType", &OPKField::fieldType},
             {"nameOrUUID", &OPKField::nameOrUUID},
             {"title", &OPKField::title},
             {"value", &OPKField::value},
         });

objc::Ref<OPKField> OPKField::make(objc::Dictionary dictionary) {
  auto field = std::make_shared<OPKField>();
  field->dictionary_ = std::move(dictionary);
  return field;
}

void OPKField::initWithDictionary(const objc::Value& dictionary) {
  // A value that is not a dictionary is ignored, and the stored entries stay as they were.
  if (const auto* entries = dictionary.dictionary()) dictionary_ = *entries;
}

objc::Value OPKField::valueFor(const char* key) const {
  const auto it = dictionary_.find(key);
  // A missing key gives nil and adds no entry.
  return it == dictionary_.end() ? objc::Value() : it->second;
}
