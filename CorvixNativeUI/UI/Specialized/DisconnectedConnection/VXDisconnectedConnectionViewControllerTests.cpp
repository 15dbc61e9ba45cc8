#include "CorvixNativeUI/UI/Specialized/DisconnectedConnection/VXDisconnectedConnectionViewController.h"

#include <gtest/gtest.h>
#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>

#include <chrono>

#include "Platform/Dispatch/Clock.h"
#include "Platform/AppKit/InterfaceBuilders.h"
#include "Platform/AppKit/StatusImages.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Dispatch/Queue.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/ObjC/Class.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/LoopbackTCPListener.h"
#include "testsupport/RecordingLocalizer.h"
#include "testsupport/RecordingLogger.h"

namespace {

using namespace std::chrono_literals;
using C = VXDisconnectedConnectionViewController;
// Upper limit of a wait on the run loop in real time; a wait ends as soon as its condition holds,
// so only a failing test takes this long.
constexpr auto patience = 20s;

// Variants of the interface file: the real one with an outlet left unconnected.
objc::Ref<ns::Window> without(const objc::Id& owner, void (C::*clear)(const objc::Ref<ns::TextField>&)) {
  // The real file is built first, which connects the owner's outlets; clearing one afterwards
  // leaves the rest as they would be in use.
  auto window = ns::InterfaceBuilders::build(C::interfaceFileName, owner);
  (std::static_pointer_cast<C>(owner).get()->*clear)(nullptr);
  return window;
}
// Registers the variants while the program's statics are initialised. The "threadsafe" death tests
// start the binary afresh, so the names have to be added this way to exist in the child process as
// well.
const bool variants = [] {
  ns::InterfaceBuilders::add("DisconnectedWithoutSubtitle2",
                             [](const objc::Id& owner) { return without(owner, &C::setTextFieldSubtitle2); });
  // without() takes setters for text fields, so the image view here and the box below each need
  // their own builder.
  ns::InterfaceBuilders::add("DisconnectedWithoutStatus", [](const objc::Id& owner) {
    auto window = ns::InterfaceBuilders::build(C::interfaceFileName, owner);
    std::static_pointer_cast<C>(owner)->setImageViewStatus(nullptr);
    return window;
  });
  ns::InterfaceBuilders::add("DisconnectedWithoutBox", [](const objc::Id& owner) {
    auto window = ns::InterfaceBuilders::build(C::interfaceFileName, owner);
    std::static_pointer_cast<C>(owner)->setBoxMain(nullptr);
    return window;
  });
  return true;
}();

// The managed program's delegate: answers whether to monitor, and keeps what it heard.
struct Delegate {
  bool monitor = true;
  std::vector<std::string> heard;
  // The handler captures this, so a Delegate must stay where it was made: a copy would share the
  // object and still record into the original.
  objc::Ref<objc::ForeignObject> object = objc::ForeignObject::make(
      {"VXDisconnectedConnectionViewControllerDelegate"}, [this](objc::Selector selector, std::span<const objc::Value>) {
        // Recorded before answering, so the monitoring question shows up in heard along with the
        // button messages. Tests that look at buttons alone clear the list first.
        heard.emplace_back(selector.name());
        if (selector.name() == "disconnectedConnectionViewControllerShouldMonitorConnectionState:") return objc::Value(monitor);
        return objc::Value();
      });
};

class VXDisconnectedConnectionViewControllerTests : public ::testing::Test {
 protected:
  // The body runs after the members below are initialised, so locale_ and zone_ already hold the
  // process's own defaults when these are replaced.
  VXDisconnectedConnectionViewControllerTests() {
    ns::Clock::shared().useVirtualTime(true);
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("en_US"), status);
    // ICU takes ownership of the zone passed to adoptDefault, so it must not be deleted here.
    icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("America/New_York"));
  }
  ~VXDisconnectedConnectionViewControllerTests() override {
    // Drains queued work while the clock is still virtual and the members are alive, so that
    // nothing from this test runs during the next one.
    settle();
    ns::Clock::shared().reset();
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(locale_, status);
    // release() hands the saved zone to ICU and leaves zone_ empty; keeping it would free the zone
    // twice.
    icu::TimeZone::adoptDefault(zone_.release());
  }

  objc::Ref<C> controller(std::uint16_t port, const std::string& host = "127.0.0.1", bool withDelegate = true,
                          const objc::Ref<ns::Image>& icon = nullptr) {
    // Made by alloc and the full selector, so the conversion of each argument from a runtime value
    // is covered too. The port travels as a 64-bit integer.
    const objc::Value made = objc::send(
        objc::send(objc::Value(objc::getClass("VXDisconnectedConnectionViewController")), "alloc"),
        "initWithLocalizer:logger:connectionID:connectionName:connectionIcon:connectionHostname:connectionPort:",
        keys_.object(), logger_, "F9C2", "Build server", icon, host, std::int64_t(port));
    auto controller = objc::from<objc::Ref<C>>(made);
    // The delegate must be set before view() is called, since the question whether to monitor is
    // asked while the view is set up.
    if (withDelegate) objc::send(made, "setDelegate:", delegate_.object);
    return controller;
  }
  // Lets the socket callbacks queued so far run, then the main-queue work they queued.
  static void settle() {
    dispatch::Queue::global(dispatch::QoS::background).syncBarrier([] {});
    bool done = false;
    dispatch::Queue::main().async([&] { done = true; });
    // The marker block queues behind main-queue work already waiting, so done means that work has
    // run. A failed ASSERT leaves settle() but not the test that called it.
    ASSERT_TRUE(ns::RunLoop::main().runUntil([&] { return done; }, patience));
  }
  static bool shows(const objc::Ref<C>& controller, const char* image, const std::string& tip) {
    return ns::RunLoop::main().runUntil([&] {
      // Tooltip and image are compared in the same turn, so a half-changed status does not pass.
      // Images compare by identity, not by content.
      const auto status = controller->imageViewStatus();
      return status->toolTip() == tip && status->image() == ns::Image::imageNamed(image);
    }, patience);
  }
  static std::string icuShort(ns::Date date) {
    const std::unique_ptr<icu::DateFormat> formatter(
        icu::DateFormat::createDateTimeInstance(icu::DateFormat::kShort, icu::DateFormat::kShort, icu::Locale::getDefault()));
    icu::UnicodeString text;
    // ICU counts milliseconds where the date gives seconds: 1.5 becomes 1500.
    formatter->format(date.timeIntervalSince1970() * 1000.0, text);
    std::string result;
    text.toUTF8String(result);
    return result;
  }

  icu::Locale locale_ = icu::Locale::getDefault();
  std::unique_ptr<icu::TimeZone> zone_{icu::TimeZone::createDefault()};
  RecordingLocalizer keys_;
  objc::Ref<RecordingLogger> logger_ = RecordingLogger::make();
  Delegate delegate_;
};

