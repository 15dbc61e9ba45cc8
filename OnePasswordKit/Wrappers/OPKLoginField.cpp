#include "OnePasswordKit/Wrappers/OPKLoginField.h"

#include "Platform/ObjC/Registration.h"

VX_CLASS(OPKLoginField,
         .instanceMethods = {
             {"initWithField:", &OPKLoginField::initWithField},
             {"field", &OPKLoginField::field},
             {"isTextArea", &OPKLoginField::isTextArea},
             {"isRadio", &OPKLoginField::isRadio},
             {"isCheckbox", &OPKLoginField::isCheckbox},
             {"isButton", &OPKLoginField::isButton},
             {"isConcealed", &OPKLoginField::isConcealed},
             {"canConflict", &OPKLoginField::canConflict},
             {"designatedAsPassword", &OPKLoginField::designatedAsPassword},
             {"designatedAsUsername", &OPKLoginField::designatedAsUsername},
             {"htmlId", &OPKLoginField::htmlId},
             {"designation", &OPKLoginField::designation},
             {"type", &OPKLoginField::type},
             {"value", &OPKLoginField::value},
             {"name", &OPKLoginField::name},
         });

objc::Ref<OPKLoginField> OPKLoginField::make(objc::Value field) {
  auto wrapper = std::make_shared<OPKLoginField>();
  wrapper->initWithField(std::move(field));
  return wrapper;
}
