#include "CorvixNativeUI/Alerts/Alert/VXAlert.h"

#include <gtest/gtest.h>

#include "Platform/AppKit/Application.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/UserDriver.h"

namespace {

class VXAlertTests : public testing::Test {
 protected:
  // Presses the shown alert's button of that title, as the user would.
  void pressWhenShown(const std::string& title, bool tickSuppression = false, bool mixed = false) {
    driver.whenModal([title, tickSuppression, mixed](const objc::Ref<ns::Window>& window) {
      if (tickSuppression)
        for (const auto& view : window->contentView()->subviews())
          if (const auto box = std::dynamic_pointer_cast<ns::Button>(view);
              box && box->buttonCell()->buttonType() == ns::ButtonType::switchButton) {
            box->setAllowsMixedState(mixed);
            box->setState(mixed ? ns::ControlState::mixed : ns::ControlState::on);
          }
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
  for (const auto& c : {Case{1000, configuration->firstButton(), VXAlertButtonIndex::first},
                        Case{1001, configuration->secondButton(), VXAlertButtonIndex::second},
                        Case{1002, nullptr, VXAlertButtonIndex::none}, Case{999, nullptr, VXAlertButtonIndex::none},
                        Case{ns::ModalResponse::abort, nullptr, VXAlertButtonIndex::none}}) {
    const auto result = VXAlert::resultFor(alert, configuration, c.response);
    EXPECT_EQ(result->pressedButton(), c.button) << c.response;
    EXPECT_EQ(result->pressedButtonIndex(), c.index) << c.response;
  }
}

TEST_F(VXAlertTests, AThirdButtonWithoutASecondAnswersAsTheThird) {
  configuration->setThirdButton(VXAlertButton::make("Later"));
  pressWhenShown("Later");
  const auto result = VXAlert::make(configuration)->runModal();
  EXPECT_EQ(result->pressedButton(), configuration->thirdButton());
  EXPECT_EQ(result->pressedButtonIndex(), VXAlertButtonIndex::third);
}

TEST_F(VXAlertTests, AWindowSheetReportsOnceAndANilWindowRunsModal) {
  const auto window = ns::Window::make({0, 0, 600, 400});
  window->makeKeyAndOrderFront();
  const auto alert = VXAlert::make(configuration);
  std::vector<objc::Ref<VXAlertResult>> results;
  pressWhenShown("OK");
  objc::send(objc::Value(alert), "beginSheetModalForWindow:completionHandler:", window,
             std::function<void(const objc::Ref<VXAlertResult>&)>([&](const objc::Ref<VXAlertResult>& r) { results.push_back(r); }));
  EXPECT_TRUE(window->attachedSheet());
  ASSERT_TRUE(driver.waitUntil([&] { return !results.empty(); }));
  EXPECT_EQ(results.back()->pressedButtonIndex(), VXAlertButtonIndex::first);
  EXPECT_FALSE(window->attachedSheet());

  alert->beginSheetModal(nullptr, [&](const objc::Ref<VXAlertResult>& r) { results.push_back(r); });
  EXPECT_EQ(results.size(), 2u) << "application-modal, answered before returning";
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
  const auto button = configuration->secondButton()->nsButton();
  ASSERT_TRUE(button);
  button->performClick();
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0]->pressedButton(), configuration->secondButton());
}

}  // namespace
