/*
 * Runs alerts in each form VXAlert offers: application-modal, as a sheet with a handler, as a
 * blocking sheet, as a popover, modeless and over a view. The driver plays the user, pressing
 * buttons from a callback while the alert is up. The tests then check which button the result
 * names, when it is reported, and that sheets, windows and references are gone afterwards. Forms
 * that answer later are waited for with waitUntil, while the blocking ones are checked as soon as
 * they return.
 */
#include "CorvixNativeUI/Alerts/Alert/VXAlert.h"

#include <gtest/gtest.h>

#include "CorvixNativeUI/Alerts/ViewModalSheet/ViewModalAlertAdditions.h"
#include "CorvixNativeUI/Intercom/App/VXApp.h"
#include "CorvixNativeUI/Desktop/Extensions/AppKit/ApplicationAdditions.h"
#include "CorvixNativeUI/Desktop/Extensions/AppKit/MenuAdditions.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/Screen.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/UserDriver.h"

namespace {

// The answer has to be arranged before the alert is shown: a modal call does not return until
// something ends it, so a press written after it would come too late.
class VXAlertTests : public testing::Test {
 protected:
  // Presses the shown alert's button of that title, as the user would.
  void pressWhenShown(const std::string& title, bool tickSuppression = false, bool mixed = false) {
    // Captured by value, since the callback runs after pressWhenShown has returned and its
    // parameters are gone.
    driver.whenModal([title, tickSuppression, mixed](const objc::Ref<ns::Window>& window) {
      if (tickSuppression)
        for (const auto& view : window->contentView()->subviews())
          if (const auto box = std::dynamic_pointer_cast<ns::Button>(view);
              box && box->buttonCell()->buttonType() == ns::ButtonType::switchButton) {
            // Mixed is allowed first, because a button that does not allow it cannot take that
            // state.
            box->setAllowsMixedState(mixed);
            box->setState(mixed ? ns::ControlState::mixed : ns::ControlState::on);
          }
      // Comes last, as the press ends the alert and the result takes the check box's state with
      // it.
      UserDriver::findControl(window->contentView(), title)->performClick();
    });
  }
  UserDriver driver;
  const objc::Ref<VXAlertConfiguration> configuration = VXAlertConfiguration::make();
};

TEST_F(VXAlertTests, ThePressedButtonsResultComesBackWithTheSuppressionState) {
  configuration->setShowSuppressionButton(true);
  const objc::Value alert = objc::send(objc::Value(&objc::requireClass("VXAlert")), "initWithConfiguration:", configuration);
  struct Case {
    bool tick;
    bool mixed;
    bool suppressed;
  };
  // One alert object is run three times with a different check box state. A box left alone gives
  // false; a ticked one gives true, and so does one in the mixed state.
  for (const auto& c : {Case{false, false, false}, Case{true, false, true}, Case{true, true, true}}) {
    pressWhenShown("OK", c.tick, c.mixed);
    const auto result = objc::send<objc::Ref<VXAlertResult>>(alert, "runModal");
    EXPECT_EQ(result->pressedButton(), configuration->firstButton());
    EXPECT_EQ(objc::send<std::int64_t>(objc::Value(result), "pressedButtonIndex"), 1);
    EXPECT_EQ(result->suppressionButtonState(), c.suppressed) << c.tick << c.mixed;
  }
}

TEST_F(VXAlertTests, OnlyTheButtonsResponsesPickAButton) {
  configuration->setSecondButton(VXAlertButton::make("Cancel"));
  const auto alert = configuration->createNSAlert();
  struct Case {
    std::int64_t response;
    objc::Ref<VXAlertButton> button;
    VXAlertButtonIndex index;
  };
  // Two buttons answer 1000 and 1001. 999 and 1002 lie just outside that range and abort is no
  // button's response, so these three give an empty button and the index none.
  for (const auto& c : {Case{1000, configuration->firstButton(), VXAlertButtonIndex::first},
                        Case{1001, configuration->secondButton(), VXAlertButtonIndex::second},
                        Case{1002, nullptr, VXAlertButtonIndex::none}, Case{999, nullptr, VXAlertButtonIndex::none},
                        Case{ns::ModalResponse::abort, nullptr, VXAlertButtonIndex::none}}) {
    const auto result = VXAlert::resultFor(alert, configuration, c.response);
    EXPECT_EQ(result->pressedButton(), c.button) << c.response;
    EXPECT_EQ(result->pressedButtonIndex(), c.index) << c.response;
  }
}

// With the second slot empty the alert shows OK and Later. Later therefore sits at position 1 and
// answers 1001, which must lead back to the third button of the configuration and not to the empty
// second slot.
TEST_F(VXAlertTests, AThirdButtonWithoutASecondAnswersAsTheThird) {
  configuration->setThirdButton(VXAlertButton::make("Later"));
  configuration->setShowSuppressionButton(true);
  driver.whenModal([this](const objc::Ref<ns::Window>& window) {
    driver.setAlertCheckBox(window, true);
    driver.pressAlertButton(window, 1);
  });
  const auto result = VXAlert::make(configuration)->runModal();
  EXPECT_EQ(result->pressedButton(), configuration->thirdButton());
  EXPECT_EQ(result->pressedButtonIndex(), VXAlertButtonIndex::third);
  EXPECT_TRUE(result->suppressionButtonState());

  // The same button order is now tried with a click at the middle of OK's frame, so the press
  // depends on where the button lies and not on a direct performClick.
  driver.whenModal([this](const objc::Ref<ns::Window>& window) {
    const auto ok = UserDriver::findControl(window->contentView(), "OK");
    driver.clickAt(window, {ok->frame().midX(), ok->frame().midY()});
  });
  EXPECT_EQ(VXAlert::make(configuration)->runModal()->pressedButtonIndex(), VXAlertButtonIndex::first) << "a click at the button";
}

TEST_F(VXAlertTests, AWindowSheetReportsOnceAndANilWindowRunsModal) {
  const auto window = ns::Window::make({0, 0, 600, 400});
  window->makeKeyAndOrderFront();
  const auto alert = VXAlert::make(configuration);
  std::vector<objc::Ref<VXAlertResult>> results;
  pressWhenShown("OK");
  objc::send(objc::Value(alert), "beginSheetModalForWindow:completionHandler:", window,
             std::function<void(const objc::Ref<VXAlertResult>&)>([&](const objc::Ref<VXAlertResult>& r) { results.push_back(r); }));
  // The call has returned with the sheet still attached, so the result is collected by waiting
  // until the handler has run.
  EXPECT_TRUE(window->attachedSheet());
  ASSERT_TRUE(driver.waitUntil([&] { return !results.empty(); }));
  EXPECT_EQ(results.back()->pressedButtonIndex(), VXAlertButtonIndex::first);
  EXPECT_FALSE(window->attachedSheet());

  // Without a window there is nothing to attach a sheet to. The count is checked with no waiting,
  // which proves that the handler ran inside the call.
  alert->beginSheetModal(nullptr, [&](const objc::Ref<VXAlertResult>& r) { results.push_back(r); });
  EXPECT_EQ(results.size(), 2u) << "application-modal, answered before returning";
  // An empty handler must be accepted: the sheet still ends, and the count stays at 2 because
  // nothing is there to report to.
  alert->beginSheetModal(window, nullptr);
  ASSERT_TRUE(driver.waitUntil([&] { return !window->attachedSheet(); }));
  EXPECT_EQ(results.size(), 2u);
  EXPECT_THROW(objc::send(objc::Value(&objc::requireClass("VXAlert")), "initWithConfiguration:", objc::Value()), ns::Exception);
}

TEST_F(VXAlertTests, AnAlertShownAsAPopoverAnswersWithItsResult) {
  const auto window = ns::Window::make({0, 0, 500, 300});
  const auto anchor = ns::View::make({20, 20, 80, 24});
  window->contentView()->addSubview(anchor);
  configuration->setSecondButton(VXAlertButton::make("Cancel"));
  std::vector<objc::Ref<VXAlertResult>> results;
  VXAlert::make(configuration)->showAsPopover({}, anchor, 2, [&](const objc::Ref<VXAlertResult>& r) { results.push_back(r); });
  // Building the alert links the configuration's button to its platform button, which gives the
  // test a way to press Cancel without searching the popover's window.
  const auto button = configuration->secondButton()->nsButton();
  ASSERT_TRUE(button);
  button->performClick();
  // One press gives one report, checked directly after performClick because the handler runs
  // within it.
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0]->pressedButton(), configuration->secondButton());
}

