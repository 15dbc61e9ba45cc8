/*
 * Tests a pop-up button's binding through its load and save blocks, against an in-memory
 * container. With a list of items, the loaded number is looked up among each item's numbers;
 * without one, it is the entry's position. The helper loads a number, overwrites the stored value
 * and saves, so that one call shows both what a load selected and what a save makes of that
 * selection. The later tests cover a missing key, a released binding and the runtime selectors.
 */
#include "CorvixNativeUI/Data/UIDataBinding/VXUIDataBindingPopupButton.h"

#include <gtest/gtest.h>

#include "CorvixNativeUI/Data/UIDataBinding/ButtonBindingAdditions.h"
#include "CorvixNativeUI/Data/UIDataBinding/PopUpButtonBindingAdditions.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/InMemoryDataContainer.h"

namespace {

using objc::Ref;
using Item = VXUIDataBindingPopupButtonItem;

class VXUIDataBindingPopupButtonTests : public ::testing::Test {
 protected:
  // Loads the number and answers what a following save writes (nothing: nullopt).
  std::optional<std::int64_t> loadThenSave(const Ref<VXUIDataBindingPopupButton>& binding, std::int64_t number) {
    const auto data = InMemoryDataContainer::make();
    data->put("Choice", number);
    EXPECT_EQ(binding->loadData()(binding, data), nullptr);
    // Replaces the number with text, so that a save that writes nothing can be told from one that
    // writes the same number again.
    data->put("Choice", std::string("untouched"));
    EXPECT_EQ(binding->saveData()(binding, data), nullptr);
    const auto saved = data->stored("Choice");
    if (saved && saved->isNumber()) return saved->int64Value();
    return std::nullopt;
  }

