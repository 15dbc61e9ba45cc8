/*
 * Shows the generator settings in a popover and passes on what happens there. Each call of show
 * builds a new view controller and popover, with this object as the view controller's delegate, so
 * a changed setting travels from the view through here to the outer delegate. A close notification
 * and the destructor both end in closeDown, which detaches and drops the two objects and then
 * reports. Showing and closing belong to the main thread.
 */
#include "CorvixNativeUI/UI/Specialized/PasswordGenerator/VXPasswordGeneratorSettingsPopoverController.h"

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"

namespace {

using P = VXPasswordGeneratorSettingsPopoverController;

[[noreturn]] void missing(const char* selector, const char* what) {
  throw ns::Exception("NSInvalidArgumentException",
                      std::string("-[VXPasswordGeneratorSettingsPopoverController ") + selector + "]: " + what + " must be given");
}

}  // namespace

OBJC_CLASS(VXPasswordGeneratorSettingsPopoverController, "CorvixNativeUI.VXPasswordGeneratorSettingsPopoverController",
           .alloc = objc::allocate<VXPasswordGeneratorSettingsPopoverController>,
           .instanceMethods = {
               objc::unavailableInit(),
               {"initWithLocalizer:", &P::initWithLocalizer},
               {"showRelativeToView:settings:",
                [](P& p, const objc::Ref<ns::View>& view, const objc::Ref<VXPasswordGeneratorSettings>& settings) {
                  // Goes through a lambda because a member pointer carries no default arguments;
                  // Objective-C callers thus get the standard interface file.
                  p.show(view, settings);
                }},
               {"popoverDidClose:", &P::popoverDidClose},
           });

objc::Ref<P> VXPasswordGeneratorSettingsPopoverController::make(const objc::Ref<VXLocalizer>& localizer) {
  auto controller = std::make_shared<P>();
  controller->initWithLocalizer(localizer);
  return controller;
}

void VXPasswordGeneratorSettingsPopoverController::initWithLocalizer(const objc::Ref<VXLocalizer>& localizer) {
  if (!localizer) missing("initWithLocalizer:", "a localizer");
  localizer_ = localizer;
}

// Weak pointers to this object have expired by now, so it reports null rather than a pointer to
// something half destroyed.
VXPasswordGeneratorSettingsPopoverController::~VXPasswordGeneratorSettingsPopoverController() { closeDown(nullptr); }

void VXPasswordGeneratorSettingsPopoverController::show(const objc::Ref<ns::View>& view,
                                                        const objc::Ref<VXPasswordGeneratorSettings>& settings,
                                                        std::string interfaceFile) {
  NS_MAIN_THREAD_ONLY();
  if (!view) missing("showRelativeToView:settings:", "a view");
  if (!settings) missing("showRelativeToView:settings:", "settings");
  // Built before the old popover is touched, so an exception here leaves an open popover as it
  // was.
  auto controller = VXPasswordGeneratorSettingsViewController::make(localizer_, settings, std::move(interfaceFile));
  const auto me = std::static_pointer_cast<P>(self());
  controller->setDelegate(me);
  auto popover = ns::Popover::make();
  popover->setBehavior(ns::Popover::Behavior::transient);
  popover->setContentViewController(controller);
  // Has to come before the old popover is closed below. Otherwise that close would run closeDown
  // in the middle of show. It also means that replacing an open popover is not reported as a
  // closing.
  if (closeObserver_) ns::NotificationCenter::defaultCenter()->removeObserver(objc::Value(closeObserver_));
  // The notification center keeps the block, so a strong reference would keep this controller
  // alive and its destructor could not close the popover.
  const objc::Weak<P> weak = me;
  closeObserver_ = ns::NotificationCenter::defaultCenter()->addObserver(
      ns::Popover::didCloseNotification, objc::Value(popover), [weak](const objc::Ref<ns::Notification>& notification) {
        if (const auto owner = weak.lock()) owner->popoverDidClose(notification);
      });
  if (popover_ && popover_->isShown()) popover_->close();
  viewController_ = controller;
  popover_ = popover;
  // Comes last, so that a callback made while showing already finds the new objects in popover()
  // and viewController(). The empty rectangle stands for the whole bounds of the view.
  popover->show({}, view, ns::RectEdge::maxY);
}

void VXPasswordGeneratorSettingsPopoverController::popoverDidClose(const objc::Ref<ns::Notification>&) {
  NS_MAIN_THREAD_ONLY();
  closeDown(this);
}

// The observer goes first, so the close below cannot come back here and report twice.
void VXPasswordGeneratorSettingsPopoverController::closeDown(P* reported) {
  if (closeObserver_) {
    ns::NotificationCenter::defaultCenter()->removeObserver(objc::Value(closeObserver_));
    closeObserver_.reset();
  }
  if (popover_ && popover_->isShown()) popover_->close();
  popover_.reset();
  // Others may still hold the view controller; without a delegate its later changes no longer
  // arrive here.
  if (viewController_) viewController_->setDelegate(nullptr);
  viewController_.reset();
  // Comes after both members are reset, so the delegate finds no popover. It runs even if nothing
  // was shown: a controller closed by the user and then released reports twice, first itself, then
  // null.
  if (const auto d = delegate()) d->passwordGeneratorSettingsPopoverControllerDidClose(reported);
}

void VXPasswordGeneratorSettingsPopoverController::passwordGeneratorSettingsViewControllerSettingsDidChange(
    VXPasswordGeneratorSettingsViewController&, const objc::Ref<VXPasswordGeneratorSettings>& settings) {
  // Names this controller as the sender in place of the view controller, which the outer delegate
  // need not know.
  if (const auto d = delegate()) d->passwordGeneratorSettingsPopoverControllerSettingsDidChange(this, settings);
}
