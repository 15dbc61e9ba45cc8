/*
 * Runs the sheet for real with a scripted user, and checks the answer, the typed text and the
 * window state left behind. Each modal test first registers what to do once the sheet is up, then
 * calls runAsModalSheet, which blocks until that action ends it. Other tests cover refused input,
 * an interface with a missing outlet, and the release of the controller while its editor lives on.
 */
#include "CorvixNativeUI/UI/Specialized/KeySequence/VXAdHocKeySequenceWindowController.h"

#include <gtest/gtest.h>

#include "CorvixNativeUI/Alerts/Sheets/VXSheetManager.h"
#include "CorvixNativeUI/Desktop/Extensions/AppKit/ApplicationAdditions.h"
#include "CorvixNativeUI/ReplacementTokens/Implementations/VXReplacementTokenUIManagerImplementation.h"
#include "Platform/AppKit/InterfaceBuilders.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/UserDriver.h"

namespace {

using objc::Ref;

// The managed program's token manager, whose UI manager is the framework's.
Ref<objc::ForeignObject> foreignTokenManager() {
  // Selectors other than uiManager get an empty value. The sheets run here have a nil delegate, so
  // the editor's token lookup returns before it asks for the UI manager.
  return objc::ForeignObject::make({"VXReplacementTokenManager"}, [](objc::Selector selector, std::span<const objc::Value>) {
    if (selector == objc::Selector("uiManager")) return objc::Value(VXReplacementTokenUIManagerImplementation::shared());
    return objc::Value();
  });
}

// A window of the key-sequence sheet without its OK button.
class SheetWithoutOK final : public VXAdHocKeySequenceWindowController {
 public:
  // Changing only the name makes window() use the builder below, while windowDidLoad stays the one
  // under test.
  std::optional<std::string> windowNibName() const override { return std::string("VXAdHocKeySequenceWindowWithoutOK"); }
};

// Connects Cancel alone, so buttonOK() is null when windowDidLoad looks for it.
const bool withoutOKAdded = ns::InterfaceBuilders::add("VXAdHocKeySequenceWindowWithoutOK", [](const objc::Id& owner) {
  auto window = ns::Window::make({0, 0, 300, 200});
  auto cancel = ns::Button::makeWithTitle("Cancel", owner, "buttonCancel_action:");
  window->contentView()->addSubview(cancel);
  objc::send(objc::Value(owner), "setButtonCancel:", cancel);
  return window;
});

class VXAdHocKeySequenceWindowControllerTests : public ::testing::Test {
 protected:
  template <class T = VXAdHocKeySequenceWindowController>
  Ref<T> make() {
    auto controller = std::make_shared<T>();
    // The texts differ from the "OK" and "Cancel" the builder puts on the buttons, so the title
    // checks prove that windowDidLoad replaced them.
    controller->initWithResources(VXAdHocKeySequenceWindowControllerResources::make("One-Time Keys", "Send", "Abort"),
                                  manager_->adapter<VXReplacementTokenManager>(),
                                  VXKeySequenceViewControllerResources::make(ns::Image::make({16, 16}), "Type keys", "Insert"),
                                  nullptr);
    return controller;
  }

  // Answers the sheet once, whichever way it is shown.
  void answer(std::function<void(const Ref<ns::Window>&)> act) {
    // The callback may come more than once, but only the first call acts. A test that runs a
    // second sheet has to set answered_ back to 0.
    driver_.whenModal([this, act = std::move(act)](const Ref<ns::Window>& window) {
      if (answered_++ == 0) act(window);
    });
  }

