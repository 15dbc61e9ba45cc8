/*
 * Runs the computer picker as a modal sheet and hands back the chosen hosts text. Assigning
 * settings loads the window and puts a fresh picker view into its placeholder; the run then keeps
 * a modal loop going until modalVal_ leaves continueResponse. The buttons and a double click in
 * the picker view meet in answer(), which tells the delegate, records the response and wakes the
 * loop, in that order. Nothing sets modalVal_ back, so a controller answers once in its life.
 * Settings must come before hosts, since the picker view holds the text.
 */
#include "CorvixNativeUI/UI/Specialized/ComputerPicker/VXComputerPickerWindowController.h"

#include "CorvixNativeUI/Alerts/ModalLoop/VXModalLoop.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"

namespace {

using C = VXComputerPickerWindowController;

std::vector<objc::MethodDef> methods() {
  return {
      objc::unavailableInit(),
      objc::unavailableArchiveInit(),
      objc::unavailableWindowInit(),
      {"initWithLocalizer:logger:resources:", &C::initWithLocalizer},
      {"localizer", &C::localizer},
      {"logger", &C::logger},
      {"resources", &C::resources},
      {"viewController", &C::viewController},
      {"setViewController:", &C::setViewController},
      {"settings", &C::settings},
      {"setSettings:", &C::setSettings},
      {"delegate", &C::delegate},
      {"setDelegate:", &C::setDelegate},
      {"hosts", &C::hosts},
      {"setHosts:", [](C& self, const std::optional<std::string>& hosts) { self.setHosts(hosts.value_or("")); }},
      {"runAsModalSheetWithParentWindow:",
       [](C& self, const objc::Value& parent) {
         objc::Ref<ns::Window> window;
         if (!parent.isNil()) {
           const auto* object = parent.object();
           // A value without an object and an object of another class both leave window empty and
           // raise below; only a nil parent goes on as no parent.
           window = object ? std::dynamic_pointer_cast<ns::Window>(*object) : nullptr;
           if (!window)
             throw ns::Exception("NSInvalidArgumentException",
                                 "-[VXComputerPickerWindowController runAsModalSheetWithParentWindow:]: the parent is "
                                 "no window");
         }
         return self.runAsModalSheetWithParentWindow(window);
       }},
      {"buttonOK_action:", [](C& self, const objc::Value&) { self.buttonOKAction(); }},
      {"buttonCancel_action:", [](C& self, const objc::Value&) { self.buttonCancelAction(); }},
      {"viewPlaceholder", &C::viewPlaceholder},
      {"setViewPlaceholder:", &C::setViewPlaceholder},
      {"buttonCancel", &C::buttonCancel},
      {"setButtonCancel:", &C::setButtonCancel},
      {"buttonOK", &C::buttonOK},
      {"setButtonOK:", &C::setButtonOK},
      {"windowDidLoad", &C::windowDidLoad},
  };
}

}  // namespace

VX_CLASS(VXComputerPickerWindowController, .superclass = "NSWindowController", .instanceMethods = methods());

objc::Ref<C> C::make(objc::Ref<VXLocalizer> localizer, objc::Ref<VXLogger> logger,
                     objc::Ref<VXComputerPickerViewControllerResources> resources, std::string interfaceFile) {
  auto controller = std::make_shared<C>();
  // Must be in place before anything calls window(), because windowNibName() returns it as the
  // file to load.
  controller->interfaceFile_ = std::move(interfaceFile);
  controller->initWithLocalizer(std::move(localizer), std::move(logger), std::move(resources));
  return controller;
}

void C::initWithLocalizer(objc::Ref<VXLocalizer> localizer, objc::Ref<VXLogger> logger,
                          objc::Ref<VXComputerPickerViewControllerResources> resources) {
  NS_MAIN_THREAD_ONLY();
  // Checked before the first member is assigned, so a raise leaves none of the three set.
  if (!localizer || !logger || !resources)
    throw ns::Exception("NSInvalidArgumentException",
                        "-[VXComputerPickerWindowController initWithLocalizer:logger:resources:]: a localizer, a logger "
                        "and resources are required");
  localizer_ = std::move(localizer);
  logger_ = std::move(logger);
  resources_ = std::move(resources);
}

