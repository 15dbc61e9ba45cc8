/*
 * Tests the alert both through its C++ methods and through runtime messages, covering defaults,
 * button tags and keys, layout, and both ways of running. A modal responder installed on the
 * shared application plays the user and has to be in place before the alert runs, because runModal
 * returns only once something ends the session. Each test's teardown resets that application.
 */
#include "Platform/AppKit/Alert.h"

#include <gtest/gtest.h>

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/TextLayout.h"
#include "Platform/ObjC/Send.h"

namespace {

class AlertTests : public testing::Test {
 protected:
  // The application is shared by all tests, so a responder left installed would act on the next
  // test's windows.
  void TearDown() override { ns::Application::shared()->reset(); }
  // Acts as the user: clicks the alert's button of that tag when its window appears.
  void pressWhenShown(const objc::Ref<ns::Alert>& alert, std::int64_t tag) {
    // The lambda holds a reference to the alert, keeping it alive as long as the responder is
    // installed. Clicking with performClick: sends the button's own action, so buttonPressed() is
    // exercised rather than bypassed.
    ns::Application::shared()->setModalResponder([alert, tag](const objc::Ref<ns::Window>&) {
      for (const auto& button : alert->buttons())
        if (button->tag() == tag) objc::send(objc::Value(button), "performClick:", objc::Value());
    });
  }
};

TEST_F(AlertTests, ANewAlertAndItsButtons) {
  // Creating the alert with "new" by class name also checks its registration and allocator.
  const auto alert = objc::from<objc::Ref<ns::Alert>>(objc::send(objc::Value(&objc::requireClass("NSAlert")), "new"));
  EXPECT_EQ(alert->alertStyle(), ns::Alert::warning);
  EXPECT_EQ(alert->messageText(), "Alert");
  EXPECT_EQ(alert->informativeText(), "");
  for (const char* title : {"Save", "Cancel", "Don't Save"}) objc::send(objc::Value(alert), "addButtonWithTitle:", title);
  const auto& buttons = alert->buttons();
  ASSERT_EQ(buttons.size(), 3u);
  // The first button gets Return, "Cancel" in second place gets Escape, and the third gets no key.
  const std::pair<std::int64_t, const char*> expected[] = {{1000, "\r"}, {1001, "\x1b"}, {1002, ""}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(buttons[i]->tag(), expected[i].first);
    EXPECT_EQ(buttons[i]->keyEquivalent(), expected[i].second) << buttons[i]->title();
    EXPECT_EQ(buttons[i]->target(), alert);
  }
  const auto& checkBox = alert->suppressionButton();
  EXPECT_EQ(checkBox, alert->suppressionButton()) << "made once";
  EXPECT_EQ(checkBox->title(), ns::Alert::suppressionButtonCaption);
  // The alert was never told to show its check box, yet asking for it still creates one.
  EXPECT_TRUE(checkBox->isHidden());
  EXPECT_EQ(checkBox->buttonCell()->buttonType(), ns::ButtonType::switchButton);
}

TEST_F(AlertTests, RunModalEndsWithThePressedButtonsTagAndTheLayoutFitsTheTexts) {
  const auto alert = ns::Alert::make();
  alert->setMessageText("Delete the connection?");
  alert->setInformativeText("The connection and its credentials are removed from the document. This cannot be undone.");
  alert->addButton("Delete");
  alert->addButton("Cancel");
  alert->setShowsSuppressionButton(true);
  pressWhenShown(alert, 1001);
  // Tag 1001 belongs to "Cancel", the second button added, so the result shows that the clicked
  // button decides and not the default one.
  EXPECT_EQ(objc::send<std::int64_t>(objc::Value(alert), "runModal"), 1001);
  EXPECT_FALSE(alert->window()->isVisible());

  // With no icon set, the message is the first subview and the informative text the second; the
  // buttons come last.
  const auto& content = alert->window()->contentView()->subviews();
  const auto message = std::dynamic_pointer_cast<ns::TextField>(content.at(0));
  ASSERT_TRUE(message);
  EXPECT_EQ(message->stringValue(), "Delete the connection?");
  const auto informative = std::dynamic_pointer_cast<ns::TextField>(content.at(1));
  ASSERT_TRUE(informative);
  // Measuring again with the label's own font and width must give the height that layout chose.
  EXPECT_EQ(informative->frame().height(),
            ns::TextLayout::size(alert->informativeText(), informative->font(), informative->frame().width()).height);
  // y grows upwards, so the upper view's lowest edge lies above the lower view's highest.
  EXPECT_GT(message->frame().minY(), informative->frame().maxY()) << "the message above the informative text";
  EXPECT_FALSE(alert->suppressionButton()->isHidden());
  EXPECT_GT(alert->buttons()[0]->frame().minX(), alert->buttons()[1]->frame().maxX()) << "the first button rightmost";
}

TEST_F(AlertTests, AsASheetTheHandlerGetsTheTagAndWithoutAWindowItRunsModal) {
  const auto window = ns::Window::make({0, 0, 600, 400});
  const auto alert = ns::Alert::make();
  std::vector<std::int64_t> responses;
  pressWhenShown(alert, 1000);
  objc::send(objc::Value(alert), "beginSheetModalForWindow:completionHandler:", window,
             std::function<void(std::int64_t)>([&](std::int64_t r) { responses.push_back(r); }));
  // Starting a sheet returns while it is still attached; the response arrives only as the
  // application runs below.
  EXPECT_EQ(window->attachedSheet(), alert->window());
  EXPECT_EQ(alert->buttons().at(0)->title(), "OK") << "an alert without buttons gets OK";
  ASSERT_TRUE(ns::Application::shared()->runUntil([&] { return !responses.empty(); }, 2));
  EXPECT_EQ(responses, std::vector<std::int64_t>{1000});

  // The responder is still installed and the alert still has its "OK" button, so the same tag
  // comes back a second time, now without running the application in between.
  alert->beginSheetModal(nullptr, [&](std::int64_t r) { responses.push_back(r); });
  EXPECT_EQ(responses, (std::vector<std::int64_t>{1000, 1000})) << "application-modal, before returning";
}

TEST_F(AlertTests, LayoutMakesAContentViewWhenItsOwnWasTakenAway) {
  const auto alert = ns::Alert::make();
  // Asking for the window creates it first, so layout() meets an existing window whose content
  // view is gone.
  objc::send(objc::Value(alert->window()), "setContentView:", objc::Value());
  alert->layout();
  ASSERT_TRUE(alert->window()->contentView());
  // The button must sit in the replacement view, not merely exist.
  EXPECT_EQ(alert->buttons().front()->superview(), alert->window()->contentView());
}

}  // namespace
