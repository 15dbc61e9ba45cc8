/*
 * Registers the picker's configuration with the class interface and fills it in. Callers of the
 * interface reach initWithMode through its selector, while C++ callers use make, which goes
 * through the same initialiser, so both get the same nil handling. The plain init is refused, and
 * the other registered methods are getters.
 */
#include "CorvixNativeUI/UI/Specialized/CredentialPicker/VXCredentialPickerWindowControllerConfiguration.h"

#include "Platform/ObjC/Registration.h"

using C = VXCredentialPickerWindowControllerConfiguration;

VX_CLASS(VXCredentialPickerWindowControllerConfiguration,
         .instanceMethods = {
             objc::unavailableInit(),
             {"initWithMode:title:subtitle:searchString:showRequestPermissions:username:password:", &C::initWithMode},
             {"mode", &C::mode},
             {"title", &C::title},
             {"subtitle", &C::subtitle},
             {"searchString", &C::searchString},
             {"showRequestPermissions", &C::showRequestPermissions},
             {"username", &C::username},
             // The caller's own pre-filled password, readable by the caller as given.
             {"password", &C::password},
         });

objc::Ref<C> C::make(std::int64_t mode, std::string title, std::string subtitle, std::string searchString,
                     bool showRequestPermissions, std::string username, std::string password) {
  auto configuration = std::make_shared<C>();
  // The plain strings become filled optionals here, so an empty text from C++ and a nil text from
  // the interface are both stored as "".
  configuration->initWithMode(mode, title, subtitle, searchString, showRequestPermissions, username, password);
  return configuration;
}

void C::initWithMode(std::int64_t mode, const std::optional<std::string>& title, const std::optional<std::string>& subtitle,
                     const std::optional<std::string>& searchString, bool showRequestPermissions,
                     const std::optional<std::string>& username, const std::optional<std::string>& password) {
  // Taken without a range check: 7 is stored as 7, and effectiveMode does the mapping.
  mode_ = mode;
  title_ = title.value_or("");
  subtitle_ = subtitle.value_or("");
  searchString_ = searchString.value_or("");
  showRequestPermissions_ = showRequestPermissions;
  username_ = username.value_or("");
  password_ = password.value_or("");
}