TEST_F(VXAlertTests, ABlockingSheetIsListedWhileItRunsAndAnswersThePressedButton) {
  const auto window = ns::Window::make({0, 0, 600, 400});
  window->makeKeyAndOrderFront();
  const auto& app = ns::Application::shared();
  bool listed = false;
  // The sheet list is read inside the callback, as runSheetModalForWindow: blocks and the sheet
  // has left the list by the time it returns.
  driver.whenModal([&](const objc::Ref<ns::Window>& sheet) {
    listed = vx_sheetManager(*app)->frontmostSheet() == sheet && sheet->isSheet();
    UserDriver::findControl(sheet->contentView(), "OK")->performClick();
  });
  const auto result = objc::send<objc::Ref<VXAlertResult>>(objc::Value(VXAlert::make(configuration)), "runSheetModalForWindow:", window);
  EXPECT_EQ(result->pressedButtonIndex(), VXAlertButtonIndex::first);
  EXPECT_TRUE(listed) << "the frontmost sheet while it runs";
  EXPECT_EQ(vx_sheetManager(*app)->numberOfSheets(), 0) << "unlisted after";
  EXPECT_FALSE(window->attachedSheet());
}

// Ends a blocking sheet without pressing a button: by aborting the modal loop, by ending every
// sheet through the sheet manager, and by letting the time-out for unanswered alerts run out. Each
// way must give a result with no button and leave no sheet on the window.
TEST_F(VXAlertTests, ABlockingSheetEndedFromOutsideReturnsAtOnceWithNoButton) {
  const auto window = ns::Window::make({0, 0, 600, 400});
  const auto& app = ns::Application::shared();
  struct Case {
    const char* what;
    std::function<void()> end;
  };
  const Case cases[] = {
      {"aborted", [&] { app->abortModal(); }},
      {"ended with every sheet", [&] { vx_sheetManager(*app)->endAllSheets(); }},
  };
  for (const auto& c : cases) {
    driver.whenModal([&](const objc::Ref<ns::Window>&) { c.end(); });
    const auto started = std::chrono::steady_clock::now();
    const auto result = VXAlert::make(configuration)->runSheetModal(window);
    // The one-second limit shows that the call returned because it was ended and did not linger in
    // its loop.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1)) << c.what;
    EXPECT_FALSE(result->pressedButton()) << c.what;
    EXPECT_FALSE(window->attachedSheet()) << c.what;
    EXPECT_EQ(vx_sheetManager(*app)->numberOfSheets(), 0) << c.what;
  }

  std::vector<std::string> told;
  // With the short time-out set and the driver's callback taken away, nobody answers the next
  // sheet. The loop then has to end by itself and pass one message to the function given here.
  app->setUnansweredModalTimeout(0.2, [&](const std::string& message) { told.push_back(message); });
  driver.whenModal(nullptr);
  const auto result = VXAlert::make(configuration)->runSheetModal(window);
  EXPECT_FALSE(result->pressedButton()) << "nobody answered";
  EXPECT_EQ(told.size(), 1u) << "the test is told";
  EXPECT_FALSE(window->attachedSheet());
}

