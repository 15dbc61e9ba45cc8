#include "testsupport/SimpleDataContext.h"

namespace {

const objc::ClassRegistration registration{{
    .name = "SimpleDataContext",
    .alloc = objc::allocate<SimpleDataContext>,
    .protocols = {"VXDataContext"},
    .instanceMethods = VXDataContext::methods(),
}};

}  // namespace

const objc::Class& SimpleDataContext::objcClass() const { return registration.cls(); }
