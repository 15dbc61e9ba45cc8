/*
 * Runs the About window as a modal dialog, from filling its views to ending the modal session when
 * it closes. The initializer stores four required collaborators, and the interface file then
 * connects the outlets through the selectors registered here. Once the window is loaded, the
 * outlets are checked, images and texts are filled in, and an observer keeps the images in step
 * with the appearance. Showing the window blocks in the modal loop until `windowWillClose` stops
 * it. Mouse clicks feed two separate counters, one for simulated crashes and one for the fading
 * logo.
 */
#include "CorvixNativeUI/UI/Specialized/About/VXAboutWindowController.h"

#include "CorvixNativeUI/Core/Extensions/URLAdditions.h"
#include "CorvixNativeUI/Desktop/Extensions/AppKit/WindowAdditions.h"
#include "Platform/AppKit/Application.h"
#include "Platform/Base/Fatal.h"
#include "Platform/Dispatch/Queue.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"

namespace {

using C = VXAboutWindowController;
using Kind = C::CrashKind;

// Lies between the two heights of the window, 337 points when collapsed and 429 when grown by 92,
// so the height alone tells the state.
constexpr double expandedThreshold = 340;
// Height at the top of the window where clicks do not count as clicks on the logo.
constexpr double titleBarStrip = 21;
constexpr std::size_t barLength = 14;

// Maps selectors to member functions. The interface file names the button actions as strings, so a
// selector changed here has to be changed there as well.
std::vector<objc::MethodDef> controllerMethods() {
  std::vector<objc::MethodDef> methods = {
      objc::unavailableInit(),
      objc::unavailableArchiveInit(),
      objc::unavailableWindowInit(),
      {"initWithLocalizer:appBundleInfo:crashSimulator:resources:", &C::initWithLocalizer},
      {"localizer", &C::localizer},
      {"appBundleInfo", &C::appBundleInfo},
      {"crashSimulator", &C::crashSimulator},
      {"resources", &C::resources},
      {"windowNibName", &C::windowNibName},
      {"windowDidLoad", &C::windowDidLoad},
      {"showWindowModalCenteredToParentWindow:", &C::showWindowModalCenteredToParentWindow},
      {"windowWillClose:", &C::windowWillClose},
      {"buttonClose_action:", &C::buttonClose_action},
      {"buttonAlternateClose_action:", &C::buttonAlternateClose_action},
      {"buttonMoreInformation_action:", &C::buttonMoreInformation_action},
      {"buttonWebsite_action:", &C::buttonWebsite_action},
  };
// Registers the getter and setter of one outlet. The name is passed in both spellings because the
// preprocessor cannot change the case of a letter.
#define VX_OUTLET_METHODS(name, Name)   \
  methods.push_back({#name, &C::name}); \
  methods.push_back({"set" #Name ":", &C::set##Name});
  VX_OUTLET_METHODS(boxTopContainer, BoxTopContainer)
  VX_OUTLET_METHODS(imageViewLogo, ImageViewLogo)
  VX_OUTLET_METHODS(imageViewAlternateLogo, ImageViewAlternateLogo)
  VX_OUTLET_METHODS(textFieldVersion, TextFieldVersion)
  VX_OUTLET_METHODS(textFieldCopyright, TextFieldCopyright)
  VX_OUTLET_METHODS(textViewThirdPartyCredits, TextViewThirdPartyCredits)
  VX_OUTLET_METHODS(lineSeparator, LineSeparator)
  VX_OUTLET_METHODS(buttonClose, ButtonClose)
  VX_OUTLET_METHODS(buttonAlternateClose, ButtonAlternateClose)
  VX_OUTLET_METHODS(buttonMoreInformation, ButtonMoreInformation)
  VX_OUTLET_METHODS(buttonWebsite, ButtonWebsite)
#undef VX_OUTLET_METHODS
  return methods;
}

}  // namespace

VX_CLASS(VXAboutWindowController, .superclass = "NSWindowController", .protocols = {"NSWindowDelegate"},
         .instanceMethods = controllerMethods());

C::~VXAboutWindowController() {
  // The observer exists only once `windowDidLoad` has got as far as creating it.
  if (effectiveAppearanceObserver_) effectiveAppearanceObserver_->invalidate();
}

void C::initWithLocalizer(const objc::Ref<VXLocalizer>& localizer, const objc::Ref<VXCorvixAppBundleInfo>& appBundleInfo,
                          const objc::Ref<VXCrashSimulator>& crashSimulator,
                          const objc::Ref<VXAboutWindowControllerResources>& resources) {
  // Checked before anything is stored, because the other methods use these four objects without
  // testing them again.
  if (!localizer || !appBundleInfo || !crashSimulator || !resources)
    throw ns::Exception("NSInvalidArgumentException",
                        "-[VXAboutWindowController initWithLocalizer:appBundleInfo:crashSimulator:resources:]: the "
                        "localizer, bundle information, crash simulator and resources are required");
  localizer_ = localizer;
  appBundleInfo_ = appBundleInfo;
  crashSimulator_ = crashSimulator;
  resources_ = resources;
}

void C::windowDidLoad() {
  WindowController::windowDidLoad();
  // Stops the program when an outlet is missing, so a mismatch with the interface file shows at
  // load and not as an empty spot in the window.
  const bool connected = boxTopContainer() && imageViewLogo() && imageViewAlternateLogo() && textFieldVersion() &&
                         textFieldCopyright() && textViewThirdPartyCredits() && lineSeparator() && buttonClose() &&
                         buttonAlternateClose() && buttonMoreInformation() && buttonWebsite();
  if (!connected) ns::fatal("VXAboutWindowController: the interface file left an outlet unconnected");
  applyThemeSpecificUIValues();
  localizeUI();
  const auto w = isWindowLoaded() ? window() : nullptr;
  if (!w) return;
  // No control starts with the keyboard focus.
  w->makeFirstResponder(nullptr);
  // The controller owns the observation, so the callback holds it weakly; a strong reference would
  // keep both alive for good.
  effectiveAppearanceObserver_ =
      ns::KeyValueObservation::observe(w, "effectiveAppearance", [weak = objc::Weak<objc::Object>(self())] {
        // Deferred to the main queue, so the views are updated after the notification has
        // returned. The controller may be gone by then, hence the weak reference is locked only
        // inside the block.
        dispatch::Queue::main().async([weak] {
          if (const auto self = std::static_pointer_cast<C>(weak.lock())) self->applyThemeSpecificUIValues();
        });
      });
}

void C::applyThemeSpecificUIValues() {
  // Asking AppKit's window controller for its window loads it, so the loaded state is tested first
  // to keep this method from triggering a load.
  const auto w = isWindowLoaded() ? window() : nullptr;
  if (!w) return;
  const bool dark = vx_hasDarkEffectiveAppearance(*w);
  if (const auto box = boxTopContainer()) box->setFillColor(dark ? ns::Color::makeWhite(0.1, 1.0) : ns::Color::white());
  if (const auto logo = imageViewLogo()) logo->setImage(dark ? resources_->logoImageDark() : resources_->logoImage());
  if (const auto logo = imageViewAlternateLogo())
    logo->setImage(dark ? resources_->alternateLogoImageDark() : resources_->alternateLogoImage());
}

// Shared by the normal title and the progress title shown while the logo fades.
std::string C::aboutTitle() const { return localizer_->localize("About %@", appBundleInfo_->name()); }

void C::localizeUI() {
  const auto w = isWindowLoaded() ? window() : nullptr;
  if (!w) return;
  const auto& l = *localizer_;
  const auto& info = *appBundleInfo_;
  const bool beta = info.isBetaVersion();
  // The version field shows this suffix and the full version only for a beta, while the credits
  // text below shows them for every build.
  const std::string suffix = " (" + l.localize(beta ? "Beta" : "Stable") + ")";
  const std::string fullVersion = l.localize("Version %@", info.versionString()) + suffix;
  w->setTitle(aboutTitle());
  if (const auto field = textFieldVersion())
    field->setStringValue(beta ? fullVersion : l.localize("Version %@", info.shortVersionString()));
  // The leading line break leaves the first line of the field blank above the notice.
  if (const auto field = textFieldCopyright()) field->setStringValue("\n" + info.copyright());
  if (const auto button = buttonMoreInformation()) button->setTitle(l.localize("More information"));
  if (const auto button = buttonWebsite()) button->setTitle(l.localize("Website"));
  if (const auto text = textViewThirdPartyCredits()) {
    text->setString(fullVersion + "\n\n" + l.localize("3rd Party Code Credits") + ":\n\n" + thirdPartyCreditsString());
    // Chosen once per load: later appearance changes leave it.
    text->setTextColor(vx_hasDarkEffectiveAppearance(*w) ? ns::Color::white() : ns::Color::system("labelColor"));
  }
}

std::string C::thirdPartyCreditsString() const {
  const auto& credits = resources_->thirdPartyCredits();
  std::string joined;
  // The separator goes before every entry but the first, so the text has none at its ends, and an
  // empty list gives an empty string.
  for (std::size_t i = 0; i < credits.size(); ++i) joined += (i ? "\n\n\n" : "") + credits[i];
  return joined;
}

void C::showWindowModalCenteredToParentWindow(const objc::Ref<ns::Window>& parent) {
  // Unlike the other methods, this one asks for the window without testing that it is loaded, so
  // the first call loads it and with it runs `windowDidLoad`.
  const auto w = window();
  if (!w) return;
  // Lets the content reach under the title bar, so the frame set below has the same height as the
  // content.
  w->setStyleMask(w->styleMask() | ns::Window::fullSizeContentView);
  w->setTitlebarAppearsTransparent(true);
  ns::Point origin = w->frame().origin;
  if (parent) {
    const auto p = parent->frame();
    // Centers on the parent. With 549 by 337 points and a parent at (100, 100) of 1000 by 700, the
    // origin is (325.5, 281.5). Without a parent the window keeps its place.
    origin = {p.origin.x + p.size.width / 2 - windowWidth / 2, p.origin.y + p.size.height / 2 - windowHeight / 2};
  }
  // Also returns a window that was left expanded to its collapsed size.
  w->setFrame({origin, {windowWidth, windowHeight}}, true, false);
  // The buttons become invisible but stay in the window, since they carry the Escape and Command-W
  // shortcuts.
  for (const auto& button : {buttonClose(), buttonAlternateClose()}) {
    if (!button) continue;
    button->setFrame({});
    button->setAlphaValue(0);
  }
  showWindow();
  // Returns only after the modal session has been stopped, so the caller waits here until the
  // window closes.
  ns::Application::shared()->runModalForWindow(w);
}

// Reached on every way of closing, whether by a shortcut or the title bar. Without it the modal
// loop would go on with no window.
void C::windowWillClose(const objc::Value&) { ns::Application::shared()->stopModal(); }

void C::buttonClose_action(const objc::Value&) { close(); }

void C::buttonAlternateClose_action(const objc::Value&) { close(); }

void C::buttonMoreInformation_action(const objc::Value&) { toggleWindowHeight(); }

void C::buttonWebsite_action(const objc::Value&) {
  // Does nothing when the bundle information has no website address.
  if (const auto url = appBundleInfo_->appWebsiteURL()) vx_open(*url);
}

void C::toggleWindowHeight() {
  const auto w = isWindowLoaded() ? window() : nullptr;
  if (!w) return;
  const auto frame = w->frame();
  // The state is read from the frame and not kept in a flag, so it cannot drift from what is on
  // screen.
  const bool expanded = frame.size.height > expandedThreshold;
  if (const auto button = buttonMoreInformation())
    button->setTitle(localizer_->localize(expanded ? "More information" : "Less information"));
  const double change = expanded ? -heightChange : heightChange;
  // The origin is the bottom left corner, so it moves down by as much as the height grows and the
  // top edge stays fixed: y 300 with height 337 becomes y 208 with height 429, both ending at 637.
  w->setFrame({frame.origin.x, frame.origin.y - change, frame.size.width, frame.size.height + change}, true, true);
}

void C::mouseUp(const objc::Ref<ns::Event>& event) {
  // With several modifiers held, the first match in the order shift, control, option, command
  // decides. A null event counts as a plain click, which the logo code then ignores.
  const std::uint64_t flags = event ? event->modifierFlags() : 0;
  if (flags & ns::Event::shift)
    advanceCrashSimulation(Kind::fatalError);
  else if (flags & ns::Event::control)
    advanceCrashSimulation(Kind::messageToDeallocatedInstance);
  else if (flags & ns::Event::option)
    advanceCrashSimulation(Kind::overRelease);
  else if (flags & ns::Event::command)
    advanceCrashSimulation(Kind::unhandledDotNETException);
  else {
    // A plain click starts the crash count over, so the modified clicks have to follow one another
    // without a break. They share one counter, whichever modifier is used.
    crashSimulationClickCount_ = 0;
    advanceAlternateLogoEasterEgg(event);
  }
}

void C::advanceCrashSimulation(Kind kind) {
  // Counting from zero, fifteen clicks only advance the counter and the sixteenth goes on; the
  // kind is that of the last click.
  if (crashSimulationClickCount_ <= 14) {
    ++crashSimulationClickCount_;
    return;
  }
  // When a requester is set, it receives the kind in place of the simulator.
  if (crashRequester_) {
    crashRequester_(kind);
    return;
  }
  switch (kind) {
    case Kind::unhandledDotNETException:
      crashSimulator_->simulateCrashByThrowingUnhandledDotNETException("A simulated unhandled .NET Exception");
      break;
    case Kind::messageToDeallocatedInstance: crashSimulator_->simulateCrashBySendingMessageToDeallocatedInstance();
    case Kind::overRelease: crashSimulator_->simulateCrashByOverReleasing();
    case Kind::fatalError: crashSimulator_->simulateCrashUsingFatalError("A simulated fatalError crash");
  }
}

void C::advanceAlternateLogoEasterEgg(const objc::Ref<ns::Event>& event) {
  const auto w = isWindowLoaded() ? window() : nullptr;
  const auto logo = imageViewLogo();
  if (!w || !logo || !event) return;
  const double height = w->frame().size.height;
  const double y = event->locationInWindow().y;
  // Window coordinates start at the bottom. With a height of 337 and a logo of 128, clicks count
  // from y 209 to 316; the horizontal position is not looked at.
  if (y < height - logo->frame().size.height || y > height - titleBarStrip) return;
  // The first click on the logo only arms the effect and changes nothing visible.
  if (!easterEggStarted_) {
    easterEggStarted_ = true;
    return;
  }
  if (imageAlpha_ > 0.1) {
    ++clickCount_;
    // Fades slowly at first, by 0.025 while the opacity is above 0.9, then by 0.1, letting the
    // alternate logo behind show through.
    imageAlpha_ -= imageAlpha_ > 0.9 ? 0.025 : 0.1;
    objc::send(objc::Value(logo->animator()), "setAlphaValue:", imageAlpha_);
    std::string bar;
    // Draws the progress bar with an arrow at the index of the click count: a count of 3 gives
    // three equals signs, the arrow and ten more signs. A count beyond the last index leaves no
    // arrow.
    for (std::size_t i = 0; i < barLength; ++i) bar += static_cast<std::int64_t>(i) == clickCount_ ? "\u2192" : "=";
    w->setTitle(aboutTitle() + " [" + bar + "]");
  } else {
    // The fade has run its course: the remaining opacity is removed and the title changes for
    // good, as further clicks only repeat this branch.
    objc::send(objc::Value(logo->animator()), "setAlphaValue:", 0.0);
    w->setTitle(localizer_->localize("About the good old times"));
  }
}
