/*
 * Holds the loaded bar with its outlets and turns item touches into delegate calls. Loading the
 * interface file connects the bar and items through the setters, and awakeFromNib must come after
 * that, since it works on connected items. Touches then enter through the action methods and leave
 * through the delegate, while setShowOnlyFavorites carries state the other way, from the owner to
 * the filter item. The bar is held strongly, but the items and the delegate weakly, so something
 * else has to keep those alive.
 */
#pragma once

#include <optional>
#include <string>

#include "CorvixNativeUI/Core/Localization/VXLocalizer.h"
#include "CorvixNativeUI/UI/Specialized/TouchBar/VXMainTouchBarControllerDelegate.h"
#include "CorvixNativeUI/UI/Specialized/TouchBar/VXMainTouchBarControllerResources.h"
#include "Platform/AppKit/PopoverTouchBarItem.h"
#include "Platform/AppKit/TouchBar.h"
#include "Platform/ObjC/Object.h"

// The main window's Touch Bar: search, the favourites filter, edit and delete, copying the user
// name and the password, and popovers for sorting and screenshots. It loads the bar from its
// interface file, puts the images and translated titles on the items and passes every touch to
// the delegate, deciding nothing itself. Linux has no Touch Bar: the bar is a model nothing shows.
class VXMainTouchBarController final : public objc::Object {
 public:
  static constexpr const char* interfaceFileName = "VXMainTouchBar";

  // Leaves the localizer, the resources and the bar null, so an object made this way is not usable
  // until initWithLocalizer has run.
  VXMainTouchBarController() = default;
  // The nil localizer or resources raise NSInvalidArgumentException. A missing or failing
  // interface file is logged and leaves no bar.
  static objc::Ref<VXMainTouchBarController> make(const objc::Ref<VXLocalizer>& localizer,
                                                  const objc::Ref<VXMainTouchBarControllerResources>& resources,
                                                  std::string nibName = interfaceFileName);
  OBJC_OBJECT
  void initWithLocalizer(const objc::Ref<VXLocalizer>& localizer,
                         const objc::Ref<VXMainTouchBarControllerResources>& resources, std::string nibName);

  const objc::Ref<VXLocalizer>& localizer() const { return localizer_; }
  const objc::Ref<VXMainTouchBarControllerResources>& resources() const { return resources_; }
  // Locks the weak reference: the result is null when no delegate was set or when it has since
  // been destroyed, so test it before each call.
  objc::Ref<VXMainTouchBarControllerDelegate> delegate() const { return delegate_.lock(); }
  // Does not keep the delegate alive; the caller must. Passing null detaches it, after which
  // touches go nowhere.
  void setDelegate(const objc::Ref<VXMainTouchBarControllerDelegate>& delegate) { delegate_ = delegate; }
  bool showOnlyFavorites() const { return showOnlyFavorites_; }
  // Shows the state on the favourites filter; nothing is told to the delegate.
  void setShowOnlyFavorites(bool show);
  // Null when the interface file could not be loaded, so callers must check it.
  const objc::Ref<ns::TouchBar>& touchBar() const { return touchBarMain_; }
  const std::optional<objc::Array>& topLevelObjects() const { return topLevelObjects_; }

  // Sets the bar up once, after the interface file connected it.
  void awakeFromNib();

  // Targets of the items' touches. The tests call some of them with an empty sender on a
  // controller that has no bar and still expect the delegate to be told, so neither may be relied
  // on here.
  void touchBarItemMainSearch_action(const objc::Value& sender);
  void touchBarItemMainShowOnlyFavorites_action(const objc::Value& sender);
  void touchBarItemMainEditObject_action(const objc::Value& sender);
  void touchBarItemMainDeleteObject_action(const objc::Value& sender);
  void touchBarItemMainCopyUsername_action(const objc::Value& sender);
  void touchBarItemMainCopyPassword_action(const objc::Value& sender);
  void touchBarItemSortSort_action(const objc::Value& sender);
  void touchBarItemSortCustomSort_action(const objc::Value& sender);
  void touchBarItemScreenshotSaveScreenshot_action(const objc::Value& sender);
  void touchBarItemScreenshotSaveScreenshotAs_action(const objc::Value& sender);
  void touchBarItemScreenshotCopyScreenshotToClipboard_action(const objc::Value& sender);
  void touchBarItemScreenshotRevealScreenshotDirectoryInFinder_action(const objc::Value& sender);

