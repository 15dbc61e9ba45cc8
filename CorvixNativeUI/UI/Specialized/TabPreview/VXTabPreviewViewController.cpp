/*
 * Shows a tab preview: a screenshot above a label and a subtitle. The view is built on first
 * access, and the builder fills the outlets; the accessors for the shown content call ensureLoaded
 * first, so even reading one loads the view. With automatic updates on and a context ID given, the
 * initializer starts a repeating timer whose ticks ask the delegate for a screenshot and pass it
 * to setImage. A tick that finds the preview not on show stops the timer, and only the initializer
 * starts it.
 */
#include "CorvixNativeUI/UI/Specialized/TabPreview/VXTabPreviewViewController.h"

#include <cmath>

#include "Platform/AppKit/InterfaceBuilders.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Base/Fatal.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace {

using C = VXTabPreviewViewController;
using OptionalText = std::optional<std::string>;

// Text arguments may be nil on the bridge but not in the C++ methods, so the lambdas turn nil into
// an empty string. A nil context ID therefore counts as empty and starts no timer.
std::vector<objc::MethodDef> controllerMethods() {
  return {
      objc::unavailableInit(),
      {"initWithContextID:automaticallyUpdateScreenshot:refreshInterval:",
       [](C& c, const OptionalText& context, bool automatic, double interval) {
         c.initWithContextID(context.value_or(""), automatic, interval);
       }},
      {"initWithNibName:bundle:",
       [](C&, const objc::Value&, const objc::Value&) {
         ns::fatal("VXTabPreviewViewController: use of unimplemented initializer 'init(nibName:bundle:)'");
       }},
      objc::unavailableArchiveInit(),
      {"contextID", &C::contextID},
      {"automaticallyUpdateScreenshot", &C::automaticallyUpdateScreenshot},
      {"refreshInterval", &C::refreshInterval},
      {"delegate", &C::delegate},
      {"setDelegate:", &C::setDelegate},
      {"size", &C::size},
      {"setSize:", &C::setSize},
      {"label", &C::label},
      {"setLabel:", [](C& c, const OptionalText& text) { c.setLabel(text.value_or("")); }},
      {"subtitle", &C::subtitle},
      {"setSubtitle:", [](C& c, const OptionalText& text) { c.setSubtitle(text.value_or("")); }},
      {"image", &C::image},
      {"setImage:", &C::setImage},
      {"backgroundColor", &C::backgroundColor},
      {"setBackgroundColor:", &C::setBackgroundColor},
      {"imageAnimates", &C::imageAnimates},
      {"setImageAnimates:", &C::setImageAnimates},
      {"timer_action:", &C::timer_action},
      {"imageViewScreenshot", &C::imageViewScreenshot},
      {"setImageViewScreenshot:", &C::setImageViewScreenshot},
      {"textFieldLabel", &C::textFieldLabel},
      {"setTextFieldLabel:", &C::setTextFieldLabel},
      {"textFieldSubtitle", &C::textFieldSubtitle},
      {"setTextFieldSubtitle:", &C::setTextFieldSubtitle},
      {"constraintSubtitleTop", &C::constraintSubtitleTop},
      {"setConstraintSubtitleTop:", &C::setConstraintSubtitleTop},
      {"constraintImageWidth", &C::constraintImageWidth},
      {"setConstraintImageWidth:", &C::setConstraintImageWidth},
      {"constraintImageHeight", &C::constraintImageHeight},
      {"setConstraintImageHeight:", &C::setConstraintImageHeight},
  };
}

objc::Ref<ns::LayoutConstraint> activated(objc::Ref<ns::LayoutConstraint> constraint) {
  constraint->setActive(true);
  return constraint;
}