TEST_F(VXAlertTests, AnOpenMenuClosesBeforeTheBlockingSheetAppears) {
  const auto window = ns::Window::make({0, 0, 600, 400});
  window->makeKeyAndOrderFront();
  const auto menu = ns::Menu::make("Actions");
  menu->addItem(ns::MenuItem::make("Delete", std::nullopt, ""));
  objc::Ref<VXAlertResult> result;
  pressWhenShown("OK");
  // The managed program switches the tracking of the active menu on.
  vx_setTrackingActiveMenu(true);
  // The blocking sheet is run from within the menu's own tracking loop, so the two loops are
  // nested: the sheet is answered first, and then track must return.
  driver.whenMenuOpens([&](const objc::Ref<ns::Menu>&) { result = VXAlert::make(configuration)->runSheetModal(window); });
  // A menu left open would hold the loop until the driver's time-out fails the test.
  const auto started = std::chrono::steady_clock::now();
  // track blocks until the menu has closed, so result has been assigned in the callback by the
  // time the lines below read it. False means that no item was chosen.
  EXPECT_FALSE(menu->track(nullptr, {10, 10}, window->contentView())) << "closed without a choice";
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
  EXPECT_FALSE(menu->isTracking());
  // Switched off ahead of the ASSERT, which would leave the test early on failure and keep
  // tracking on for later tests.
  vx_setTrackingActiveMenu(false);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->pressedButtonIndex(), VXAlertButtonIndex::first);
}

TEST_F(VXAlertTests, ANilWindowRunsTheBlockingFormApplicationModal) {
  pressWhenShown("OK");
  EXPECT_EQ(VXAlert::make(configuration)->runSheetModal(nullptr)->pressedButtonIndex(), VXAlertButtonIndex::first);
}