  // The same field as touchBar(), under the outlet name that an interface file connects with
  // "setTouchBarMain:".
  const objc::Ref<ns::TouchBar>& touchBarMain() const { return touchBarMain_; }
  void setTouchBarMain(const objc::Ref<ns::TouchBar>& bar) { touchBarMain_ = bar; }
// Makes the accessor pair of one outlet. The getter gives null once the item is gone, and the
// setter takes no ownership.
#define VX_TOUCH_BAR_OUTLET(Type, name, setter)             \
  objc::Ref<Type> name() const { return name##_.lock(); }   \
  void setter(const objc::Ref<Type>& value) { name##_ = value; }
// The single list of weak outlets, expanded once for the accessors and once for the fields, so
// that a new outlet needs one new entry. For example, the touchBarSort entry yields
// touchBarSort(), setTouchBarSort() and touchBarSort_. The main bar is absent because it is held
// strongly.
#define VX_TOUCH_BAR_OUTLETS(X)                                                                              \
  X(ns::TouchBarItem, touchBarItemMainSearch, setTouchBarItemMainSearch)                                     \
  X(ns::TouchBarItem, touchBarItemMainShowOnlyFavorites, setTouchBarItemMainShowOnlyFavorites)               \
  X(ns::TouchBarItem, touchBarItemMainCopyUsername, setTouchBarItemMainCopyUsername)                         \
  X(ns::TouchBarItem, touchBarItemMainCopyPassword, setTouchBarItemMainCopyPassword)                         \
  X(ns::PopoverTouchBarItem, touchBarItemMainSort, setTouchBarItemMainSort)                                  \
  X(ns::TouchBarItem, touchBarItemMainEditObject, setTouchBarItemMainEditObject)                             \
  X(ns::TouchBarItem, touchBarItemMainDeleteObject, setTouchBarItemMainDeleteObject)                         \
  X(ns::PopoverTouchBarItem, touchBarItemMainScreenshot, setTouchBarItemMainScreenshot)                      \
  X(ns::TouchBar, touchBarSort, setTouchBarSort)                                                             \
  X(ns::TouchBarItem, touchBarItemSortSort, setTouchBarItemSortSort)                                         \
  X(ns::TouchBarItem, touchBarItemSortApplyToSubfolders, setTouchBarItemSortApplyToSubfolders)               \
  X(ns::TouchBarItem, touchBarItemSortCustomSort, setTouchBarItemSortCustomSort)                             \
  X(ns::TouchBar, touchBarScreenshot, setTouchBarScreenshot)                                                 \
  X(ns::TouchBarItem, touchBarItemScreenshotSaveScreenshot, setTouchBarItemScreenshotSaveScreenshot)         \
  X(ns::TouchBarItem, touchBarItemScreenshotSaveScreenshotAs, setTouchBarItemScreenshotSaveScreenshotAs)     \
  X(ns::TouchBarItem, touchBarItemScreenshotCopyScreenshotToClipboard,                                       \
    setTouchBarItemScreenshotCopyScreenshotToClipboard)                                                      \
  X(ns::TouchBarItem, touchBarItemScreenshotRevealScreenshotDirectoryInFinder,                               \
    setTouchBarItemScreenshotRevealScreenshotDirectoryInFinder)
  VX_TOUCH_BAR_OUTLETS(VX_TOUCH_BAR_OUTLET)
#undef VX_TOUCH_BAR_OUTLET

 private:
  // Gives an owning reference to this object, the form in which the delegate's methods take the
  // controller.
  objc::Ref<VXMainTouchBarController> me() { return std::static_pointer_cast<VXMainTouchBarController>(self()); }
  // Supplies the last argument of the delegate's sort call. Touching the sub-folders item reports
  // nothing by itself; its state counts when a sort is touched.
  bool applyToSubfolders() const;
  void sort(bool usingCustomSort);
  void requireItems() const;

  std::string nibName_ = interfaceFileName;
  std::optional<objc::Array> topLevelObjects_;
  bool awoken_ = false;
  objc::Ref<VXLocalizer> localizer_;
  objc::Ref<VXMainTouchBarControllerResources> resources_;
  // Weak, so an owner can hold the controller and be its delegate without a reference cycle.
  objc::Weak<VXMainTouchBarControllerDelegate> delegate_;
  // What the owner last set. A touch on the filter leaves it alone, so the owner has to answer the
  // touch with setShowOnlyFavorites.
  bool showOnlyFavorites_ = false;
  objc::Ref<ns::TouchBar> touchBarMain_;
#define VX_TOUCH_BAR_OUTLET_FIELD(Type, name, setter) objc::Weak<Type> name##_;
  VX_TOUCH_BAR_OUTLETS(VX_TOUCH_BAR_OUTLET_FIELD)
#undef VX_TOUCH_BAR_OUTLET_FIELD
};
