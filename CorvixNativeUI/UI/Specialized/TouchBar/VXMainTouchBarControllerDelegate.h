/*
 * Declares the interface through which the Touch Bar controller reports touches, generated from
 * one macro list. Each entry pairs a C++ method with its Objective-C selector and argument types.
 * The list is expanded for the class members, for the adapter that lets a foreign object act as
 * delegate, and for the protocol definition in the source file, so an edit to an entry reaches all
 * three.
 */
#pragma once

#include "Platform/ObjC/Protocol.h"

// A declaration is enough, as the methods only take references to the controller. The controller's
// header includes this one, so including it back would form a cycle.
class VXMainTouchBarController;

// Every touch on the main Touch Bar, passed on; the sort touches say whether the custom sort was
// asked for and whether the order applies to sub-folders.
#define VX_MAIN_TOUCH_BAR_CONTROLLER_DELEGATE_PROTOCOL(X, C)                                                  \
  X(C, void, mainTouchBarControllerDidTriggerFilterFavorites, "mainTouchBarControllerDidTriggerFilterFavorites:", , \
    const objc::Ref<VXMainTouchBarController>&)                                                                  \
  X(C, void, mainTouchBarControllerDidTriggerSearch, "mainTouchBarControllerDidTriggerSearch:", ,                \
    const objc::Ref<VXMainTouchBarController>&)                                                                  \
  X(C, void, mainTouchBarControllerDidTriggerEditObject, "mainTouchBarControllerDidTriggerEditObject:", ,        \
    const objc::Ref<VXMainTouchBarController>&)                                                                  \
  X(C, void, mainTouchBarControllerDidTriggerDeleteObject, "mainTouchBarControllerDidTriggerDeleteObject:", ,    \
    const objc::Ref<VXMainTouchBarController>&)                                                                  \
  X(C, void, mainTouchBarControllerDidTriggerCopyUsername, "mainTouchBarControllerDidTriggerCopyUsername:", ,    \
    const objc::Ref<VXMainTouchBarController>&)                                                                  \
  X(C, void, mainTouchBarControllerDidTriggerCopyPassword, "mainTouchBarControllerDidTriggerCopyPassword:", ,    \
    const objc::Ref<VXMainTouchBarController>&)                                                                  \
  X(C, void, mainTouchBarControllerDidTriggerSaveScreenshot, "mainTouchBarControllerDidTriggerSaveScreenshot:", , \
    const objc::Ref<VXMainTouchBarController>&)                                                                  \
  X(C, void, mainTouchBarControllerDidTriggerSaveScreenshotAs, "mainTouchBarControllerDidTriggerSaveScreenshotAs:", , \
    const objc::Ref<VXMainTouchBarController>&)                                                                  \
  X(C, void, mainTouchBarControllerDidTriggerCopyScreenshotToClipboard,                                         \
    "mainTouchBarControllerDidTriggerCopyScreenshotToClipboard:", , const objc::Ref<VXMainTouchBarController>&)    \
  X(C, void, mainTouchBarControllerDidTriggerRevealScreenshotDirectoryInFinder,                                 \
    "mainTouchBarControllerDidTriggerRevealScreenshotDirectoryInFinder:", ,                                        \
    const objc::Ref<VXMainTouchBarController>&)                                                                  \
  X(C, void, mainTouchBarControllerSort, "mainTouchBarControllerSort:usingCustomSort:applyToSubfolders:", ,      \
    const objc::Ref<VXMainTouchBarController>&, bool, bool)

class VXMainTouchBarControllerDelegate {
 public:
  // Virtual, because an implementation may be destroyed through a pointer to this class.
  virtual ~VXMainTouchBarControllerDelegate() = default;
  // Adds the listed methods to the class. Implementations override them by their C++ names, not by
  // their selectors.
  OBJC_PROTOCOL_MEMBERS(VX_MAIN_TOUCH_BAR_CONTROLLER_DELEGATE_PROTOCOL)
};

// Makes an object known only to the runtime usable as a delegate: a C++ call to
// mainTouchBarControllerSort reaches it as the selector
// "mainTouchBarControllerSort:usingCustomSort:applyToSubfolders:" with its arguments boxed as
// values.
OBJC_FOREIGN_ADAPTER(VXMainTouchBarControllerDelegate, VX_MAIN_TOUCH_BAR_CONTROLLER_DELEGATE_PROTOCOL)
