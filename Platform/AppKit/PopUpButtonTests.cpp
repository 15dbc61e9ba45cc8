/*
 * Tests a pop-up button through both its C++ methods and Objective-C message sends, so the
 * registered selectors are exercised along with the model. The tests cover selecting by index,
 * item, title and tag, choosing from an open menu, and replacing the menu. A menu opened by a
 * click is answered by a responder set on the shared application, which must be in place before
 * the click. Actions land in a counter object whose list grows across the clicks of a test.
 */
#include "Platform/AppKit/PopUpButton.h"

#include <gtest/gtest.h>

#include "Platform/AppKit/Application.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

// Counts the pop-up's own action and the items' actions.
class ChoiceCounter final : public objc::Object {
 public:
  const objc::Class& objcClass() const override;
  std::vector<std::string> received;
};

// Both actions append their selector name to one list, so a test can check their order as well as
// their number.
const objc::ClassRegistration choiceCounter{{
    .name = "TestChoiceCounter",
    .instanceMethods =
        {
            {"chose:", [](ChoiceCounter& c, const objc::Value&) { c.received.push_back("chose:"); }},
            {"special:", [](ChoiceCounter& c, const objc::Value&) { c.received.push_back("special:"); }},
        },
}};

const objc::Class& ChoiceCounter::objcClass() const { return choiceCounter.cls(); }

// Three items with distinct titles, added by message so that the array argument is converted too.
objc::Ref<PopUpButton> abc() {
  const auto popUp = PopUpButton::make();
  objc::send(objc::Value(popUp), "addItemsWithTitles:", objc::Array{"A", "B", "C"});
  return popUp;
}

TEST(PopUpButtonTests, SelectionByIndexAndItemWithDeselectingForBadInput) {
  const auto popUp = abc();
  EXPECT_EQ(popUp->indexOfSelectedItem(), 0) << "the first item is selected once there is one";
  EXPECT_EQ(popUp->title(), "A");
  // It shares its title with the pop-up's own B, so selecting it shows that items are matched by
  // identity and not by title.
  const auto foreign = MenuItem::make("B");
  // The cases run in order on one pop-up, and each starts from the selection the one before it
  // left. The item of another menu expects index 1 because the case before it selected B and the
  // foreign item must change nothing. A bad index or a nil item clears the selection instead.
  const struct {
    const char* what;
    std::function<void()> select;
    std::int64_t index;
    const char* title;
  } cases[] = {
      {"index 2", [&] { objc::send(objc::Value(popUp), "selectItemAtIndex:", 2); }, 2, "C"},
      {"index -1", [&] { popUp->selectItemAtIndex(-1); }, -1, ""},
      {"item B", [&] { objc::send(objc::Value(popUp), "selectItem:", popUp->menu()->itemAtIndex(1)); }, 1, "B"},
      {"index past the end", [&] { popUp->selectItemAtIndex(3); }, -1, ""},
      {"title A", [&] { popUp->selectItemWithTitle("A"); }, 0, "A"},
      {"nil item", [&] { objc::send(objc::Value(popUp), "selectItem:", objc::Value()); }, -1, ""},
      {"index 1", [&] { popUp->selectItemAtIndex(1); }, 1, "B"},
      {"an item of another menu", [&] { popUp->selectItem(foreign); }, 1, "B"},
      {"a large index", [&] { popUp->selectItemAtIndex(std::numeric_limits<std::int64_t>::max()); }, -1, ""},
  };
  for (const auto& c : cases) {
    c.select();
    EXPECT_EQ(objc::send<std::int64_t>(objc::Value(popUp), "indexOfSelectedItem"), c.index) << c.what;
    EXPECT_EQ(popUp->title(), c.title) << c.what;
    EXPECT_EQ(popUp->titleOfSelectedItem(), c.title) << c.what;
    // The selected item alone carries the on state; with index -1 the three items are off.
    for (std::int64_t i = 0; i < 3; ++i)
      EXPECT_EQ(popUp->menu()->itemAtIndex(i)->state(), i == c.index ? ControlState::on : ControlState::off) << c.what;
  }
  EXPECT_FALSE(popUp->selectedItem());

  // Selecting C and then removing it leaves A and B, and the selection falls back to index 0
  // instead of staying past the end.
  popUp->selectItemAtIndex(2);
  popUp->removeItemAtIndex(2);
  EXPECT_EQ(popUp->indexOfSelectedItem(), 0) << "removing the selection selects the first";
  popUp->removeAllItems();
  EXPECT_EQ(popUp->indexOfSelectedItem(), -1);
  EXPECT_EQ(popUp->title(), "");
  EXPECT_THROW(objc::send(objc::Value(popUp), "itemAtIndex:", 0), Exception);
}

