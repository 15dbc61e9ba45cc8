/*
 * Shows a one-time introduction in a popover and reports when the user dismisses it. A request to
 * show passes a series of checks, then builds fresh content from localized text, sized by
 * measuring that text, and anchors the popover to the given view. The button's action comes back
 * as a message that closes the popover and informs the weakly held delegate. The shown flag and
 * the popover reference are separate state, because the caller may reset the flag while a popover
 * is still open. A localizer must be set before text is composed.
 */
#include "CorvixNativeUI/UI/Specialized/Overview/OverviewDashboardIntro/VXOverviewDashboardIntroController.h"

#include <limits>

#include "CorvixNativeUI/Desktop/Extensions/AppKit/ApplicationAdditions.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/ParagraphStyle.h"
#include "Platform/AppKit/StringDrawing.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/ViewController.h"
#include "Platform/Foundation/UnicodeText.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"

namespace {

using C = VXOverviewDashboardIntroController;

// These English texts are passed to localize() as they stand, so changing a single character
// changes the key that is looked up.
constexpr const char* heading = "Introducing Overview and Dashboards";
constexpr const char* firstParagraph =
    "The Overview shows screenshots of all connected sessions and let's you quickly switch to any of them. You can "
    "also save a screenshot of a remote session by right clicking the corresponding item.";
constexpr const char* secondParagraph =
    "Dashboards are dynamic and change their content based on the selection in the navigation panel. If, for "
    "instance, a folder is selected you'll see the contents of that folder and may execute actions on them (Tip: "
    "Multi-select is supported!).";
constexpr const char* hint = "By clicking the Overview/Dashboard's tab icon you can switch between the two modes.";
constexpr const char* gotIt = "Got it!";

}  // namespace

// Selectors have to match what callers send, including "buttonGotIt_action:", which makeContent()
// gives the button as its action. That entry takes the sender an action message carries and
// ignores it.
VX_CLASS(VXOverviewDashboardIntroController,
         .instanceMethods = {
             objc::unavailableInit(),
             {"initWithLocalizer:", &C::initWithLocalizer},
             {"localizer", &C::localizer},
             {"isShown", &C::isShown},
             {"setIsShown:", &C::setIsShown},
             {"delegate", &C::delegate},
             {"setDelegate:", &C::setDelegate},
             {"showRelativeToView:", &C::showRelativeToView},
             {"buttonGotIt_action:", [](C& self, const objc::Value&) { self.acknowledge(); }},
         });

// Runs the same initialiser as the message does, so a null localizer raises here too.
objc::Ref<C> C::make(objc::Ref<VXLocalizer> localizer) {
  auto controller = std::make_shared<C>();
  controller->initWithLocalizer(std::move(localizer));
  return controller;
}

void C::initWithLocalizer(objc::Ref<VXLocalizer> localizer) {
  NS_MAIN_THREAD_ONLY();
  if (!localizer)
    throw ns::Exception("NSInvalidArgumentException", "-[VXOverviewDashboardIntroController initWithLocalizer:]: no localizer");
  localizer_ = std::move(localizer);
}

// A null view raises even while the popover is shown, because it is checked first. The other
// refusals return silently before any state changes, so a later call can still succeed.
void C::showRelativeToView(const objc::Ref<ns::View>& view) {
  NS_MAIN_THREAD_ONLY();
  if (!view)
    throw ns::Exception("NSInvalidArgumentException", "-[VXOverviewDashboardIntroController showRelativeToView:]: no view");
  if (isShown_ || !localizer_) return;
  if (vx_sheetManager(*ns::Application::shared())->hasAnySheet()) return;
  // A popover cannot stand next to a view outside a window; a later call may show it.
  if (!view->window()) return;
  // One that the caller let go of by setting isShown to NO would stay on screen with nothing to
  // close it, since "Got it!" closes only the newest.
  if (popover_) popover_->close();
  // Set before the popover appears, so a nested call made while it is being shown returns at the
  // check above.
  isShown_ = true;
  auto popover = ns::Popover::make();
  popover->setContentViewController(makeContent());
  // With this behaviour AppKit does not close the popover on clicks elsewhere; it stays until the
  // code closes it.
  popover->setBehavior(ns::Popover::Behavior::applicationDefined);
  popover_ = popover;
  // Only the height of the converted rectangle is used. A view 400 points high gives the anchor
  // {13, 382, 1, 1}, a single point 18 below the top edge when y grows upwards.
  const double height = view->convertRectToView(view->frame(), nullptr).height();
  popover->show({13.0, height - 18.0, 1.0, 1.0}, view, ns::RectEdge::maxY);
}

