/*
 * Checks menus through both the C++ interface and selector messages: editing and lookup,
 * autoenabling, and a full round of tracking. Small registered classes play the target, a view on
 * the responder chain and the delegate, recording what they receive. A responder installed on the
 * shared application stands in for the user while an open menu runs the main loop. Tests that
 * touch the application reset it at the end, because it is shared between them.
 */
#include "Platform/AppKit/Menu.h"

#include <gtest/gtest.h>

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

// Answers copy: and paste:, and validates paste: as it is told.
class MenuTarget final : public objc::Object {
 public:
  const objc::Class& objcClass() const override;
  // Selectors in the order they arrived, so a test can check both which action was sent and how
  // often.
  std::vector<std::string> received;
  bool pasteAllowed = true;
};

// Validation refuses only paste:, and only while pasteAllowed is false; other actions pass. There
// is no cut: here, which the autoenabling test relies on.
const objc::ClassRegistration menuTarget{{
    .name = "TestMenuTarget",
    .instanceMethods =
        {
            {"copy:", [](MenuTarget& t, const objc::Value&) { t.received.push_back("copy:"); }},
            {"paste:", [](MenuTarget& t, const objc::Value&) { t.received.push_back("paste:"); }},
            {"validateMenuItem:",
             [](const MenuTarget& t, const objc::Ref<MenuItem>& item) { return item->action() != "paste:" || t.pasteAllowed; }},
        },
}};

const objc::Class& MenuTarget::objcClass() const { return menuTarget.cls(); }

// A view on the responder chain that answers cut:.
class CuttingView final : public View {
 public:
  using View::View;
  const objc::Class& objcClass() const override;
  // Needed for makeFirstResponder to accept the view, which puts it on the responder chain.
  bool acceptsFirstResponder() const override { return true; }
  int cuts = 0;
};

// Naming NSView as the superclass keeps the ordinary view methods available beside cut:.
const objc::ClassRegistration cuttingView{{
    .name = "TestCuttingView",
    .superclass = "NSView",
    .instanceMethods = {{"cut:", [](CuttingView& v, const objc::Value&) { ++v.cuts; }}},
}};

const objc::Class& CuttingView::objcClass() const { return cuttingView.cls(); }

// Adds an item when the menu is about to open and records the order of what happens.
class MenuDelegate final : public objc::Object {
 public:
  const objc::Class& objcClass() const override;
  // Points at the test's own vector and must be set before the menu opens, because the methods
  // below use it unchecked.
  std::vector<std::string>* log = nullptr;
  // A strong reference, unlike the weak one the added item gets.
  objc::Id target;
};

const objc::ClassRegistration menuDelegate{{
    .name = "TestMenuDelegate",
    .protocols = {"NSMenuDelegate"},
    .instanceMethods =
        {
            {"menuNeedsUpdate:",
             [](MenuDelegate& d, const objc::Ref<Menu>& menu) {
               d.log->push_back("needs update");
               // The title check keeps a second opening from adding another Copy; the tracking
               // test opens the same menu three times.
               if (menu->indexOfItemWithTitle("Copy") < 0) menu->addItemWithTitle("Copy", "copy:", "c")->setTarget(d.target);
             }},
            {"menuDidClose:", [](MenuDelegate& d, const objc::Ref<Menu>&) { d.log->push_back("closed"); }},
        },
}};

const objc::Class& MenuDelegate::objcClass() const { return menuDelegate.cls(); }

// No test waits for a user who is not there: an unclosed menu fails after a while.
void guardMenus() {
  // The handler reports a failure instead of leaving the test stuck in the menu's loop.
  Application::shared()->setUnansweredModalTimeout(
      2, [](const std::string& message) { ADD_FAILURE() << "Unanswered: " << message; });
}

// Passes only when the call throws an Exception with the given name. Another exception type is not
// caught here and fails the test by itself.
void expectRaises(const std::function<void()>& call, const std::string& name) {
  try {
    call();
    ADD_FAILURE() << "no " << name;
  } catch (const Exception& e) {
    EXPECT_EQ(e.name(), name) << e.reason();
  }
}