TEST(PopUpButtonTests, TheUserChoosesFromTheOpenMenu) {
  // A menu that gets no answer fails the test with its message.
  Application::shared()->setUnansweredModalTimeout(
      2, [](const std::string& message) { ADD_FAILURE() << "Unanswered: " << message; });
  const auto counter = std::make_shared<ChoiceCounter>();
  const auto popUp = abc();
  popUp->setTarget(counter);
  popUp->setAction("chose:");
  // C gets an action and target of its own, while A and B have none and rely on the pop-up's.
  popUp->menu()->itemAtIndex(2)->setAction("special:");
  popUp->menu()->itemAtIndex(2)->setTarget(counter);

  objc::Ref<MenuItem> positioned;
  // The responder notes the positioning item before it chooses, because the choice moves the
  // selection from A to B.
  Application::shared()->setMenuResponder([&](const objc::Ref<Menu>& menu) {
    positioned = menu->positioningItem();
    menu->choose(menu->itemWithTitle("B"));
  });
  popUp->performClick();
  EXPECT_EQ(positioned->title(), "A") << "the menu opens at the selected item";
  EXPECT_EQ(popUp->indexOfSelectedItem(), 1);
  EXPECT_EQ(popUp->title(), "B");
  EXPECT_EQ(counter->received, (std::vector<std::string>{"chose:"}));

  Application::shared()->setMenuResponder([](const objc::Ref<Menu>& menu) { menu->choose(menu->itemWithTitle("C")); });
  objc::send(objc::Value(popUp), "performClick:", objc::Value());
  EXPECT_EQ(popUp->indexOfSelectedItem(), 2);
  // The second click adds two entries: C's own action comes first, then the pop-up's. With the
  // entry from B that makes three.
  EXPECT_EQ(counter->received, (std::vector<std::string>{"chose:", "special:", "chose:"}));

  Application::shared()->setMenuResponder([](const objc::Ref<Menu>& menu) { menu->cancelTracking(); });
  popUp->performClick();
  EXPECT_EQ(popUp->indexOfSelectedItem(), 2) << "dismissing changes nothing";
  EXPECT_EQ(counter->received.size(), 3u);

  popUp->setEnabled(false);
  // The responder fails the test if it is called, so the click passes only when no menu opens.
  Application::shared()->setMenuResponder([](const objc::Ref<Menu>&) { ADD_FAILURE() << "a disabled pop-up opened"; });
  popUp->performClick();
  // The application is shared, so the test resets it instead of leaving its responder to later
  // tests.
  Application::shared()->reset();
}

TEST(PopUpButtonTests, ItsMenuIsItsCellsAndCanBeReplaced) {
  const auto popUp = abc();
  EXPECT_EQ(objc::send<objc::Ref<Menu>>(objc::Value(popUp->cell()), "menu"), popUp->menu());
  const auto menu = Menu::make();
  menu->addItemWithTitle("One", std::nullopt, "")->setTag(1);
  menu->addItemWithTitle("Two", std::nullopt, "")->setTag(2);
  objc::send(objc::Value(popUp), "setMenu:", menu);
  EXPECT_EQ(popUp->menu(), menu);
  EXPECT_EQ(popUp->titleOfSelectedItem(), "One");
  EXPECT_TRUE(objc::send<bool>(objc::Value(popUp), "selectItemWithTag:", 2));
  EXPECT_EQ(popUp->title(), "Two");
  // No item has tag 9, so the call returns false and also clears the selection that tag 2 had
  // made.
  EXPECT_FALSE(popUp->selectItemWithTag(9));
  EXPECT_EQ(popUp->indexOfSelectedItem(), -1);
  // The menu already holds a One at index 0. That item goes and the new one is appended, which
  // turns One, Two into Two, One.
  popUp->addItemWithTitle("One");
  EXPECT_EQ(popUp->itemTitles(), (std::vector<std::string>{"Two", "One"})) << "titles stay unique";
  const auto pullDown = PopUpButton::make({}, true);
  pullDown->addItemsWithTitles({"Actions", "Run"});
  // Selecting Run at index 1 must not change the title shown, unlike in a pop-up.
  pullDown->selectItemAtIndex(1);
  EXPECT_EQ(pullDown->title(), "Actions") << "a pull-down shows its first item";
  EXPECT_TRUE(objc::send<bool>(objc::Value(popUp), "autoenablesItems"));
}

}  // namespace
}  // namespace ns
