/*
 * Tests the computer picker window through whole modal runs. A scripted user, set with whenModal
 * before each run, presses buttons or clicks rows while run() is still waiting, and the checks
 * afterwards cover the returned text, the selectors the delegate heard, the sheet count and the
 * log. The fixture sends the run through its selector, as the managed program would, so argument
 * and result conversion are tested too. One test publishes real services through Avahi, and the
 * last expects the process to die.
 */
#include "CorvixNativeUI/UI/Specialized/ComputerPicker/VXComputerPickerWindowController.h"

#include <gtest/gtest.h>

#include "CorvixNativeUI/Desktop/Extensions/AppKit/ApplicationAdditions.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/InterfaceBuilders.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/AvahiTesting.h"
#include "testsupport/RecordingLocalizer.h"
#include "testsupport/RecordingLogger.h"
#include "testsupport/UserDriver.h"

namespace {

using C = VXComputerPickerWindowController;
using Logged = RecordingLogger::Entry;

// hosts is the text the picker starts with: given "host-a", an OK without typing returns "host-a".
objc::Ref<VXComputerPickerSettings> settings(bool bonjour, bool custom, std::string hosts = "") {
  return VXComputerPickerSettings::make({bonjour, custom, true, false, {}, std::move(hosts)});
}

objc::Ref<VXComputerPickerViewControllerResources> resources() {
  // A function-local static, so the images are made when a test first asks for them and are then
  // shared by the later ones.
  static const auto made = VXComputerPickerViewControllerResources::make(ns::Image::make({32, 32}), ns::Image::make({32, 32}));
  return made;
}

// The managed program's delegate: what it heard, and the hosts text at that moment.
struct Delegate {
  std::vector<std::string> heard;
  // Makes the handler throw after it has noted the selector, so heard still shows the call.
  bool raise = false;
  // The handler captures this, so a Delegate must stay where it was made; a copy would share an
  // object that still writes to the original.
  objc::Ref<objc::ForeignObject> object = objc::ForeignObject::make(
      {"VXComputerPickerWindowControllerDelegate"}, [this](objc::Selector selector, std::span<const objc::Value>) {
        heard.emplace_back(selector.name());
        if (raise) throw ns::Exception("NSGenericException", "the delegate broke");
        return objc::Value();
      });
};

// The value is only a vehicle: initialising it registers both extra interface files before the
// tests run.
const bool variants = [] {
  ns::InterfaceBuilders::add("ComputerPickerWindowWithoutPlaceholder", [](const objc::Id& owner) {
    // Builds the usual window, then takes the placeholder outlet away again, so
    // addViewController() stops after loading the window.
    auto window = ns::InterfaceBuilders::build(C::interfaceFileName, owner);
    std::static_pointer_cast<C>(owner)->setViewPlaceholder(nullptr);
    return window;
  });
  // Yields no window at all, for the early return in runAsModalSheetWithParentWindow.
  ns::InterfaceBuilders::add("ComputerPickerWithoutWindow", [](const objc::Id&) { return objc::Ref<ns::Window>(); });
  return true;
}();

class VXComputerPickerWindowControllerTests : public ::testing::Test {
 protected:
  // The usual file goes through the registered initialiser, which covers the registration as well.
  // Another file can only be given through make(), as the selector has no argument for it.
  objc::Ref<C> picker(const std::string& file = C::interfaceFileName) {
    if (file != C::interfaceFileName) return C::make(localizer_.localizer(), logger_, resources(), file);
    const objc::Value made = objc::send(objc::Value(objc::getClass("VXComputerPickerWindowController")),
                                        "initWithLocalizer:logger:resources:", localizer_.object(),
                                        objc::Value(logger_), objc::Value(resources()));
    return objc::from<objc::Ref<C>>(made);
  }
  objc::Ref<ns::Window> visibleParent() {
    auto window = ns::Window::make({0, 0, 800, 600});
    window->makeKeyAndOrderFront();
    return window;
  }
  std::optional<std::string> run(const objc::Ref<C>& controller, const objc::Ref<ns::Window>& parent) {
    const objc::Value answer =
        objc::send(objc::Value(controller), "runAsModalSheetWithParentWindow:", parent ? objc::Value(parent) : objc::Value());
    // Nil becomes nullopt while a string, even an empty one, stays a set optional; the tests need
    // this to tell OK from Cancel.
    return answer.string() ? std::optional(*answer.string()) : std::nullopt;
  }

