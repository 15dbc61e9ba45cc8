// Windows that hide while the application is inactive.

#include "Platform/AppKit/Window.h"
#include "Platform/ObjC/Registration.h"

namespace ns {
namespace {

const objc::CategoryRegistration deactivationSelectors{{
    .className = "NSWindow",
    .instanceMethods =
        {
            {"hidesOnDeactivate", &Window::hidesOnDeactivate},
            {"setHidesOnDeactivate:", &Window::setHidesOnDeactivate},
        },
}};

}  // namespace

void Window::applicationDidResignActive() {
  NS_MAIN_THREAD_ONLY();
  if (!hidesOnDeactivate_ || !visible_) return;
  orderOut();
  hiddenByDeactivation_ = true;
}

void Window::applicationDidBecomeActive() {
  NS_MAIN_THREAD_ONLY();
  // A window ordered out or closed by other means meanwhile has lost the mark and stays out.
  if (hiddenByDeactivation_ && hidesOnDeactivate_) orderFront();
}

}  // namespace ns