TEST_F(VXDisconnectedConnectionViewControllerTests, TheProbeShowsWhetherTheHostAnswers) {
  LoopbackTCPListener listener;
  const auto open = controller(listener.port());
  // Asking for the view loads it, and loading starts the probe; there is no separate start call.
  open->view();
  EXPECT_FALSE(open->imageViewStatus()->isHidden());
  EXPECT_TRUE(open->imageViewStatus()->isEnabled());
  ASSERT_TRUE(shows(open, ns::ImageNameStatusAvailable, "Available"));
  // Shows that the status came from a connection that really reached the listener.
  EXPECT_TRUE(ns::RunLoop::main().runUntil([&] { return listener.takeWaitingConnections() > 0; }, patience));
  EXPECT_EQ(open->portMonitor()->interval(), 5.0);

  const auto closed = controller(LoopbackTCPListener::closedPort());
  closed->view();
  ASSERT_TRUE(shows(closed, ns::ImageNameStatusUnavailable, "Unavailable"));

  // A connect that hangs shows as connecting only once it has lasted half a second.
  FullLoopbackTCPListener full;
  const auto hanging = controller(full.port());
  hanging->view();
  settle();
  // The connect is pending but the clock has not moved, so neither image nor text has been set
  // yet.
  EXPECT_EQ(hanging->imageViewStatus()->image(), nullptr);
  EXPECT_EQ(hanging->imageViewStatus()->toolTip(), std::nullopt);
  ns::Clock::shared().advance(0.5);
  ASSERT_TRUE(shows(hanging, ns::ImageNameStatusPartiallyAvailable, "Connecting\u2026"));

  // Each status text is asked once however often shown; "N/A" never.
  objc::send(objc::Value(open->portMonitor()), "timerDidFire:", objc::Value());
  objc::send(objc::Value(closed->portMonitor()), "timerDidFire:", objc::Value());
  // Both repeat probes must finish before the clock moves another half second, or they too could
  // show as connecting and disturb the counts below.
  ASSERT_TRUE(ns::RunLoop::main().runUntil([&] {
    return open->portMonitor()->status() == VXPortMonitorStatus::available &&
           closed->portMonitor()->status() == VXPortMonitorStatus::unavailable;
  }, patience));
  ns::Clock::shared().advance(0.5);
  settle();
  ASSERT_TRUE(shows(open, ns::ImageNameStatusAvailable, "Available"));
  ASSERT_TRUE(shows(closed, ns::ImageNameStatusUnavailable, "Unavailable"));
  EXPECT_EQ(keys_.count("Available"), 1u);
  EXPECT_EQ(keys_.count("Unavailable"), 1u);
  // This one request comes from the hanging controller. The key has no ellipsis although the
  // tooltip shown above ends in one.
  EXPECT_EQ(keys_.count("Connecting"), 1u);
  EXPECT_EQ(keys_.count("N/A"), 0u);
}