// The screenshot at the top at the medium width, the label below it and the subtitle one point
// under the label.
objc::Ref<ns::View> buildTabPreviewView(const objc::Id& owner) {
  // The screenshot spans x 10 to 320 and y 46 to 220, which leaves ten points free at the sides
  // and the top of the 330 by 230 view.
  auto view = ns::View::make({0, 0, 330, 230});
  auto screenshot = ns::ImageView::make({10, 46, 310, 174});
  screenshot->setImageScaling(ns::ImageScaling::axesIndependently);
  auto label = ns::TextField::makeLabel("");
  label->setFrame({10, 24, 310, 17});
  auto subtitle = ns::TextField::makeLabel("");
  subtitle->setFrame({10, 6, 310, 16});
  for (const auto& subview : std::vector<objc::Ref<ns::View>>{screenshot, label, subtitle}) view->addSubview(subview);
  const auto width = activated(screenshot->widthAnchor()->constraintEqualToConstant(310));
  const auto height = activated(screenshot->heightAnchor()->constraintEqualToConstant(174));
  auto top = subtitle->topAnchor()->constraintEqualToAnchor(label->bottomAnchor());
  // The same gap that setSubtitle restores for text that is not empty.
  top->setConstant(1);
  top->setActive(true);
  // The outlets are set by selector, so the owner needs no cast to the controller class.
  const objc::Value o(owner);
  objc::send(o, "setImageViewScreenshot:", screenshot);
  objc::send(o, "setTextFieldLabel:", label);
  objc::send(o, "setTextFieldSubtitle:", subtitle);
  objc::send(o, "setConstraintSubtitleTop:", top);
  objc::send(o, "setConstraintImageWidth:", width);
  objc::send(o, "setConstraintImageHeight:", height);
  return view;
}

const bool builderAdded = ns::InterfaceBuilders::addView(C::interfaceFileName, buildTabPreviewView);

}  // namespace

VX_CLASS(VXTabPreviewViewController, .superclass = "NSViewController", .instanceMethods = controllerMethods());

objc::Ref<C> C::make(std::string contextID, bool automaticallyUpdateScreenshot, double refreshInterval) {
  auto controller = std::make_shared<C>();
  // The initializer may start the timer, which calls self(), so the object must already have its
  // shared owner here.
  controller->initWithContextID(std::move(contextID), automaticallyUpdateScreenshot, refreshInterval);
  return controller;
}

C::~VXTabPreviewViewController() {
  wasReleased_ = true;
  // Cuts the timer off so that no later tick can reach a destroyed controller.
  stopTimer();
}

void C::initWithContextID(std::string contextID, bool automaticallyUpdateScreenshot, double refreshInterval) {
  NS_MAIN_THREAD_ONLY();
  (void)builderAdded;
  contextID_ = std::move(contextID);
  automaticallyUpdateScreenshot_ = automaticallyUpdateScreenshot;
  refreshInterval_ = refreshInterval;
  if (automaticallyUpdateScreenshot_ && !contextID_.empty()) startTimer();
}

void C::loadView() {
  NS_MAIN_THREAD_ONLY();
  // The builder sets the outlets on self during this call, so they are ready once the view is.
  setView(ns::InterfaceBuilders::buildView(interfaceFileName, self()));
}

// view() loads the view on first use. The layer is switched on here because the background color
// accessors use it without a null check.
void C::ensureLoaded() {
  const auto& own = view();
  if (!own->wantsLayer()) own->setWantsLayer(true);
}

void C::setSize(std::int64_t value) {
  NS_MAIN_THREAD_ONLY();
  const auto size = VXTabPreviewSizeFromInteger(value);
  // Thrown before anything changes: a value of 3 leaves the old size in place and does not load
  // the view.
  if (!size)
    throw ns::Exception("NSInvalidArgumentException",
                        "-[VXTabPreviewViewController setSize:]: " + std::to_string(value) + " is no preview size");
  size_ = *size;
  ensureLoaded();
  // Only the width moves here; setImage reads this constant when it next works out a height.
  if (const auto width = constraintImageWidth()) width->setConstant(VXTabPreviewSizeWidth(size_));
}

std::string C::label() {
  NS_MAIN_THREAD_ONLY();
  ensureLoaded();
  const auto field = textFieldLabel();
  if (!field) ns::fatal("VXTabPreviewViewController: textFieldLabel is nil");
  return field->stringValue();
}

void C::setLabel(const std::string& label) {
  NS_MAIN_THREAD_ONLY();
  ensureLoaded();
  const auto field = textFieldLabel();
  if (!field) ns::fatal("VXTabPreviewViewController: textFieldLabel is nil");
  field->setStringValue(label);
}

std::string C::subtitle() {
  NS_MAIN_THREAD_ONLY();
  ensureLoaded();
  const auto field = textFieldSubtitle();
  if (!field) ns::fatal("VXTabPreviewViewController: textFieldSubtitle is nil");
  return field->stringValue();
}

void C::setSubtitle(const std::string& subtitle) {
  NS_MAIN_THREAD_ONLY();
  ensureLoaded();
  const auto field = textFieldSubtitle();
  // A missing field is tolerated here, whereas the label setter and both text getters stop the
  // program.
  if (!field) return;
  field->setStringValue(subtitle);
  // An empty subtitle is pulled up over the label so that it takes no room below: a field 16
  // points high gets -16, which puts its bottom edge level with the label's.
  if (const auto top = constraintSubtitleTop()) top->setConstant(subtitle.empty() ? -field->bounds().height() : 1.0);
}

