/*
 * Exposes a stored C++ exception as a runtime object, with selectors that read its parts and one
 * that throws it.
 */
#include "Platform/ObjC/Exception.h"

#include "Platform/ObjC/Registration.h"

namespace ns {
OBJC_CLASS(ExceptionObject, "NSException",
         .instanceMethods = {
              {"name", [](const objc::Ref<ExceptionObject>& self) { return self->exception().name(); }},
              {"reason", [](const objc::Ref<ExceptionObject>& self) { return self->exception().reason(); }},
              {"userInfo", [](const objc::Ref<ExceptionObject>& self) { return self->exception().userInfo(); }},
              {"raise", &ExceptionObject::raise},
          },
         .classMethods = {
              {"exceptionWithName:reason:userInfo:",
               [](std::string name, std::optional<std::string> reason, std::optional<objc::Dictionary> userInfo) {
                 // A missing reason becomes an empty string, while missing user information stays
                 // nullopt, so the two absences read back differently through the selectors.
                 return std::make_shared<ExceptionObject>(
                     Exception(std::move(name), reason.value_or(""), std::move(userInfo)));
               }},
          });

}  // namespace ns