TEST_F(VXDisconnectedConnectionViewControllerTests, WithoutADelegatesYesAHostOrAPortNothingIsProbed) {
  LoopbackTCPListener listener;
  const auto noDelegate = controller(listener.port(), "127.0.0.1", false);
  // The fixture's delegate says yes, so a refusal needs a delegate of its own.
  Delegate declining;
  declining.monitor = false;
  const auto declined = controller(listener.port(), "127.0.0.1", false);
  declined->setDelegate(declining.object->adapter<VXDisconnectedConnectionViewControllerDelegate>());
  const auto noHost = controller(listener.port(), "");
  const auto noPort = controller(0);
  // Three of the four carry the port of a live listener, so a stray probe would be counted below;
  // for port 0 the missing monitor is the evidence.
  for (const auto& placeholder : {noDelegate, declined, noHost, noPort}) {
    placeholder->view();
    EXPECT_TRUE(placeholder->imageViewStatus()->isHidden());
    EXPECT_FALSE(placeholder->imageViewStatus()->isEnabled());
    EXPECT_EQ(placeholder->portMonitor(), nullptr);
  }
  settle();
  EXPECT_EQ(listener.takeWaitingConnections(), 0u) << "no connection reached the listener";
  // No delegate: the buttons tell nobody.
  noDelegate->buttonConnect()->performClick();
  settle();
}