  UserDriver driver_;
  Ref<objc::ForeignObject> manager_ = foreignTokenManager();
  int answered_ = 0;
};

TEST_F(VXAdHocKeySequenceWindowControllerTests, OKGivesTheTypedSequenceOnATrackedSheetOverTheFrontWindow) {
  const auto front = ns::Window::make({100, 100, 600, 400});
  front->makeKeyAndOrderFront();
  const auto controller = make();
  bool trackedWhileOpen = false;
  answer([&](const Ref<ns::Window>& sheet) {
    // Looked up while the sheet is open and kept in a flag, because the manager no longer lists it
    // once runAsModalSheet returns.
    trackedWhileOpen = vx_sheetManager(*ns::Application::shared())->frontmostSheet() == sheet;
    driver_.type(controller->keySequenceViewController()->textViewKeySequence(), "{USERNAME}{TAB}{PASSWORD}{ENTER}");
    driver_.click(controller->buttonOK());
  });
  // Blocks here; the typing and the click on OK happen inside this call.
  EXPECT_TRUE(controller->runAsModalSheet());
  // The text is read from the editor's text view, which outlives the closing of the sheet. The
  // tokens come back as typed, not replaced by values.
  EXPECT_EQ(controller->keySequence(), "{USERNAME}{TAB}{PASSWORD}{ENTER}");
  EXPECT_TRUE(trackedWhileOpen);
  const auto window = controller->window();
  // The controller keeps its window after the sheet is dismissed, so its final state can still be
  // examined.
  EXPECT_FALSE(window->isVisible());
  EXPECT_FALSE(window->isSheet());
  EXPECT_FALSE(vx_sheetManager(*ns::Application::shared())->hasAnySheet());
  EXPECT_EQ(window->title(), "One-Time Keys");
  EXPECT_EQ(controller->buttonOK()->title(), "Send");
  EXPECT_EQ(controller->buttonCancel()->title(), "Abort");
}

TEST_F(VXAdHocKeySequenceWindowControllerTests, WithoutAVisibleFrontWindowItRunsTitledAndCancelAnswersNo) {
  const auto controller = make();
  answer([&](const Ref<ns::Window>&) { driver_.click(controller->buttonCancel()); });
  EXPECT_FALSE(controller->runAsModalSheet());
  const auto window = controller->window();
  // The builder makes the window titled and closable; on this path it ends up titled only.
  EXPECT_EQ(window->styleMask(), ns::Window::titled);
  EXPECT_FALSE(window->isVisible());
  // The editor sits 61 points up at its own size, its text view first responder.
  const auto& editor = controller->keySequenceViewController()->view();
  EXPECT_EQ(editor->superview(), window->contentView());
  EXPECT_EQ(editor->frame(), (ns::Rect{0, 61, 460, 170}));
  EXPECT_EQ(window->firstResponder(), controller->keySequenceViewController()->textViewKeySequence());
}

TEST_F(VXAdHocKeySequenceWindowControllerTests, AnEndFromOutsideAnswersNoWithoutHanging) {
  // Each entry ends the modal run without touching OK or Cancel, so no button action supplies a
  // response.
  const std::vector<std::pair<const char*, std::function<void(const Ref<ns::Window>&)>>> ends = {
      {"abortModal", [](const Ref<ns::Window>&) { ns::Application::shared()->abortModal(); }},
      {"endAllSheets", [](const Ref<ns::Window>&) { vx_sheetManager(*ns::Application::shared())->endAllSheets(); }},
      {"close", [](const Ref<ns::Window>& sheet) { sheet->close(); }},
  };
  for (const auto& [name, end] : ends) {
    SCOPED_TRACE(name);
    const auto front = ns::Window::make({100, 100, 600, 400});
    front->makeKeyAndOrderFront();
    // Without this reset the second round would find the count at 1, do nothing to the sheet, and
    // wait in runAsModalSheet.
    answered_ = 0;
    answer(end);
    const auto controller = make();
    EXPECT_FALSE(controller->runAsModalSheet());
    EXPECT_FALSE(vx_sheetManager(*ns::Application::shared())->hasAnySheet());
    // Closed so that the next round has only its own front window to attach to.
    front->close();
  }
}

TEST_F(VXAdHocKeySequenceWindowControllerTests, BadInputRaisesAndRefusedInitializersStop) {
  // One controller serves both failing calls, since a throwing initializer assigns nothing.
  const auto controller = std::make_shared<VXAdHocKeySequenceWindowController>();
  EXPECT_THROW(controller->initWithResources(nullptr, manager_->adapter<VXReplacementTokenManager>(),
                                             VXKeySequenceViewControllerResources::make(ns::Image::make({1, 1}), "", ""),
                                             nullptr),
               ns::Exception);
  // Here the resources are valid, and the exception comes from the editor's initializer, called
  // inside this one.
  EXPECT_THROW(controller->initWithResources(VXAdHocKeySequenceWindowControllerResources::make("", "", ""), nullptr,
                                             VXKeySequenceViewControllerResources::make(ns::Image::make({1, 1}), "", ""),
                                             nullptr),
               ns::Exception);
  // Still null after the second call, which had valid resources: the editor is made before they
  // are stored.
  EXPECT_EQ(controller->resources(), nullptr);
  const objc::Value cls(objc::getClass("VXAdHocKeySequenceWindowController"));
  // A death test runs its statement in a child process, so the stop does not end the test run.
  EXPECT_DEATH(objc::send(cls, "initWithCoder:", objc::Value()), "init\\(coder:\\) has not been implemented");
  EXPECT_DEATH(objc::send(cls, "initWithWindow:", objc::Value()), "unimplemented initializer 'init\\(window:\\)'");
  (void)withoutOKAdded;
  // The window is built on demand, so the missing outlet shows only when window() is called, not
  // in make.
  EXPECT_DEATH(make<SheetWithoutOK>()->window(), "buttonCancel and buttonOK outlets");
}

TEST_F(VXAdHocKeySequenceWindowControllerTests, ReleasingTheControllerClearsTheEditorsDelegate) {
  const auto delegate = objc::ForeignObject::make({"VXKeySequenceViewControllerDelegate"},
                                                  [](objc::Selector, std::span<const objc::Value>) { return objc::Value(); });
  auto controller = std::make_shared<VXAdHocKeySequenceWindowController>();
  controller->initWithResources(VXAdHocKeySequenceWindowControllerResources::make("", "", ""),
                                manager_->adapter<VXReplacementTokenManager>(),
                                VXKeySequenceViewControllerResources::make(ns::Image::make({1, 1}), "", ""),
                                delegate->adapter<VXKeySequenceViewControllerDelegate>());
  // This reference keeps the editor alive past the controller, so its delegate can be checked
  // afterwards.
  const auto editor = controller->keySequenceViewController();
  EXPECT_NE(editor->delegate(), nullptr);
  // The delegate object is still held by the test, so the null that follows comes from the
  // controller's destructor and not from an expired weak reference.
  controller.reset();
  EXPECT_EQ(editor->delegate(), nullptr);
}

}  // namespace