TEST(MenuTests, ItemsByIndexTitleAndTagAndTheExceptions) {
  const auto menu = Menu::make("Edit");
  const auto cut = menu->addItemWithTitle("Cut", "cut:", "x");
  const auto paste = menu->addItemWithTitle("Paste", "paste:", "v");
  const auto copy = MenuItem::make("Copy", "copy:", "c");
  // Inserting at 1 moves Paste from 1 to 2, giving Cut, Copy, Paste. Sending the selector also
  // tests the registered method and its argument conversion.
  objc::send(objc::Value(menu), "insertItem:atIndex:", copy, 1);
  // Index 3 equals the current count, which is allowed and appends.
  menu->insertItem(MenuItem::separatorItem(), 3);
  paste->setTag(7);
  paste->setRepresentedObject("clipboard");
  EXPECT_EQ(objc::send<std::int64_t>(objc::Value(menu), "numberOfItems"), 4);
  EXPECT_EQ(menu->itemAtIndex(1), copy);
  EXPECT_EQ(menu->indexOfItemWithTitle("Paste"), 2);
  EXPECT_EQ(menu->itemWithTag(7), paste);
  EXPECT_EQ(menu->indexOfItemWithRepresentedObject("clipboard"), 2);
  EXPECT_EQ(menu->indexOfItemWithTitle("Nothing"), -1);
  EXPECT_TRUE(menu->itemAtIndex(3)->isSeparatorItem());
  EXPECT_EQ(copy->menu(), menu);
  EXPECT_EQ(cut->keyEquivalentModifierMask(), ModifierFlag::command);

  const objc::Value m(menu);
  const auto other = Menu::make("Other");
  // With four items, 0 to 3 are valid for reading and removing, so 4 and -1 must raise. Insertion
  // may also use the count itself, so the late item goes to 6, clearly past the end. Adding copy
  // to the other menu fails because it still belongs to the first, and a nil item has an exception
  // of its own.
  const struct {
    std::function<void()> call;
    const char* exception;
  } bad[] = {
      {[&] { menu->itemAtIndex(4); }, "NSRangeException"},
      {[&] { objc::send(m, "itemAtIndex:", -1); }, "NSRangeException"},
      {[&] { menu->insertItem(MenuItem::make("Late"), 6); }, "NSRangeException"},
      {[&] { menu->removeItemAtIndex(4); }, "NSRangeException"},
      {[&] { other->addItem(copy); }, "NSInternalInconsistencyException"},
      {[&] { objc::send(objc::Value(other), "addItem:", objc::Value()); }, "NSInvalidArgumentException"},
  };
  for (const auto& b : bad) expectRaises(b.call, b.exception);
  // Each refused call must check its arguments before it changes the list.
  EXPECT_EQ(menu->numberOfItems(), 4) << "nothing changed by a refused call";

  menu->removeItem(copy);
  // Removal has to clear the item's menu, since that link is what made the other menu refuse it
  // before.
  EXPECT_FALSE(copy->menu());
  other->addItem(copy);
  EXPECT_EQ(copy->menu(), other) << "a removed item may join another menu";
  const auto sub = Menu::make("Recent");
  // cut is already in the menu, so the submenu gets its supermenu at once.
  cut->setSubmenu(sub);
  EXPECT_EQ(sub->supermenu(), menu);
  menu->removeAllItems();
  EXPECT_EQ(menu->numberOfItems(), 0);
  // The item outlives its removal because the test still holds it, so its cleared link can be
  // checked.
  EXPECT_FALSE(cut->menu());
}

