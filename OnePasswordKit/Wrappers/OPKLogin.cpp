#include "OnePasswordKit/Wrappers/OPKLogin.h"

#include "Platform/ObjC/Registration.h"

VX_CLASS(OPKLogin,
         .superclass = "OPKItem",
         .instanceMethods = {
             {"initWithLogin:", &OPKLogin::initWithLogin},
             {"login", &OPKLogin::login},
             {"hasLoginFields", &OPKLogin::hasLoginFields},
             {"loginFields", &OPKLogin::loginFields},
             {"usernameField", &OPKLogin::usernameField},
             {"passwordField", &OPKLogin::passwordField},
         });

objc::Ref<OPKLogin> OPKLogin::make(objc::Value login) {
  auto wrapper = std::make_shared<OPKLogin>();
  wrapper->initWithLogin(std::move(login));
  return wrapper;
}

std::vector<objc::Ref<OPKLoginField>> OPKLogin::loginFields() const {
  return wrapEach<OPKLoginField>(forward("loginFields"));
}

objc::Ref<OPKLoginField> OPKLogin::usernameField() const {
  return OPKLoginField::make(forwardTo(forward("loginFields"), "usernameField"));
}

objc::Ref<OPKLoginField> OPKLogin::passwordField() const {
  return OPKLoginField::make(forwardTo(forward("loginFields"), "passwordField"));
}
