#include "CorvixNativeUI/Desktop/Extensions/AppKit/MenuAdditions.h"

#include "Platform/AppKit/Application.h"
#include "Platform/ObjC/Registration.h"

namespace {

const objc::CategoryRegistration category{{
    .className = "NSMenu",
    .classMethods = {{"vx_activeMenu", [] { return vx_activeMenu(); }}},
}};

}  // namespace

objc::Ref<ns::Menu> vx_activeMenu() { return ns::Application::shared()->trackedMenu(); }