// Shows two modeless alerts from one VXAlert, then presses OK in each. The test follows the order
// of report and close, the placing of the windows, and how long the VXAlert lives once the test
// has dropped its own reference.
TEST_F(VXAlertTests, ModelessAlertsReportOnceEachBeforeTheirWindowsCloseAndThenLetTheAlertGo) {
  const auto parent = ns::Window::make({200, 200, 600, 400});
  parent->makeKeyAndOrderFront();
  const auto hidden = ns::Window::make({0, 0, 300, 200});
  // Each report with the number of alert windows open at that moment.
  std::vector<std::pair<objc::Ref<VXAlertResult>, std::size_t>> reports;
  // The parent is visible and would be counted too, so it and the hidden window are left out by
  // identity.
  const auto openAlertWindows = [&] {
    std::vector<objc::Ref<ns::Window>> open;
    for (const auto& window : ns::Application::shared()->windows())
      if (window != parent && window != hidden && window->isVisible()) open.push_back(window);
    return open;
  };
  // A weak reference shows whether the alert is alive without keeping it alive. The block below
  // ends the life of the strong one, so what remains belongs to the open alerts.
  objc::Weak<VXAlert> weak;
  {
    const auto alert = VXAlert::make(configuration);
    weak = alert;
    // Runs after the block has ended, when the buttons are pressed. What it refers to is therefore
    // declared outside the block.
    const auto record = [&](const objc::Ref<VXAlertResult>& r) {
      reports.emplace_back(r, openAlertWindows().size());
    };
    objc::send(objc::Value(alert), "showModelessForWindow:completionHandler:", parent,
               std::function<void(const objc::Ref<VXAlertResult>&)>(record));
    // This parent was never ordered front, so show takes the branch that centres on the screen.
    alert->showModeless(hidden, record);
  }
  ASSERT_FALSE(weak.expired()) << "the open alerts keep it";
  const auto shown = openAlertWindows();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0]->frame().midX(), parent->frame().midX()) << "centred on the visible parent";
  const auto screen = ns::Screen::mainScreen()->visibleFrame();
  // Half a point of tolerance, as centring may round the window's position.
  EXPECT_NEAR(shown[1]->frame().midX(), screen.midX(), 0.5) << "a hidden parent means centred on screen";

  for (const auto& window : shown) {
    UserDriver::findControl(window->contentView(), "OK")->performClick();
    EXPECT_FALSE(window->isVisible());
  }
  ASSERT_EQ(reports.size(), 2u);
  for (std::size_t i = 0; i < reports.size(); ++i) {
    EXPECT_EQ(reports[i].first->pressedButtonIndex(), VXAlertButtonIndex::first);
    // The completion runs before the window closes, so the first press still counts 2 open windows
    // and the second counts 1. Closing first would give 1 and 0.
    EXPECT_EQ(reports[i].second, 2 - i) << "reported before its window closed";
  }
  // Each press empties that alert's completion, and after the second one nothing holds the
  // VXAlert.
  EXPECT_TRUE(weak.expired()) << "freed after both presses";
}

// Takes one alert through the fallbacks in turn: modal when there is no window, over the view when
// it is free, a sheet when the view is occupied, and a sheet of the front window when no view is
// given. The second alert stays open while the third is answered, so results arrive in a different
// order from the calls.
TEST_F(VXAlertTests, TheViewVariantShowsOverTheViewThenAsASheetThenApplicationModal) {
  configuration->setSecondButton(VXAlertButton::make("Cancel"));
  const auto alert = VXAlert::make(configuration);
  std::vector<objc::Ref<VXAlertResult>> results;
  const auto record = std::function<void(const objc::Ref<VXAlertResult>&)>(
      [&](const objc::Ref<VXAlertResult>& r) { results.push_back(r); });

  // No window at all: application-modal, answered before the call returns.
  pressWhenShown("Cancel");
  objc::send(objc::Value(alert), "beginSheetModalForView:completionHandler:", objc::Value(), record);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0]->pressedButtonIndex(), VXAlertButtonIndex::second);

  const auto window = ns::Window::make({0, 0, 600, 400});
  window->makeKeyAndOrderFront();
  const auto view = window->contentView();
  // No press is arranged for this one. It stays on the view, which is what makes the next call for
  // the same view fall back to a sheet.
  alert->beginSheetModalForView(view, record);
  EXPECT_TRUE(vx_isAlertAttached(*view));
  EXPECT_FALSE(window->attachedSheet());
  EXPECT_FALSE(VXApp::shared()->sheetManager()->frontmostSheet()) << "the sheet list is not told";

  // The view carries an alert already: a sheet of its window instead.
  pressWhenShown("OK");
  alert->beginSheetModalForView(view, record);
  ASSERT_TRUE(driver.waitUntil([&] { return results.size() == 2; }));
  EXPECT_EQ(results[1]->pressedButtonIndex(), VXAlertButtonIndex::first);

  // Answers the alert left on the view since before the sheet. Its handler runs within the click,
  // so the third result is there without waiting and the view is free again.
  UserDriver::findControl(view, "Cancel")->performClick();
  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(results[2]->pressedButtonIndex(), VXAlertButtonIndex::second);
  EXPECT_FALSE(vx_isAlertAttached(*view));

  // No view: a sheet of the front-most window.
  pressWhenShown("OK");
  alert->beginSheetModalForView(nullptr, record);
  // Checked before waiting, while the sheet is still attached; once it is answered the fourth
  // result comes in.
  EXPECT_TRUE(window->attachedSheet());
  ASSERT_TRUE(driver.waitUntil([&] { return results.size() == 4; }));
}

}  // namespace
