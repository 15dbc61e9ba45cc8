#include "Platform/AppKit/ModalSession.h"

#include "Platform/ObjC/Registration.h"

namespace ns {
namespace {

const objc::ClassRegistration registration{{.name = "NSModalSession"}};

}  // namespace

const objc::Class& ModalSession::objcClass() const { return registration.cls(); }

}  // namespace ns