TEST(MenuTests, AutoenablingValidatesEachItemAlongItsTargetOrTheChain) {
  // Kept in a local because items hold their target weakly.
  const auto target = std::make_shared<MenuTarget>();
  const auto window = Window::make({0, 0, 100, 100});
  const auto view = std::make_shared<CuttingView>(Rect{0, 0, 50, 50});
  window->contentView()->addSubview(view);
  // An action without a target is looked up from the key window's first responder, so the window
  // must be key and the view must be first responder before the menu updates.
  window->makeKeyAndOrderFront();
  ASSERT_TRUE(window->makeFirstResponder(view));

  // In every row the preset is the opposite of expectedOn, so an update that leaves the flag alone
  // is noticed, and it equals expectedOff. The fifth row gives cut: to a target that lacks it
  // while the view on the chain answers it: the item must be disabled, showing that an explicit
  // target is not bypassed.
  const struct {
    const char* title;
    std::optional<std::string> action;
    bool withTarget;
    bool presetEnabled;
    bool expectedOn;   // with autoenabling
    bool expectedOff;  // without: the preset stays
  } cases[] = {
      {"answered by its target", "copy:", true, false, true, false},
      {"refused by validateMenuItem:", "paste:", true, true, false, true},
      {"answered along the chain", "cut:", false, false, true, false},
      {"answered by nobody", "delete:", false, true, false, true},
      {"target lacks the action", "cut:", true, true, false, true},
      {"no action", std::nullopt, false, true, false, true},
  };
  // Makes the target refuse paste: although it implements it, so the second row depends on
  // validation alone.
  target->pasteAllowed = false;
  for (const bool autoenables : {true, false}) {
    // A new menu for each pass, so flags changed by autoenabling cannot leak into the pass without
    // it.
    const auto menu = Menu::make();
    menu->setAutoenablesItems(autoenables);
    for (const auto& c : cases) {
      const auto item = menu->addItemWithTitle(c.title, c.action, "");
      if (c.withTarget) item->setTarget(target);
      item->setEnabled(c.presetEnabled);
    }
    // Has no action, like the last row, yet must stay enabled in both passes because it opens a
    // submenu.
    const auto withSubmenu = menu->addItemWithTitle("submenu", std::nullopt, "");
    withSubmenu->setSubmenu(Menu::make());
    objc::send(objc::Value(menu), "update");
    for (const auto& c : cases)
      EXPECT_EQ(menu->itemWithTitle(c.title)->isEnabled(), autoenables ? c.expectedOn : c.expectedOff)
          << c.title << (autoenables ? " (autoenabling)" : " (own flags)");
    EXPECT_TRUE(withSubmenu->isEnabled());
  }
  Application::shared()->reset();
}