// The picker view's controller can outlive this object if someone else holds it, so it is unhooked
// here. isViewLoaded() keeps the teardown from building a view just to remove it.
C::~VXComputerPickerWindowController() {
  if (!viewController_) return;
  viewController_->setDelegate({});
  if (viewController_->isViewLoaded()) viewController_->view()->removeFromSuperview();
}

void C::windowDidLoad() {
  NS_MAIN_THREAD_ONLY();
  if (didLoad_) return;
  didLoad_ = true;
  // The outlets are weak, so a button that the interface file lacks or that has gone is passed
  // over.
  if (const auto button = buttonCancel_.lock()) button->setTitle(localizer_->localize("Cancel"));
  if (const auto button = buttonOK_.lock()) button->setTitle(localizer_->localize("OK"));
}

void C::setSettings(const objc::Ref<VXComputerPickerSettings>& settings) {
  NS_MAIN_THREAD_ONLY();
  settings_ = settings;
  addViewController();
}

void C::addViewController() {
  // The old picker goes first, even when no new one follows: null settings leave the placeholder
  // empty and hosts() without a source.
  if (viewController_) {
    viewController_->setDelegate({});
    if (viewController_->isViewLoaded()) viewController_->view()->removeFromSuperview();
    viewController_.reset();
  }
  // Called for its effect: it loads the interface file, which fills viewPlaceholder_. Without it
  // the first setSettings would find no placeholder.
  window();
  const auto placeholder = viewPlaceholder_.lock();
  if (!placeholder || !settings_) return;
  viewController_ = VXComputerPickerViewController::make(localizer_, logger_, resources_, settings_);
  viewController_->setDelegate(std::static_pointer_cast<C>(self()));
  const auto& view = viewController_->view();
  view->setFrame(placeholder->bounds());
  // Size and margins are all flexible, so a resize of the placeholder is shared out among them.
  view->setAutoresizingMask(ns::View::widthSizable | ns::View::heightSizable | ns::View::minXMargin |
                            ns::View::maxXMargin | ns::View::minYMargin | ns::View::maxYMargin);
  placeholder->addSubview(view);
}

std::string C::hosts() const {
  NS_MAIN_THREAD_ONLY();
  return viewController_ ? viewController_->hosts() : "";
}

void C::setHosts(const std::string& hosts) {
  NS_MAIN_THREAD_ONLY();
  if (viewController_) viewController_->setHosts(hosts);
}

std::optional<std::string> C::runAsModalSheetWithParentWindow(const objc::Ref<ns::Window>& parent) {
  NS_MAIN_THREAD_ONLY();
  const auto window = this->window();
  if (!window) return std::nullopt;
  logger_->log("Showing computer picker window", VXLogLevel::debug, VXLogCategory::application(), "");
  // The shared loop sees an end from outside too, where waiting for an answer alone would not.
  const auto loop = VXModalLoop::presentOn(window, parent);
  // On a controller that has already answered, the condition holds from the start and the run ends
  // at once.
  loop->run([this] { return modalVal_ != continueResponse; });
  loop->dismiss();
  // An end from outside leaves modalVal_ at continueResponse, so it falls through to nil just as
  // Cancel does.
  if (modalVal_ == okResponse) return hosts();
  return std::nullopt;
}

void C::answer(std::int64_t response) {
  NS_MAIN_THREAD_ONLY();
  // Answered once: a second press while the sheet closes tells the delegate nothing more.
  if (modalVal_ != continueResponse) return;
  // The delegate hears first: if it raises, modalVal_ stays at continueResponse and a later press
  // can still answer.
  if (const auto told = delegate_.lock()) {
    const auto me = std::static_pointer_cast<C>(self());
    if (response == okResponse)
      told->didClickOK(me);
    else
      told->didClickCancel(me);
  }
  // Recorded before the wake, so the loop finds its condition true when it looks again.
  modalVal_ = response;
  VXModalLoop::wake();
}

void C::computerPickerViewControllerDidDoubleClickBonjourItems(const objc::Ref<VXComputerPickerViewController>&) {
  answer(okResponse);
}