// Clears the flag and the reference before telling the delegate, so the delegate may ask for the
// popover again from within its callback. With no popover open it still reports; a delegate that
// no longer exists is skipped.
void C::acknowledge() {
  NS_MAIN_THREAD_ONLY();
  isShown_ = false;
  if (const auto popover = std::exchange(popover_, nullptr)) popover->close();
  if (const auto delegate = delegate_.lock())
    delegate->overviewDashboardIntroControllerUserDidAcknowledge(std::static_pointer_cast<C>(self()));
}

// Needs localizer_ to be set, since it is dereferenced unchecked; showRelativeToView() makes sure
// of that before it gets here. The result has five runs: heading, break, both paragraphs, break,
// hint.
objc::Ref<ns::AttributedString> C::composedText() const {
  NS_MAIN_THREAD_ONLY();
  auto style = ns::ParagraphStyle::make();
  style->setAlignment(ns::TextAlignment::left);
  const objc::Dictionary regular{{"NSFont", objc::Value(ns::Font::systemFont(ns::Font::smallSystemFontSize))},
                                 {ns::ParagraphStyle::attributeName, objc::Value(style)}};
  const objc::Dictionary bold{{"NSFont", objc::Value(ns::Font::boldSystemFont(ns::Font::smallSystemFontSize))},
                              {ns::ParagraphStyle::attributeName, objc::Value(style)}};
  std::string text;
  std::vector<ns::AttributedString::Run> runs;
  // Run ranges count UTF-16 units while `text` is a byte string, so byte lengths would misplace
  // the fonts after a non-ASCII letter. The start is taken before the part is added: the
  // untranslated heading is {0, 35}, the break {35, 2}, and the paragraphs start at 37.
  const auto append = [&](const std::string& part, const objc::Dictionary& attributes) {
    const std::size_t start = ns::text::utf16Length(text);
    text += part;
    runs.push_back({{start, ns::text::utf16Length(part)}, attributes});
  };
  append(localizer_->localize(heading), bold);
  append("\n\n", {});
  // The paragraphs are translated one by one and the breaks added here, so a translation need not
  // contain them. Both share one run.
  append(localizer_->localize(firstParagraph) + "\n\n" + localizer_->localize(secondParagraph), regular);
  append("\n\n", {});
  append(localizer_->localize(hint), bold);
  return ns::AttributedString::make(std::move(text), std::move(runs));
}

objc::Ref<ns::ViewController> C::makeContent() const {
  const auto text = composedText();
  // The text wraps at textWidth and may grow to any height. The measured width can be smaller than
  // textWidth, and the layout below follows the measured one.
  const ns::Rect measured = ns::StringDrawing::boundingRect(
      *text, {textWidth, std::numeric_limits<double>::max()}, ns::StringDrawing::usesLineFragmentOrigin);
  const double width = measured.width();
  const double textHeight = measured.height() + 5.0;
  // Measured text of 240 by 200 gives textHeight 205 and content of 270 by 280. The field then
  // spans y 58 to 263, leaving 17 above it, and the button spans 10 to 50, leaving 8 between them.
  // Changing one constant means adjusting the others.
  auto content = ns::View::make({0, 0, width + 30.0, textHeight + 75.0});
  const double contentHeight = content->frame().height();

  auto field = ns::TextField::make({15.0, contentHeight - textHeight - 17.0, width, textHeight});
  field->setBezeled(false);
  field->setBordered(false);
  field->setEditable(false);
  field->setSelectable(false);
  field->setDrawsBackground(false);
  field->setBackgroundColor(ns::Color::clear());
  field->setTextColor(ns::Color::system("labelColor"));
  field->setAttributedStringValue(text);

  auto button = ns::Button::make({15.0, 10.0, content->frame().width() - 30.0, 40.0});
  button->setButtonType(ns::ButtonType::momentaryPushIn);
  button->setBezelStyle(ns::BezelStyle::rounded);
  button->setTitle(localizer_->localize(gotIt));
  button->setTarget(self());
  button->setAction("buttonGotIt_action:");

  content->addSubview(field);
  content->addSubview(button);
  auto controller = ns::ViewController::make();
  controller->setView(content);
  return controller;
}
