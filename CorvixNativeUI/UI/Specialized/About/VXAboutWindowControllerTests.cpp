#include "CorvixNativeUI/UI/Specialized/About/VXAboutWindowController.h"

#include <gtest/gtest.h>

#include "Platform/AppKit/Application.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/ObjC/Class.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/FakeTools.h"
#include "testsupport/TemporaryBundle.h"
#include "testsupport/UserDriver.h"

namespace {

using objc::Ref;
using C = VXAboutWindowController;
using Kind = C::CrashKind;

// Fills "%@" with the first argument, as the managed program's localizer does.
objc::Value fillingLocalizer() {
  // One handler answers whatever selector is sent: the first argument is the text, the second an
  // array of values to fill in. The text "Hello %@" with the array {"Bob"} comes back as "Hello
  // Bob", which lets the tests expect plain English strings.
  return objc::Value(objc::ForeignObject::make({"VXLocalizer"}, [](objc::Selector, std::span<const objc::Value> args) {
    std::string text = args.empty() || !args[0].string() ? "" : *args[0].string();
    // Without an array, with an empty one or without a "%@" the text comes back as it was. Just
    // the first "%@" is replaced.
    if (args.size() > 1 && args[1].array() && !args[1].array()->empty())
      if (const auto at = text.find("%@"); at != std::string::npos) text.replace(at, 2, *(*args[1].array())[0].string());
    return objc::Value(text);
  }));
}

class VXAboutWindowControllerTests : public ::testing::Test {
 protected:
  // The application object is shared by the whole process, so windows and state left by one test
  // would otherwise reach the next.
  void TearDown() override { ns::Application::shared()->reset(); }

  // Rewrites the one bundle's information first and only then builds the controller from it, so
  // every call can choose its own version and website.
  Ref<C> make(const std::string& version, const std::vector<std::string>& credits = {"Alpha", "Beta lib"},
              const std::string& website = "<string>https://corvix.example/</string>") {
    bundle_.writeInfo({{"CFBundleName", "<string>Corvix</string>"},
                       {"CFBundleVersion", "<string>" + version + "</string>"},
                       {"CFBundleShortVersionString", "<string>6.1</string>"},
                       {"NSHumanReadableCopyright", "<string>© Corvane</string>"},
                       {"AppURL", website}});
    // The message takes an array of runtime values, so the strings are wrapped one by one.
    objc::Array lines;
    for (const auto& line : credits) lines.emplace_back(line);
    // Goes through alloc and the full selector rather than a C++ call, so the registration and the
    // argument conversion are tested too.
    const auto resources = objc::send(objc::send(objc::Value(objc::getClass("VXAboutWindowControllerResources")), "alloc"),
                                      "initWithThirdPartyCredits:logoImage:logoImageDark:alternateLogoImage:"
                                      "alternateLogoImageDark:",
                                      objc::Value(std::move(lines)), objc::Value(logo_), objc::Value(logoDark_),
                                      objc::Value(alternate_), objc::Value(alternateDark_));
    auto controller = objc::send<Ref<C>>(
        objc::send(objc::Value(objc::getClass("VXAboutWindowController")), "alloc"),
        "initWithLocalizer:appBundleInfo:crashSimulator:resources:", fillingLocalizer(),
        objc::Value(VXCorvixAppBundleInfo::make(ns::Bundle::atPath(bundle_.path()))), objc::Value(simulator_), resources);
    // The function captures the fixture, so a controller must not send requests after the test has
    // ended. The controllers here are locals of the tests and go first.
    controller->setCrashRequester([this](Kind kind) { requests_.push_back(kind); });
    return controller;
  }
  // Shows it modally; the work runs as the user while it is open, then the window is closed.
  void showAndRun(const Ref<C>& controller, const Ref<ns::Window>& parent, std::function<void()> work) {
    // Has to be set up before the show call below, which does not return while the window is open.
    driver_.whenModal([&, work](const Ref<ns::Window>& window) {
      // Another window running modally, or this one before it is visible, gets neither the work
      // nor the closing click.
      if (window != controller->window() || !window->isVisible()) return;
      work();
      // Ends the modal session, which lets the show call return.
      driver_.click(controller->buttonClose());
    });
    objc::send(objc::Value(controller), "showWindowModalCenteredToParentWindow:", objc::Value(parent));
    EXPECT_FALSE(controller->window()->isVisible()) << "the call returns once the window has closed";
  }
  // A click at a height of the window (from its bottom edge), with the modifiers.
  void clickAt(const Ref<C>& controller, double y, std::uint64_t modifiers = 0) {
    // The content view fills the full height of the window, title bar included, so on a window 337
    // high a y of 327 lies 10 points below the top edge.
    const auto content = controller->window()->contentView();
    driver_.click(content, 0, {10, y}, modifiers);
  }

