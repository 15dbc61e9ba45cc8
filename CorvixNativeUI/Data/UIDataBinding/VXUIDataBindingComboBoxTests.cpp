/*
 * Checks how a combo box binding fills its list, loads and saves its text, and which binding class
 * each selector makes. The load and save cases fetch a block with loadData() or saveData(), call
 * it with a binding and an in-memory container, and read a null return as success. The list comes
 * from the provider, if one is set, while the text comes from the data key, so the two are checked
 * apart.
 */
#include "CorvixNativeUI/Data/UIDataBinding/VXUIDataBindingComboBox.h"

#include <gtest/gtest.h>

#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "CorvixNativeUI/Data/UIDataBinding/ComboBoxBindingAdditions.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/InMemoryDataContainer.h"

namespace {

using objc::Ref;

// The text stored under the key, "(none)" when there is no text.
std::string storedText(const InMemoryDataContainer& data, const std::string& key) {
  // The optional is tested before its text is read, so a missing key and a value that is not text
  // both give "(none)" and a failed expectation prints something readable.
  const auto value = data.stored(key);
  return value && value->string() ? *value->string() : "(none)";
}

std::vector<std::string> entries(const ns::ComboBox& box) { return objc::from<std::vector<std::string>>(box.objectValues()); }

TEST(VXUIDataBindingComboBoxTests, AProviderRefillsTheListOnEveryLoad) {
  const auto box = ns::ComboBox::make();
  // An entry that the provider does not return, so the list comparison fails if a load appends
  // instead of replacing.
  box->addItem("stale");
  const auto binding = vx_bindComboBoxToDataKey(box, "Host");
  const auto data = InMemoryDataContainer::make();
  // The stored text is none of the provider's entries, which shows that a load does not limit the
  // text to the list.
  data->put("Host", std::string("elsewhere"));
  int asked = 0;
  binding->setItemsForDataContainer([&](const Ref<VXUIDataBindingComboBox>& b, const Ref<VXDataContainer>& c) {
    EXPECT_EQ(b, binding);
    EXPECT_EQ(c, data);
    ++asked;
    return std::vector<std::string>{"alpha", "beta", "gamma"};
  });
  // The second round would find six entries if the refill appended, and a count of 1 if the first
  // answer were reused.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(binding->loadData()(binding, data), nullptr);
    EXPECT_EQ(entries(*box), (std::vector<std::string>{"alpha", "beta", "gamma"}));
    EXPECT_EQ(box->stringValue(), "elsewhere");
  }
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(binding->items(), (std::vector<std::string>{"alpha", "beta", "gamma"}));

  // Typed text is saved as it stands, although no entry of the list matches it.
  box->setStringValue("typed");
  EXPECT_EQ(binding->saveData()(binding, data), nullptr);
  EXPECT_EQ(storedText(*data, "Host"), "typed");
}

TEST(VXUIDataBindingComboBoxTests, WithoutAProviderOrAKeyTheListStays) {
  const auto box = ns::ComboBox::make();
  box->addItem("own");
  const auto data = InMemoryDataContainer::make();
  data->put("Host", std::string("value"));
  const auto binding = vx_bindComboBoxToDataKey(box, "Host");
  EXPECT_EQ(binding->loadData()(binding, data), nullptr);
  EXPECT_EQ(entries(*box), std::vector<std::string>{"own"});

  // A second binding on the same box, this time without a key. Its provider would return an empty
  // list, but without a key to load it must not even be asked.
  const auto keyless = vx_bindComboBox(box);
  bool asked = false;
  keyless->setItemsForDataContainer([&](const Ref<VXUIDataBindingComboBox>&, const Ref<VXDataContainer>&) {
    asked = true;
    return std::vector<std::string>{};
  });
  EXPECT_EQ(keyless->loadData()(keyless, data), nullptr);
  EXPECT_FALSE(asked);

  // The container's own error object has to come back unchanged, and the text from the earlier
  // successful load has to stay in the box.
  const auto failing = InMemoryDataContainer::make();
  const auto refused = vx_errorWithDescription("refused");
  failing->failKey("Host", refused);
  EXPECT_EQ(binding->loadData()(binding, failing), refused);
  EXPECT_EQ(box->stringValue(), "value");
}

TEST(VXUIDataBindingComboBoxTests, TheLoadBlockDoesNothingOnceTheBindingIsGone) {
  const auto box = ns::ComboBox::make();
  box->setStringValue("kept");
  const auto data = InMemoryDataContainer::make();
  data->put("Host", std::string("value"));
  // Declared outside the scope so that the block outlives the binding. If the block held a strong
  // reference to its binding, the binding would live on and the load would overwrite "kept".
  VXUIDataBindingStepBlock load;
  {
    const auto binding = vx_bindComboBoxToDataKey(box, "Host");
    load = binding->loadData();
  }
  EXPECT_EQ(load(nullptr, data), nullptr);
  EXPECT_EQ(box->stringValue(), "kept");
  // No recorded call means that the block returned before it touched the container.
  EXPECT_TRUE(data->calls().empty());
}

TEST(VXUIDataBindingComboBoxTests, TheClassTreeDecidesWhichKindASelectorMakes) {
  const auto box = ns::ComboBox::make();
  const auto cls = [](const objc::Value& v) { return objc::classOf(v)->name(); };
  // A combo box is also a text field, so the general selectors reach it and make the plain string
  // binding. Only the selectors that name the combo box make the combo box kind, and a plain text
  // field does not answer those.
  EXPECT_EQ(cls(objc::send(box, "vx_bind")), "VXUIDataBindingStringTextField");
  EXPECT_EQ(cls(objc::send(box, "vx_bindToDataKey:", "A")), "VXUIDataBindingStringTextField");
  EXPECT_EQ(cls(objc::send(box, "vx_bindComboBox")), "VXUIDataBindingComboBox");
  EXPECT_EQ(cls(objc::send(box, "vx_bindComboBoxToDataKeys:", objc::Array{objc::Value("A")})), "VXUIDataBindingComboBox");
  EXPECT_FALSE(objc::respondsToSelector(objc::Value(ns::TextField::make()), objc::Selector("vx_bindComboBox")));

  const auto binding = vx_bindComboBox(box);
  binding->setPlaceholderText(std::nullopt);
  EXPECT_EQ(box->placeholderString(), "");
  binding->setIsReadOnly(true);
  EXPECT_FALSE(box->isEditable());
  // The box was never given any text here, so the validator has to return an error.
  const auto validator = VXUIDataBindingComboBox::emptyStringNotAllowedValidator("Host", nullptr);
  EXPECT_NE(validator(binding, nullptr), nullptr);
}

}  // namespace