TEST_F(VXDisconnectedConnectionViewControllerTests, TheTextsIconAndLoadTimeAppearOnceTheViewLoads) {
  const auto icon = ns::Image::make({32, 32});
  const auto withIcon = controller(0, "", true, icon);
  EXPECT_FALSE(withIcon->isViewLoaded());
  EXPECT_TRUE(keys_.keys().empty()) << "nothing loads before the view is asked for";
  EXPECT_TRUE(delegate_.heard.empty());
  withIcon->view();
  // ASSERT rather than EXPECT, because the date is dereferenced a few lines further down.
  ASSERT_TRUE(withIcon->setUpDate());
  EXPECT_EQ(withIcon->textFieldHeader()->stringValue(), "Build server");
  EXPECT_EQ(withIcon->textFieldSubtitle1()->stringValue(),
            icuShort(*withIcon->setUpDate()) + ": This connection was remotely disconnected.");
  EXPECT_EQ(withIcon->textFieldSubtitle2()->stringValue(), "Please select from the options below\u2026");
  EXPECT_EQ(withIcon->buttonConnect()->title(), "Connect");
  EXPECT_EQ(withIcon->buttonCloseTab()->title(), "Close Tab");
  EXPECT_EQ(withIcon->imageViewHeader()->image(), icon);
  const auto withoutIcon = controller(0);
  withoutIcon->view();
  EXPECT_NE(withoutIcon->imageViewHeader()->image(), nullptr) << "the interface file's image stays";

  // A second awakening changes nothing and starts no second probe.
  LoopbackTCPListener listener;
  const auto probing = controller(listener.port());
  probing->view();
  const auto monitor = probing->portMonitor();
  const auto date = probing->setUpDate();
  probing->textFieldHeader()->setStringValue("changed");
  // Sends the message a second time by hand; the changed header text would be overwritten if
  // set-up ran again.
  objc::send(objc::Value(probing), "awakeFromNib");
  EXPECT_EQ(probing->portMonitor(), monitor);
  EXPECT_EQ(probing->setUpDate(), date);
  EXPECT_EQ(probing->textFieldHeader()->stringValue(), "changed");
  // withIcon, withoutIcon and probing each ask once, which makes 3; a repeated set-up of probing
  // would make it 4. The two with port 0 ask as well, so the question does not depend on having a
  // port.
  EXPECT_EQ(std::count(delegate_.heard.begin(), delegate_.heard.end(),
                       "disconnectedConnectionViewControllerShouldMonitorConnectionState:"),
            3) << "asked once per controller";

  const objc::Value read(probing);
  EXPECT_EQ(*objc::send(read, "connectionID").string(), "F9C2");
  EXPECT_EQ(objc::send(read, "connectionPort").int64Value(), listener.port());
  EXPECT_EQ(objc::send(read, "logger").object()->get(), logger_.get());
}

TEST_F(VXDisconnectedConnectionViewControllerTests, ButtonsReachTheDelegateOneTurnLaterWhileTheControllerLives) {
  auto placeholder = controller(0);
  placeholder->view();
  // Drops the monitoring question asked during loading, leaving just the button messages to
  // compare.
  delegate_.heard.clear();
  placeholder->buttonConnect()->performClick();
  EXPECT_TRUE(delegate_.heard.empty()) << "not at once";
  settle();
  placeholder->buttonCloseTab()->performClick();
  settle();
  EXPECT_EQ(delegate_.heard, (std::vector<std::string>{"disconnectedConnectionViewControllerDidRequestConnect:",
                                                       "disconnectedConnectionViewControllerDidRequestCloseTab:"}));
  // The click has queued its message but the main queue has not run yet, so the controller is gone
  // before delivery.
  placeholder->buttonConnect()->performClick();
  placeholder.reset();
  settle();
  EXPECT_EQ(delegate_.heard.size(), 2u) << "released in between, nothing is sent";
}

TEST_F(VXDisconnectedConnectionViewControllerTests, ReleaseStopsAndFreesTheProbeAndALateStatusTouchesNothing) {
  LoopbackTCPListener listener;
  auto placeholder = controller(listener.port());
  placeholder->view();
  ASSERT_TRUE(shows(placeholder, ns::ImageNameStatusAvailable, "Available"));
  const std::weak_ptr<VXPortMonitor> monitor = placeholder->portMonitor();
  // Called by hand to have a status update waiting on the main queue at the moment of release.
  placeholder->portMonitorDidChangeState(placeholder->portMonitor());
  const std::weak_ptr<C> weak = placeholder;
  placeholder.reset();
  EXPECT_TRUE(weak.expired()) << "no pending status keeps it alive";
  settle();
  EXPECT_TRUE(monitor.expired());
  // Takes away connections made before the release, so that the last count covers new ones alone.
  listener.takeWaitingConnections();
  // Ten seconds span two intervals of 5.0, so a timer still running would have connected again.
  ns::Clock::shared().advance(10);
  settle();
  EXPECT_EQ(listener.takeWaitingConnections(), 0u);
}