objc::Ref<ns::Image> C::image() {
  NS_MAIN_THREAD_ONLY();
  ensureLoaded();
  const auto screenshot = imageViewScreenshot();
  const auto shown = screenshot ? screenshot->image() : nullptr;
  // Callers get a copy, so changing it does not alter the image on show.
  return shown ? shown->copy() : nullptr;
}

void C::setImage(const objc::Ref<ns::Image>& image) {
  NS_MAIN_THREAD_ONLY();
  ensureLoaded();
  const auto screenshot = imageViewScreenshot();
  if (!screenshot) return;
  const auto height = constraintImageHeight();
  if (!image) {
    // Without an image the screenshot shrinks to a strip 3 points high, its width unchanged.
    if (height) height->setConstant(3.0);
    screenshot->setImage(nullptr);
    return;
  }
  const ns::Size size = image->size();
  // Guards the division below. An image with a zero, negative or non-finite side is still shown,
  // but at the height already set.
  const bool measurable = std::isfinite(size.width) && std::isfinite(size.height) && size.width > 0 && size.height > 0;
  // Keeps the image's proportions at the current width: at 310 points, an image of 1240 by 800
  // gets 310 / 1240 * 800 = 200 points of height.
  if (const auto width = constraintImageWidth(); measurable && width && height)
    height->setConstant(width->constant() / size.width * size.height);
  screenshot->setImage(image->copy());
}

objc::Ref<ns::Color> C::backgroundColor() {
  NS_MAIN_THREAD_ONLY();
  ensureLoaded();
  return view()->layer()->backgroundColor();
}

void C::setBackgroundColor(const objc::Ref<ns::Color>& color) {
  NS_MAIN_THREAD_ONLY();
  ensureLoaded();
  view()->layer()->setBackgroundColor(color);
}

bool C::imageAnimates() {
  NS_MAIN_THREAD_ONLY();
  ensureLoaded();
  const auto screenshot = imageViewScreenshot();
  return screenshot && screenshot->animates();
}

void C::setImageAnimates(bool animates) {
  NS_MAIN_THREAD_ONLY();
  ensureLoaded();
  if (const auto screenshot = imageViewScreenshot()) screenshot->setAnimates(animates);
}

void C::startTimer() {
  // Ends an earlier timer first, so two never tick side by side.
  stopTimer();
  // A timer holds its target strongly. Handing it the controller would keep the controller alive
  // and its destructor, which stops the timer, from running; this object stands between them.
  weakTimerTarget_ = VXWeakTimerTarget::make(self(), "timer_action:");
  refreshTimer_ = ns::Timer::scheduled(refreshInterval_, objc::Value(weakTimerTarget_),
                                       VXWeakTimerTarget::actionSelectorForTimer(), objc::Value(), true);
}

void C::stopTimer() {
  // Each exchange empties the member before its old value is used, so a second call finds nothing
  // to do.
  if (const auto target = std::exchange(weakTimerTarget_, nullptr)) target->setTarget(nullptr);
  if (const auto timer = std::exchange(refreshTimer_, nullptr)) timer->invalidate();
}

objc::Ref<ns::Image> C::screenshotFromDelegate() {
  const auto d = delegate();
  // With no delegate or no context ID the result is null, which setImage treats as having no
  // image.
  if (!d || contextID_.empty()) return nullptr;
  return d->tabPreviewViewControllerScreenshotForContextID(std::static_pointer_cast<C>(self()), contextID_);
}

void C::timer_action(const objc::Value&) {
  NS_MAIN_THREAD_ONLY();
  // Tests isViewLoaded first because view() would build the view merely to learn that it is not on
  // show.
  const auto screenshot = isViewLoaded() ? imageViewScreenshot() : nullptr;
  const auto window = isViewLoaded() ? view()->window() : nullptr;
  // The view must sit in a visible window with its screenshot not hidden; otherwise the timer ends
  // instead of skipping a tick.
  if (wasReleased_ || contextID_.empty() || !window || !window->isVisible() || !screenshot ||
      screenshot->isHiddenOrHasHiddenAncestor()) {
    stopTimer();
    return;
  }
  // A null answer is passed on too, so it clears the previous screenshot.
  setImage(screenshotFromDelegate());
}