TEST(MenuTests, AnOpenMenuTracksUntilTheUserChooses) {
  guardMenus();
  const auto target = std::make_shared<MenuTarget>();
  const auto menu = Menu::make("Context");
  std::vector<std::string> log;
  // The menu holds its delegate weakly, so this local must live as long as the menu is used.
  const auto delegate = std::make_shared<MenuDelegate>();
  delegate->log = &log;
  delegate->target = target;
  menu->setDelegate(delegate);
  // Paste is the only item so far; the delegate adds Copy during opening, which gives the two
  // items the responder sees.
  menu->addItemWithTitle("Paste", "paste:", "v")->setTarget(target);
  const auto window = Window::make({0, 0, 100, 100});
  const auto view = View::make({10, 10, 20, 20});
  window->contentView()->addSubview(view);

  // Observing this menu as the object keeps notifications from other menus out of the log.
  const auto begin = NotificationCenter::defaultCenter()->addObserver(
      Menu::didBeginTrackingNotification, objc::Value(menu), [&](const auto&) { log.push_back("begin"); });
  const auto end = NotificationCenter::defaultCenter()->addObserver(
      Menu::didEndTrackingNotification, objc::Value(menu), [&](const auto&) { log.push_back("end"); });
  // Runs while the pop-up call is still waiting, so it has to choose or cancel for that call to
  // return.
  Application::shared()->setMenuResponder([&](const objc::Ref<Menu>& open) {
    log.push_back(std::string("user sees ") + std::to_string(open->numberOfItems()) + " items in " +
                  RunLoop::main().currentMode());
    const auto copy = open->itemWithTitle("Copy");
    // The stranger belongs to no menu, so the choice is refused and the menu stays open. That is
    // why the next choice can still succeed.
    EXPECT_FALSE(open->choose(MenuItem::make("Stranger")));
    EXPECT_TRUE(open->choose(copy));
  });
  // A synthetic mouse-up at the view, in its window, as a context menu is popped up by code.
  const auto event = objc::send<objc::Ref<Event>>(
      objc::getClass("NSEvent"),
      "mouseEventWithType:location:modifierFlags:timestamp:windowNumber:context:eventNumber:clickCount:pressure:", 2,
      Point{15, 15}, 0, 0.0, window->windowNumber(), objc::Value(), 0, 0, 0.1);
  // Stops the test here on null, since the following checks dereference the event.
  ASSERT_TRUE(event);
  EXPECT_EQ(event->window(), window);
  EXPECT_EQ(event->type(), Event::Type::leftMouseUp);
  EXPECT_EQ(event->windowNumber(), window->windowNumber());
  EXPECT_DOUBLE_EQ(event->pressure(), 0.1);
  EXPECT_FALSE(Event::mouseEvent(10, {}, 0, 0, 0, 0, 0)) << "a key type makes no mouse event";
  // Returns only after the menu has closed, so the log and the target can be checked straight
  // afterwards.
  objc::send(objc::getClass("NSMenu"), "popUpContextMenu:withEvent:forView:withFont:", menu, event, view,
             Font::systemFont(20));
  // Items are updated before tracking begins, so the begin observer and the user already see the
  // added one. The delegate hears of the closing after the end notification.
  EXPECT_EQ(log, (std::vector<std::string>{"needs update", "begin", "user sees 2 items in NSEventTrackingRunLoopMode",
                                           "end", "closed"}));
  EXPECT_EQ(target->received, (std::vector<std::string>{"copy:"})) << "the chosen item's action, after tracking ended";
  // The location is in the view's coordinates: the event at (15, 15) less the view's origin (10,
  // 10) gives (5, 5).
  EXPECT_EQ(menu->trackedLocation(), (Point{5, 5}));
  // The pop-up was given size 20, but afterwards the menu reports the default menu font again.
  EXPECT_EQ(menu->font()->pointSize(), 13) << "the font is for that display only";

  // Dismissed: nothing is sent.
  Application::shared()->setMenuResponder([](const objc::Ref<Menu>& open) { open->cancelTracking(); });
  EXPECT_FALSE(objc::send<bool>(objc::Value(menu), "popUpMenuPositioningItem:atLocation:inView:", objc::Value(),
                                Point{0, 0}, view));
  // Still the single copy: from the first opening, so cancelling added nothing.
  EXPECT_EQ(target->received.size(), 1u);
  EXPECT_FALSE(menu->isTracking());

  // Unanswered: cancelled after the time-out, and the test told.
  Application::shared()->setMenuResponder(nullptr);
  std::string failure;
  // Replaces the handler from guardMenus, because here the time-out is the expected result: the
  // message is captured instead of failing the test. The short limit keeps the wait brief.
  Application::shared()->setUnansweredModalTimeout(0.05, [&](const std::string& message) { failure = message; });
  // Opens without a view or a positioning item, both of which are optional.
  EXPECT_FALSE(menu->popUp(nullptr, {0, 0}, nullptr));
  EXPECT_NE(failure.find("\"Context\" was not closed"), std::string::npos) << failure;
  // The notification center is shared and outlives this test, while both observers write to the
  // local log; leaving them registered would let a later notification use a destroyed vector.
  NotificationCenter::defaultCenter()->removeObserver(objc::Value(begin));
  NotificationCenter::defaultCenter()->removeObserver(objc::Value(end));
  Application::shared()->reset();
}

}  // namespace
}  // namespace ns