TEST_F(VXDisconnectedConnectionViewControllerTests, BadInputFromTheBridgeIsRefused) {
  const objc::Value cls(objc::getClass("VXDisconnectedConnectionViewController"));
  const char* selector =
      "initWithLocalizer:logger:connectionID:connectionName:connectionIcon:connectionHostname:connectionPort:";
  const auto make = [&](const objc::Value& localizer, const objc::Value& logger, const objc::Value& port) {
    return objc::send(objc::send(cls, "alloc"), selector, localizer, logger, "id", "name", objc::Value(), "host", port);
  };
  EXPECT_THROW(make(objc::Value(), objc::Value(logger_), objc::Value(std::int64_t(22))), ns::Exception);
  EXPECT_THROW(make(keys_.object(), objc::Value(), objc::Value(std::int64_t(22))), ns::Exception);
  // 65536 is one above the largest 16-bit port; cut to 16 bits it would turn into 0 instead of
  // being refused.
  EXPECT_THROW(make(keys_.object(), objc::Value(logger_), objc::Value(std::int64_t(65536))), ns::Exception);
  EXPECT_THROW(make(keys_.object(), objc::Value(logger_), objc::Value(std::int64_t(-1))), ns::Exception);
  // 2^63 is one more than a signed 64-bit integer can hold, so it must be refused before any
  // conversion to signed.
  EXPECT_THROW(make(keys_.object(), objc::Value(logger_), objc::Value(std::uint64_t(1) << 63)), ns::Exception);
  // Missing strings are accepted and read back as empty ones, unlike a missing localizer or
  // logger; 65535 is the highest port allowed.
  const objc::Value blank = objc::send(objc::send(cls, "alloc"), selector, keys_.object(), logger_, objc::Value(),
                                       objc::Value(), objc::Value(), objc::Value(), std::int64_t(65535));
  EXPECT_EQ(*objc::send(blank, "connectionName").string(), "");
  EXPECT_EQ(*objc::send(blank, "connectionHostname").string(), "");
  EXPECT_EQ(objc::send(blank, "connectionPort").int64Value(), 65535);
}

TEST(VXDisconnectedConnectionViewControllerDeathTests, MissingOutletsAndRefusedInitialisersStopTheProgram) {
  // Runs each death statement in a freshly started process instead of a bare fork, which matters
  // because queues may already have threads running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  RecordingLocalizer keys;
  const auto logger = RecordingLogger::make();
  EXPECT_DEATH(C::make(keys.localizer(), logger, {}, "DisconnectedWithoutSubtitle2")->view(),
               "the outlet textFieldSubtitle2 is not connected");
  EXPECT_DEATH(C::make(keys.localizer(), logger, {}, "DisconnectedWithoutStatus")->view(),
               "the outlet imageViewStatus is not connected");
  const objc::Value cls(objc::getClass("VXDisconnectedConnectionViewController"));
  // The expected text is a regular expression, hence the escaped parentheses.
  EXPECT_DEATH(objc::send(objc::send(cls, "alloc"), "initWithCoder:", objc::Value()), "init\\(coder:\\) has not been implemented");
  EXPECT_DEATH(objc::send(objc::send(cls, "alloc"), "initWithNibName:bundle:", objc::Value(), objc::Value()),
               "init\\(coder:\\) has not been implemented");
  EXPECT_DEATH(objc::send(cls, "init"), "init");
}

// Counterpart to the death tests: with the box unconnected, set-up still runs through and fills in
// the texts.
TEST(VXDisconnectedConnectionViewControllerBoxTests, OnlyTheBoxMayBeMissing) {
  RecordingLocalizer keys;
  const auto placeholder = C::make(keys.localizer(), RecordingLogger::make(), {"id", "Name", nullptr, "", 0},
                                   "DisconnectedWithoutBox");
  placeholder->view();
  EXPECT_EQ(placeholder->textFieldHeader()->stringValue(), "Name");
}

}  // namespace