  TemporaryBundle bundle_{"Corvix.app"};
  UserDriver driver_;
  Ref<VXCrashSimulator> simulator_ = VXCrashSimulator::make();
  std::vector<Kind> requests_;
  // Four separate objects of equal size: the tests compare references, so a mix-up of light and
  // dark or of normal and alternate shows.
  Ref<ns::Image> logo_ = ns::Image::make({256, 128});
  Ref<ns::Image> logoDark_ = ns::Image::make({256, 128});
  Ref<ns::Image> alternate_ = ns::Image::make({256, 128});
  Ref<ns::Image> alternateDark_ = ns::Image::make({256, 128});
};

// The last version part decides the channel in these cases: 5, or no fourth part at all, reads as
// Beta, while 1000 and 0 read as Stable. A stable version shows the short "6.1" in its line, but
// the credits text keeps the full number. Credits are parted by three newlines, and an empty list
// leaves just the heading.
TEST_F(VXAboutWindowControllerTests, VersionLinesFollowTheChannelAndTheCreditsAreJoined) {
  const struct {
    const char* version;
    std::vector<std::string> credits;
    const char* versionLine;
    const char* creditsText;
  } cases[] = {
      {"6.1.0.5", {"A"}, "Version 6.1.0.5 (Beta)", "Version 6.1.0.5 (Beta)\n\n3rd Party Code Credits:\n\nA"},
      {"6.1.0.1000", {"A", "B"}, "Version 6.1",
       "Version 6.1.0.1000 (Stable)\n\n3rd Party Code Credits:\n\nA\n\n\nB"},
      {"6.1.0.0", {}, "Version 6.1", "Version 6.1.0.0 (Stable)\n\n3rd Party Code Credits:\n\n"},
      {"6.1.0", {"A"}, "Version 6.1.0 (Beta)", "Version 6.1.0 (Beta)\n\n3rd Party Code Credits:\n\nA"},
  };
  for (const auto& c : cases) {
    const auto controller = make(c.version, c.credits);
    // Asking for the window is enough to load and fill it, so the texts can be read without
    // showing it.
    const auto window = controller->window();
    EXPECT_EQ(window->title(), "About Corvix");
    EXPECT_EQ(controller->textFieldVersion()->stringValue(), c.versionLine) << c.version;
    EXPECT_EQ(controller->textViewThirdPartyCredits()->string(), c.creditsText) << c.version;
    EXPECT_EQ(controller->textFieldCopyright()->stringValue(), "\n© Corvane");
    EXPECT_EQ(controller->buttonMoreInformation()->title(), "More information");
    EXPECT_EQ(controller->buttonWebsite()->title(), "Website");
    EXPECT_EQ(controller->imageViewLogo()->image(), logo_);
    EXPECT_DOUBLE_EQ(controller->boxTopContainer()->fillColor()->whiteComponent(), 1.0);
    // As the delegate, the controller gets windowWillClose.
    EXPECT_EQ(window->delegate(), controller);
  }
}

TEST_F(VXAboutWindowControllerTests, ShowingSizesCentresAndRunsModallyAndMoreInformationGrowsDownwards) {
  const auto parent = ns::Window::make({100, 100, 1000, 800});
  parent->makeKeyAndOrderFront();
  const auto controller = make("6.1.0.5");
  showAndRun(controller, parent, [&] {
    const auto window = controller->window();
    const auto p = parent->frame();
    // Half of 549 is 274.5 and half of 337 is 168.5. A parent at (100, 100) sized 1000 by 800 has
    // its middle at (600, 500), which puts the window's origin at (325.5, 331.5).
    EXPECT_EQ(window->frame(), (ns::Rect{p.midX() - 274.5, p.midY() - 168.5, 549, 337}));
    EXPECT_TRUE(window->styleMask() & ns::Window::fullSizeContentView);
    EXPECT_TRUE(window->titlebarAppearsTransparent());
    // The button has an empty frame but must stay enabled, as showAndRun closes the window by
    // clicking it.
    EXPECT_EQ(controller->buttonClose()->frame(), ns::Rect{});
    EXPECT_EQ(controller->buttonAlternateClose()->alphaValue(), 0);
    EXPECT_TRUE(controller->buttonClose()->isEnabled());
    // The origin is at the bottom left, so a taller window grows upwards unless its origin is
    // lowered too. Comparing the top edge before and after catches that.
    const double top = window->frame().maxY();
    driver_.click(controller->buttonMoreInformation());
    // 337 + 92 = 429.
    EXPECT_EQ(window->frame().size.height, 429);
    EXPECT_EQ(controller->buttonMoreInformation()->title(), "Less information");
    EXPECT_EQ(window->frame().maxY(), top);
    driver_.click(controller->buttonMoreInformation());
    EXPECT_EQ(window->frame().size.height, 337);
    EXPECT_EQ(controller->buttonMoreInformation()->title(), "More information");
    EXPECT_EQ(window->frame().maxY(), top);
  });

  const auto alone = make("6.1.0.5");
  // Read before the window is shown, as the place it must still have afterwards.
  const auto origin = alone->window()->frame().origin;
  showAndRun(alone, nullptr, [&] {
    EXPECT_EQ(alone->window()->frame(), (ns::Rect{origin, {549, 337}})) << "without a parent the origin stays";
  });
}

TEST_F(VXAboutWindowControllerTests, PlainClicksOnTheLogoFadeItStepByStepAndChangeTheTitle) {
  const auto controller = make("6.1.0.5");
  showAndRun(controller, nullptr, [&] {
    const auto window = controller->window();
    const auto logo = controller->imageViewLogo();
    // The lowest height that still counts as a click on the logo, whose image view reaches up to
    // the window's top.
    const double band = 337 - logo->frame().size.height;
    // Height 327 falls in the strip at the top, which begins above 337 - 21 = 316.
    clickAt(controller, 337 - 10);
    clickAt(controller, band - 1);
    EXPECT_EQ(window->title(), "About Corvix") << "the top 21 points and below the band count nothing";
    // Both ends of the range count: this click lies exactly on the lower one, and the click at 316
    // below exactly on the upper one.
    clickAt(controller, band);
    EXPECT_EQ(window->title(), "About Corvix") << "the first counted click only starts";
    clickAt(controller, 337 - 21);
    EXPECT_EQ(window->title(), "About Corvix [=\u2192============]");
    // The second counted click takes off 0.025. Fourteen such steps up to the fifteenth click
    // would still leave 0.65, so the later steps have to be larger for the logo to vanish.
    EXPECT_DOUBLE_EQ(logo->alphaValue(), 0.975);
    // Twelve more clicks. The arrow moves one place with each, from the second place after click 2
    // to the last after click 14.
    for (int click = 3; click <= 14; ++click) clickAt(controller, band + 5);
    EXPECT_EQ(window->title(), "About Corvix [=============\u2192]");
    EXPECT_GT(logo->alphaValue(), 0.0);
    // The fifteenth counted click ends the fade: the arrow title gives way to the final one and
    // the alpha is exactly 0.
    clickAt(controller, band + 5);
    EXPECT_EQ(window->title(), "About the good old times");
    EXPECT_EQ(logo->alphaValue(), 0.0);

    // An appearance switch swaps the images, keeps the fade and the credits colour.
    const auto creditsColor = controller->textViewThirdPartyCredits()->textColor();
    window->setAppearance(ns::Appearance::darkAqua());
    // The new images need not be in place when setAppearance returns, so the test waits for the
    // dark logo before it checks the rest.
    ASSERT_TRUE(driver_.waitUntil([&] { return controller->imageViewLogo()->image() == logoDark_; }));
    EXPECT_EQ(controller->imageViewAlternateLogo()->image(), alternateDark_);
    EXPECT_DOUBLE_EQ(controller->boxTopContainer()->fillColor()->whiteComponent(), 0.1);
    EXPECT_EQ(logo->alphaValue(), 0.0);
    EXPECT_EQ(controller->textViewThirdPartyCredits()->textColor(), creditsColor);
  });
}

TEST_F(VXAboutWindowControllerTests, SixteenModifierClicksInARowRequestTheModifiersCrash) {
  const auto controller = make("6.1.0.5");
  showAndRun(controller, nullptr, [&] {
    // Fifteen clicks, one short of a request.
    for (int i = 0; i < 15; ++i) clickAt(controller, 20, ns::Event::command);
    clickAt(controller, 20);
    // Had the plain click not cleared the count, the first of these would already be the
    // sixteenth.
    for (int i = 0; i < 15; ++i) clickAt(controller, 20, ns::Event::shift);
    EXPECT_TRUE(requests_.empty()) << "a plain click starts the count again";
    // The sixteenth in a row sends the first request. From here on each modifier click sends one,
    // and changing the modifier does not restart the count.
    clickAt(controller, 20, ns::Event::shift);
    clickAt(controller, 20, ns::Event::shift | ns::Event::control);
    clickAt(controller, 20, ns::Event::control);
    clickAt(controller, 20, ns::Event::option);
    clickAt(controller, 20, ns::Event::command);
    // In click order: shift, shift with control, control, option, command. The second entry shows
    // that shift goes before control.
    EXPECT_EQ(requests_, (std::vector<Kind>{Kind::fatalError, Kind::fatalError, Kind::messageToDeallocatedInstance,
                                            Kind::overRelease, Kind::unhandledDotNETException}));
  });

  // Through the crash simulator itself: without its delegate a managed exception does nothing.
  const auto real = make("6.1.0.5");
  real->setCrashRequester(nullptr);
  showAndRun(real, nullptr, [&] {
    // Clicks 16, 17 and 18 each make a request, and the test passes if the process is still
    // running afterwards.
    for (int i = 0; i < 18; ++i) clickAt(real, 20, ns::Event::command);
  });
}

TEST_F(VXAboutWindowControllerTests, WebsiteOpensTheBundlesAddressOrTheFallback) {
  FakeTools tools;
  tools.add("xdg-open");
  // The second entry is an integer where a string is expected, so the address cannot be used. Its
  // empty expected value marks the fallback case for the check below.
  for (const auto& [entry, expected] : {std::pair<std::string, std::string>{"<string>https://corvix.example/</string>",
                                                                            "https://corvix.example/"},
                                        {"<integer>3</integer>", ""}}) {
    const auto controller = make("6.1.0.5", {}, entry);
    // The recorded calls add up over both rounds, so each round looks for one more than before.
    const auto before = tools.calls("xdg-open").size();
    // Loads the window without showing it; the action is then sent directly, with no modal
    // session.
    controller->window();
    objc::send(objc::Value(controller), "buttonWebsite_action:", objc::Value());
    // The tool runs as a process of its own, so its call may be recorded only after the action has
    // returned.
    ASSERT_TRUE(driver_.waitUntil([&] { return tools.calls("xdg-open").size() == before + 1; }, 10));
    const auto opened = tools.calls("xdg-open").back().arguments;
    ASSERT_EQ(opened.size(), 1u);
    if (!expected.empty())
      EXPECT_EQ(opened[0], expected);
    else
      EXPECT_EQ(opened[0], controller->appBundleInfo()->appWebsiteURL()->absoluteString()) << "the fallback";
  }
}

TEST_F(VXAboutWindowControllerTests, NilInputsAreRefused) {
  const auto cls = objc::Value(objc::getClass("VXAboutWindowController"));
  // Both the bundle information and the resources are nil here.
  EXPECT_THROW(objc::send(objc::send(cls, "alloc"), "initWithLocalizer:appBundleInfo:crashSimulator:resources:",
                          fillingLocalizer(), objc::Value(), objc::Value(simulator_), objc::Value()),
               ns::Exception);
  // Just the dark logo is missing, which shows that a single nil image is enough for a refusal.
  EXPECT_THROW(objc::send(objc::send(objc::Value(objc::getClass("VXAboutWindowControllerResources")), "alloc"),
                          "initWithThirdPartyCredits:logoImage:logoImageDark:alternateLogoImage:alternateLogoImageDark:",
                          objc::Value(objc::Array{}), objc::Value(logo_), objc::Value(), objc::Value(alternate_),
                          objc::Value(alternateDark_)),
               ns::Exception);
}

TEST(VXAboutWindowControllerDeathTests, UnsupportedInitializersStopTheProgram) {
  const auto cls = objc::Value(objc::getClass("VXAboutWindowController"));
  // The pattern is a regular expression matched against the dying process's error output, hence
  // the escaped brackets.
  EXPECT_DEATH(objc::send(objc::send(cls, "alloc"), "initWithCoder:", objc::Value()),
               "init\\(coder:\\) has not been implemented");
  EXPECT_DEATH(objc::send(objc::send(cls, "alloc"), "initWithWindow:", objc::Value()), "VXAboutWindowController");
  EXPECT_DEATH(objc::send(objc::send(objc::Value(objc::getClass("VXAboutWindowControllerResources")), "alloc"), "init"),
               "VXAboutWindowControllerResources");
}

}  // namespace
