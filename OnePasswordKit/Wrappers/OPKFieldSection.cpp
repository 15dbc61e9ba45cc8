#include "OnePasswordKit/Wrappers/OPKFieldSection.h"

#include "Platform/ObjC/Registration.h"

VX_CLASS(OPKFieldSection,
         .instanceMethods = {
             {"initWithFieldSection:", &OPKFieldSection::initWithFieldSection},
             {"fieldSection", &OPKFieldSection::fieldSection},
             {"nameOrUUID", &OPKFieldSection::nameOrUUID},
             {"title", &OPKFieldSection::title},
             {"isEmpty", &OPKFieldSection::isEmpty},
             {"fields", &OPKFieldSection::fields},
         });

objc::Ref<OPKFieldSection> OPKFieldSection::make(objc::Value fieldSection) {
  auto wrapper = std::make_shared<OPKFieldSection>();
  wrapper->initWithFieldSection(std::move(fieldSection));
  return wrapper;
}

std::vector<objc::Ref<OPKField>> OPKFieldSection::fields() const {
  const objc::Value representation = forward("dictionaryRepresentation");
  const auto* dictionary = representation.dictionary();
  if (!dictionary) return {};
  const auto list = dictionary->find("fields");
  if (list == dictionary->end() || !list->second.array()) return {};
  std::vector<objc::Ref<OPKField>> fields;
  for (const auto& entry : *list->second.array())
    if (const auto* field = entry.dictionary()) fields.push_back(OPKField::make(*field));
  return fields;
}
