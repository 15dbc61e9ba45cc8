#include "Platform/WebKit/WKNavigation.h"

#include "Platform/ObjC/Registration.h"

namespace ns {
namespace {

const objc::ClassRegistration registration{{.name = "WKNavigation", .instanceMethods = {objc::unavailableInit()}}};

}  // namespace

const objc::Class& WKNavigation::objcClass() const { return registration.cls(); }

}  // namespace ns