  const Ref<ns::PopUpButton> popup = ns::PopUpButton::make();
};

TEST_F(VXUIDataBindingPopupButtonTests, InItemModeEachEntryStandsForItsNumbers) {
  const auto binding = vx_bindToDataKey(popup, "Choice");
  // A stands for 3 and 7, B for 1 although it is disabled, and C for no number at all.
  binding->setItems(std::vector<Ref<Item>>{Item::make("A", "tip", nullptr, true, {3, 7}), Item::separator(),
                                           Item::make("B", {}, nullptr, false, {1}), Item::make("C")});
  const auto& entries = popup->menu()->items();
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_TRUE(entries[1]->isSeparatorItem());
  EXPECT_EQ(entries[0]->toolTip(), "tip");
  EXPECT_FALSE(entries[2]->isEnabled());
  EXPECT_FALSE(popup->menu()->autoenablesItems());

  // 7 is A's second number, so A is selected, and the save writes A's first number, 3.
  EXPECT_EQ(loadThenSave(binding, 7), 3);
  EXPECT_EQ(popup->titleOfSelectedItem(), "A");
  EXPECT_EQ(loadThenSave(binding, 1), 1);
  // No item holds 9, so the load clears the selection instead of keeping B, and the save then has
  // nothing to write.
  EXPECT_EQ(loadThenSave(binding, 9), std::nullopt);
  EXPECT_EQ(popup->indexOfSelectedItem(), -1);

  // C is selected but has no numbers, so the save ends without a call on the container.
  popup->selectItemAtIndex(3);
  const auto data = InMemoryDataContainer::make();
  EXPECT_EQ(binding->saveData()(binding, data), nullptr);
  EXPECT_TRUE(data->calls().empty());

  binding->setItems(std::vector<Ref<Item>>{});
  EXPECT_EQ(popup->numberOfItems(), 0);
  EXPECT_EQ(loadThenSave(binding, 3), std::nullopt);
}

TEST_F(VXUIDataBindingPopupButtonTests, InPositionModeTheNumberIsTheEntrysPosition) {
  popup->addItemsWithTitles({"zero", "one", "two"});
  const auto binding = vx_bindToDataKey(popup, "Choice");
  int asked = 0;
  // An answer without a list leaves the three titles in place and the binding in position mode.
  binding->setItemsForDataContainer([&](const Ref<VXUIDataBindingPopupButton>&, const Ref<VXDataContainer>&) {
    ++asked;
    return VXUIDataBindingPopupButton::Items{};
  });
  EXPECT_EQ(loadThenSave(binding, 2), 2);
  EXPECT_EQ(popup->titleOfSelectedItem(), "two");
  // The positions run from 0 to 2, so -1 and 3 both select nothing.
  EXPECT_EQ(loadThenSave(binding, -1), std::nullopt);
  EXPECT_EQ(loadThenSave(binding, 3), std::nullopt);
  // One question for each of the three loads; the saves ask none.
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(popup->numberOfItems(), 3);

  binding->setItemsForDataContainer([](const Ref<VXUIDataBindingPopupButton>&, const Ref<VXDataContainer>&) {
    return VXUIDataBindingPopupButton::Items(std::vector<Ref<Item>>{Item::make("only", {}, nullptr, true, {5})});
  });
  // 5 is found among the item's numbers; as a position it would be out of range for a single
  // entry.
  EXPECT_EQ(loadThenSave(binding, 5), 5);
  EXPECT_EQ(popup->itemTitles(), std::vector<std::string>{"only"});
}

TEST_F(VXUIDataBindingPopupButtonTests, WithoutAKeyOrOnceGoneNothingHappens) {
  const auto keyless = vx_bind(popup);
  bool asked = false;
  keyless->setItemsForDataContainer([&](const Ref<VXUIDataBindingPopupButton>&, const Ref<VXDataContainer>&) {
    asked = true;
    return VXUIDataBindingPopupButton::Items{};
  });
  const auto data = InMemoryDataContainer::make();
  EXPECT_EQ(keyless->loadData()(keyless, data), nullptr);
  EXPECT_EQ(keyless->saveData()(keyless, data), nullptr);
  EXPECT_FALSE(asked);
  EXPECT_TRUE(data->calls().empty());

  VXUIDataBindingStepBlock save;
  {
    const auto gone = vx_bindToDataKey(popup, "Choice");
    save = gone->saveData();
  }
  // An entry is selected so that the save would have something to write; the missing binding is
  // what stops it.
  popup->addItemWithTitle("x");
  popup->selectItemAtIndex(0);
  EXPECT_EQ(save(nullptr, data), nullptr);
  EXPECT_TRUE(data->calls().empty());
}

TEST_F(VXUIDataBindingPopupButtonTests, ItemsAreMadeByTheirInitializersAndThePopUpInheritsTheButtonsSelectors) {
  const objc::Value cls(objc::getClass("VXUIDataBindingPopupButtonItem"));
  const auto image = ns::Image::make({1, 1});
  const auto item = objc::send<Ref<Item>>(cls, "initWithTitle:image:index:", "Pic", image, 4);
  EXPECT_EQ(item->image(), image);
  EXPECT_EQ(item->indexes(), std::vector<std::int32_t>{4});
  EXPECT_TRUE(item->isEnabled());
  EXPECT_TRUE(objc::send<Ref<Item>>(cls, "initWithTitle:indexes:", "-", objc::Array{objc::Value(1)})->isSeparator());
  EXPECT_TRUE(objc::send<Ref<Item>>(cls, "initWithTitle:", objc::Value())->title().empty());
  EXPECT_TRUE(objc::send<bool>(objc::send(cls, "separator"), "isSeparator"));
  EXPECT_DEATH(objc::send(cls, "init"), "VXUIDataBindingPopupButtonItem: init\\(\\) has not been implemented");

  // The pop-up answers vx_bind with its own kind of binding, yet still reaches the button's check
  // box selector.
  EXPECT_EQ(objc::classOf(objc::send(popup, "vx_bind"))->name(), "VXUIDataBindingPopupButton");
  EXPECT_EQ(objc::classOf(objc::send(popup, "vx_bindCheckBox"))->name(), "VXUIDataBindingCheckBox");
}

}  // namespace
