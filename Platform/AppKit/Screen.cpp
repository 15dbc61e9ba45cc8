/*
 * Keeps one list of screens for the process and answers the NSScreen class calls from it. The list
 * starts with a default screen and is guarded by a mutex; setScreens replaces it whole and then
 * posts the change notification.
 */
#include "Platform/AppKit/Screen.h"

#include <mutex>

#include "Platform/AppKit/Application.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/ObjC/Registration.h"

namespace ns {

OBJC_CLASS(Screen, "NSScreen",
           .instanceMethods =
               {
                   objc::unavailableInit(),
                   {"frame", &Screen::frame},
                   {"visibleFrame", &Screen::visibleFrame},
                   {"backingScaleFactor", &Screen::backingScaleFactor},
                   {"localizedName", &Screen::localizedName},
                   {"deviceDescription", &Screen::deviceDescription},
               },
           .classMethods = {{"screens", &Screen::screens}, {"mainScreen", &Screen::mainScreen}});

namespace {

std::mutex screensMutex;

// Built on first use. It hands out a reference without locking, so callers must hold screensMutex.
std::vector<objc::Ref<Screen>>& listed() {
  static std::vector<objc::Ref<Screen>> screens{Screen::make()};
  return screens;
}

}  // namespace

std::vector<objc::Ref<Screen>> Screen::screens() {
  // The caller gets a copy made under the lock, so a later setScreens does not disturb its
  // iteration.
  std::lock_guard lock(screensMutex);
  return listed();
}

objc::Ref<Screen> Screen::mainScreen() {
  std::lock_guard lock(screensMutex);
  return listed().empty() ? nullptr : listed().front();
}

void Screen::setScreens(std::vector<objc::Ref<Screen>> screens) {
  {
    // The lock ends with this block, before the post: an observer calling screens() on this thread
    // would otherwise block on a mutex already held.
    std::lock_guard lock(screensMutex);
    listed() = std::move(screens);
  }
  NotificationCenter::defaultCenter()->post(applicationDidChangeScreenParametersNotification,
                                            objc::Value(objc::Id(Application::shared())));
}

objc::Ref<Screen> Screen::make() { return make(Description()); }

void Screen::resetScreens() { setScreens({make()}); }

objc::Dictionary Screen::deviceDescription() const {
  if (!description_.screenNumber) return {};
  return {{"NSScreenNumber", static_cast<std::uint64_t>(*description_.screenNumber)}};
}

}  // namespace ns
