// The selectors of a window's title-bar look and of its say over quitting while modal.

#include "Platform/AppKit/Window.h"
#include "Platform/ObjC/Registration.h"

namespace ns {
namespace {

// Being a namespace-scope object, this is constructed during static initialisation, with no call
// to it in this unit. The visibility pair goes through lambdas because selectors carry it as a
// 64-bit integer, not as the enum.
const objc::CategoryRegistration titlebarSelectors{{
    .className = "NSWindow",
    .instanceMethods =
        {
            {"titleVisibility", [](const Window& self) { return static_cast<std::int64_t>(self.titleVisibility()); }},
            {"setTitleVisibility:",
             [](Window& self, std::int64_t visibility) {
               // The range is checked before the cast: 2 or -1 leaves the window's current
               // visibility as it was.
               if (visibility == 0 || visibility == 1) self.setTitleVisibility(static_cast<Window::TitleVisibility>(visibility));
             }},
            {"titlebarAppearsTransparent", &Window::titlebarAppearsTransparent},
            {"setTitlebarAppearsTransparent:", &Window::setTitlebarAppearsTransparent},
            {"preventsApplicationTerminationWhenModal", &Window::preventsApplicationTerminationWhenModal},
            {"setPreventsApplicationTerminationWhenModal:", &Window::setPreventsApplicationTerminationWhenModal},
        },
}};

}  // namespace
}  // namespace ns
