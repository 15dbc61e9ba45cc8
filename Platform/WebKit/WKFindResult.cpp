#include "Platform/WebKit/WKFindResult.h"

#include "Platform/ObjC/Registration.h"

namespace ns {
namespace {

const objc::ClassRegistration registration{{
    .name = "WKFindResult",
    .instanceMethods = {objc::unavailableInit(), {"matchFound", &WKFindResult::matchFound}},
}};

}  // namespace

const objc::Class& WKFindResult::objcClass() const { return registration.cls(); }

}  // namespace ns