  UserDriver driver_;
  RecordingLocalizer localizer_;
  objc::Ref<RecordingLogger> logger_ = RecordingLogger::make();
  Delegate delegate_;
};

TEST_F(VXComputerPickerWindowControllerTests, OKGivesTheHostsTextOnATrackedSheetAndCancelNothing) {
  const auto parent = visibleParent();
  const auto controller = picker();
  objc::send(objc::Value(controller), "setSettings:", objc::Value(settings(false, true)));
  objc::send(objc::Value(controller), "setDelegate:", objc::Value(delegate_.object));
  const auto& application = ns::Application::shared();
  // Noted inside the run and checked after it, because the sheet is detached and no longer counted
  // once run() returns.
  bool tracked = false;
  std::vector<std::string> heardBefore;
  driver_.whenModal([&](const objc::Ref<ns::Window>& sheet) {
    tracked = parent->attachedSheet() == sheet && vx_sheetManager(*application)->numberOfSheets() == 1;
    driver_.pressButton(sheet, "OK");
  });
  EXPECT_EQ(run(controller, parent), "") << "OK with nothing typed is the empty text, never nil";
  EXPECT_TRUE(tracked);
  EXPECT_FALSE(parent->attachedSheet());
  EXPECT_EQ(vx_sheetManager(*application)->numberOfSheets(), 0);
  EXPECT_FALSE(controller->window()->isVisible());
  EXPECT_EQ(delegate_.heard, std::vector<std::string>{"computerPickerWindowControllerDidClickOK:"});
  EXPECT_EQ(controller->buttonOK()->title(), "OK");
  EXPECT_EQ(controller->buttonCancel()->title(), "Cancel");
  EXPECT_EQ(logger_->entries(),
            (std::vector<Logged>{{"Showing computer picker window", VXLogLevel::debug, "Application", ""}}));

  // One run per controller: a second ends at once with the first answer.
  driver_.whenModal(nullptr);
  // With no scripted user left, this returns only because modalVal_ still holds okResponse from
  // the first run.
  EXPECT_EQ(run(controller, parent), "");

  const auto second = picker();
  second->setSettings(settings(false, true));
  second->setHosts("a;b");
  second->setDelegate(delegate_.object->adapter<VXComputerPickerWindowControllerDelegate>());
  driver_.whenModal([&](const objc::Ref<ns::Window>& sheet) { driver_.pressButton(sheet, "Cancel"); });
  EXPECT_EQ(run(second, parent), std::nullopt);
  EXPECT_EQ(delegate_.heard.back(), "computerPickerWindowControllerDidClickCancel:");
  // Cancel returns nil but leaves the picker's text alone, and the text comes back with one host a
  // line: "a;b" reads as "a\nb".
  EXPECT_EQ(second->hosts(), "a\nb");
}

TEST_F(VXComputerPickerWindowControllerTests, WithoutAVisibleParentItRunsTitledOnlyAndAnEndFromOutsideGivesNil) {
  // Never ordered front, so it counts as a parent that is not visible.
  const auto hidden = ns::Window::make({0, 0, 800, 600});
  const auto controller = picker();
  controller->setSettings(settings(false, true, "host-a"));
  // Both start at values that fail the checks below, so the test can't pass if the callback never
  // runs.
  std::uint64_t mask = 0;
  bool sheet = true;
  driver_.whenModal([&](const objc::Ref<ns::Window>& shown) {
    mask = shown->styleMask();
    sheet = shown->sheetParent() != nullptr;
    driver_.pressButton(shown, "OK");
  });
  EXPECT_EQ(run(controller, hidden), "host-a");
  // 1 is the titled style bit alone: no close, minimise or resize bit is set.
  EXPECT_EQ(mask, 1u);
  EXPECT_FALSE(sheet);

  const auto aborted = picker();
  aborted->setSettings(settings(false, true, "host-a"));
  aborted->setDelegate(delegate_.object->adapter<VXComputerPickerWindowControllerDelegate>());
  // Ends the modal session without passing through answer(), so modalVal_ stays at
  // continueResponse and the delegate hears nothing.
  driver_.whenModal([&](const objc::Ref<ns::Window>&) { ns::Application::shared()->abortModal(); });
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(run(aborted, visibleParent()), std::nullopt);
  // The loop has to notice the abort promptly; one that waited only for modalVal_ to change would
  // never return.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
  EXPECT_TRUE(delegate_.heard.empty());
  EXPECT_EQ(vx_sheetManager(*ns::Application::shared())->numberOfSheets(), 0);

  EXPECT_EQ(run(picker("ComputerPickerWithoutWindow"), visibleParent()), std::nullopt) << "no window, nil at once";
}

TEST_F(VXComputerPickerWindowControllerTests, SettingsBuildThePickerViewInThePlaceholder) {
  const auto controller = picker();
  // There is no picker view yet to hold the text, so it is dropped rather than kept for later.
  controller->setHosts("ignored");
  EXPECT_FALSE(controller->viewController());
  EXPECT_EQ(controller->hosts(), "");
  controller->setSettings(settings(true, true));
  const auto first = controller->viewController();
  ASSERT_TRUE(first);
  const auto placeholder = controller->viewPlaceholder();
  EXPECT_EQ(first->view()->superview(), placeholder);
  EXPECT_EQ(first->view()->frame(), placeholder->bounds());
  // The six sizing flags add up: 1 + 2 + 4 + 8 + 16 + 32 = 63.
  EXPECT_EQ(first->view()->autoresizingMask(), 63u);
  controller->setSettings(settings(true, true));
  // Equal settings still build a new picker, and the old view must leave the placeholder or two
  // would lie on top of each other.
  EXPECT_NE(controller->viewController(), first);
  EXPECT_FALSE(first->view()->superview());

  // The first view no longer reports double clicks.
  controller->setDelegate(delegate_.object->adapter<VXComputerPickerWindowControllerDelegate>());
  first->tableViewDoubleAction();
  controller->viewController()->tableViewDoubleAction();
  EXPECT_TRUE(delegate_.heard.empty()) << "nothing selected, nothing reported";

  // The window loads but offers no placeholder, so the settings are kept and no picker is made.
  const auto bare = picker("ComputerPickerWindowWithoutPlaceholder");
  bare->setSettings(settings(true, true));
  EXPECT_FALSE(bare->viewController());
}

TEST_F(VXComputerPickerWindowControllerTests, ARaisingDelegateRecordsNoAnswerAndLeavesNoSheetBehind) {
  const auto parent = visibleParent();
  const auto controller = picker();
  controller->setSettings(settings(false, true));
  delegate_.raise = true;
  controller->setDelegate(delegate_.object->adapter<VXComputerPickerWindowControllerDelegate>());
  // The press raises where the user pressed; nothing is answered, so only an end from outside is left.
  driver_.whenModal([&](const objc::Ref<ns::Window>& sheet) {
    // A call that finds the sheet off screen is passed over, so the press and the abort wait for a
    // visible one.
    if (!sheet->isVisible()) return;
    // Caught here so that the exception does not travel through the modal loop. answer() left
    // before recording a response, hence the abort on the next line.
    EXPECT_THROW(controller->buttonOKAction(), ns::Exception);
    ns::Application::shared()->abortModal();
  });
  EXPECT_EQ(run(controller, parent), std::nullopt);
  EXPECT_EQ(controller->modalVal(), C::continueResponse);
  EXPECT_FALSE(parent->attachedSheet());
  EXPECT_EQ(vx_sheetManager(*ns::Application::shared())->numberOfSheets(), 0);
  EXPECT_FALSE(controller->window()->isVisible());

  // A string is not a window, so the selector raises before any sheet is shown.
  EXPECT_THROW(objc::send(objc::Value(controller), "runAsModalSheetWithParentWindow:", "not a window"), ns::Exception);
  // The logger is nil here while the localizer and resources are given, so one missing part is
  // enough to raise.
  EXPECT_THROW(objc::send(objc::Value(objc::getClass("VXComputerPickerWindowController")),
                          "initWithLocalizer:logger:resources:", localizer_.object(), objc::Value(), objc::Value(resources())),
               ns::Exception);
}

TEST_F(VXComputerPickerWindowControllerTests, BrowsersProgressInTheModalRunAndTheChosenRowsAreTheAnswer) {
  CORVIX_REQUIRE_AVAHI();
  // Ends every name published here, so ours() can tell these services from others that the
  // browsers find on the same network.
  const std::string tag = avahiUniqueTag();
  const std::string host = "cvx-" + tag + ".local";
  // Publishes an address record for the host, with -R leaving out the reverse entry. Both services
  // below name this host with -H.
  AvahiPublication address({"-a", "-R", host, "127.0.0.2"});
  AvahiPublication one({"-s", "-H", host, "Mac One " + tag, "_ssh._tcp", "22"});
  AvahiPublication two({"-s", "-H", host, "Two " + tag, "_rfb._tcp", "5900"});
  ASSERT_TRUE(address.established() && one.established() && two.established());
  const auto parent = visibleParent();
  // Returns indexes into the filtered list, which the test uses directly as table rows. They are
  // worked out afresh after the wait, since rows can shift while services arrive.
  const auto ours = [&](const objc::Ref<VXComputerPickerViewController>& view) {
    std::vector<std::int64_t> rows;
    const auto& listed = view->filteredBonjourServices();
    for (std::size_t i = 0; i < listed.size(); ++i)
      if (listed[i]->name().ends_with(tag)) rows.push_back(static_cast<std::int64_t>(i));
    return rows;
  };
  const auto open = [&] {
    auto controller = picker();
    controller->setSettings(VXComputerPickerSettings::make({true, true, true, false, {"_ssh._tcp.", "_rfb._tcp."}, ""}));
    return controller;
  };

  const auto controller = open();
  std::string expected;
  // The sheet and its session each call the user; the user answers once.
  driver_.whenModal([&](const objc::Ref<ns::Window>& sheet) {
    if (!expected.empty()) return;
    const auto view = controller->viewController();
    // The services are found while the modal run is open, so this wait succeeds only if the
    // browsers get their turn inside it.
    ASSERT_TRUE(driver_.waitUntil([&] { return ours(view).size() == 2; }, 30));
    const auto rows = ours(view);
    view->tableViewBonjour()->selectRowIndexes(rows, false);
    // Joins the lines in row order with a newline between them, the form in which hosts() gives
    // several selected rows.
    for (const auto row : rows)
      expected += (expected.empty() ? "" : "\n") + VXComputerPickerViewController::hostsLine(
                                                      *view->filteredBonjourServices()[static_cast<std::size_t>(row)]);
    driver_.pressButton(sheet, "OK");
  });
  const auto answer = run(controller, parent);
  ASSERT_TRUE(answer);
  EXPECT_EQ(*answer, expected);
  // Traces one service through: published as _rfb._tcp on port 5900, it is listed with the
  // protocol VNC and that port.
  EXPECT_NE(answer->find("<Name>Two " + tag + "</Name><Port>5900</Port><Protocol>VNC</Protocol>"), std::string::npos);

  // A double click on a row answers OK with that row.
  const auto clicked = open();
  clicked->setDelegate(delegate_.object->adapter<VXComputerPickerWindowControllerDelegate>());
  std::string line;
  driver_.whenModal([&](const objc::Ref<ns::Window>&) {
    // line is filled just before the click, so a further call for the same run does not click
    // again.
    if (!line.empty()) return;
    const auto view = clicked->viewController();
    ASSERT_TRUE(driver_.waitUntil([&] { return ours(view).size() == 2; }, 30));
    const auto row = ours(view).front();
    line = VXComputerPickerViewController::hostsLine(*view->filteredBonjourServices()[static_cast<std::size_t>(row)]);
    // The last argument is the click count: two clicks make the double click that ends in
    // answer(okResponse).
    driver_.clickRow(view->tableViewBonjour(), row, 2);
  });
  EXPECT_EQ(run(clicked, parent), line);
  // The first controller had no delegate, so the single entry comes from the double click, which
  // is reported just like a press on OK.
  EXPECT_EQ(delegate_.heard, std::vector<std::string>{"computerPickerWindowControllerDidClickOK:"});
}

using VXComputerPickerWindowControllerDeathTests = VXComputerPickerWindowControllerTests;

TEST_F(VXComputerPickerWindowControllerDeathTests, UnsupportedInitialisersStopTheProgram) {
  // Runs the binary afresh for each death check instead of carrying on in a plain fork, which is
  // unreliable once other threads exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const objc::Value cls(objc::getClass("VXComputerPickerWindowController"));
  // The pattern is a regular expression, so the parentheses of the message are escaped.
  EXPECT_DEATH(objc::send(cls, "initWithCoder:", objc::Value()), "init\\(coder:\\) has not been implemented");
  EXPECT_DEATH(objc::send(cls, "initWithWindow:", objc::Value()), "init\\(window:\\)");
  EXPECT_DEATH(objc::send(cls, "init"), "");
}

}  // namespace
