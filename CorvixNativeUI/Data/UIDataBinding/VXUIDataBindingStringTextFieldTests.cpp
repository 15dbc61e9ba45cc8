/*
 * Tests the text field binding with a real field object and an in-memory container that records
 * its calls. The fixture's field starts with the text "old", which shows whether a load has
 * touched it. The tests run the load and save blocks by hand, as a page would, and check which
 * keys are used, how errors come back and what the read-only flag and the placeholder do to the
 * field. The last ones call the validator and create bindings through runtime selectors.
 */
#include "CorvixNativeUI/Data/UIDataBinding/VXUIDataBindingStringTextField.h"

#include <gtest/gtest.h>

#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "CorvixNativeUI/Data/UIDataBinding/TextFieldBindingAdditions.h"
#include "CorvixNativeUI/Data/UIDataBinding/TextViewBindingAdditions.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/InMemoryDataContainer.h"

namespace {

using objc::Ref;

// The text stored under the key, "(none)" when there is no text.
std::string storedText(const InMemoryDataContainer& data, const std::string& key) {
  // A missing key and a value that is not text both answer "(none)", so a stored empty string can
  // be told from nothing stored.
  const auto value = data.stored(key);
  return value && value->string() ? *value->string() : "(none)";
}

// Leaves every text as it is and fills "%@" with the arguments in turn.
class IdentityLocalizer final : public VXLocalizer {
 public:
  using VXLocalizer::localize;
  std::string localize(const std::string& key) const override { return key; }
  std::string localize(const std::string& key, const std::vector<std::string>& arguments) const override {
    std::string text = key;
    // Each search starts at the front and takes the first mark still left: "%@ of %@" with a and b
    // becomes "a of b". An argument without a mark is dropped.
    for (const auto& argument : arguments)
      if (const auto at = text.find("%@"); at != std::string::npos) text.replace(at, 2, argument);
    return text;
  }
};

class VXUIDataBindingStringTextFieldTests : public ::testing::Test {
 protected:
  const Ref<ns::TextField> field = ns::TextField::makeWithString("old");
  const Ref<InMemoryDataContainer> data = InMemoryDataContainer::make();
};

TEST_F(VXUIDataBindingStringTextFieldTests, LoadsAndSavesTheFirstKeyOnly) {
  const auto binding = vx_bindToDataKeys(field, {"Name", "Other"});
  data->put("Name", std::string("Server"));
  EXPECT_EQ(binding->loadData()(binding, data), nullptr);
  EXPECT_EQ(field->stringValue(), "Server");

  // An empty text is a value like any other: the save writes "" instead of skipping the key.
  field->setStringValue("");
  EXPECT_EQ(binding->saveData()(binding, data), nullptr);
  EXPECT_EQ(storedText(*data, "Name"), "");
  // The second key is accepted by the binding but neither load nor save uses it.
  EXPECT_FALSE(data->stored("Other").has_value());
}

TEST_F(VXUIDataBindingStringTextFieldTests, AFailedReadOrWriteAnswersTheContainersErrorAndKeepsTheText) {
  const auto refused = vx_errorWithDescription("refused");
  // The same key is made to fail for reading and for writing, so both blocks must hand back this
  // very error object.
  data->failKey("Name", refused);
  const auto binding = vx_bindToDataKey(field, "Name");
  EXPECT_EQ(binding->loadData()(binding, data), refused);
  EXPECT_EQ(field->stringValue(), "old");
  EXPECT_EQ(binding->saveData()(binding, data), refused);

  // A container that fails without an error object still fails.
  const auto silent = objc::ForeignObject::make({"VXDataContainer"}, [](objc::Selector, std::span<const objc::Value>) {
    // Answers nil to every selector, so the load gets neither a text nor an error and has to
    // supply an error of its own.
    return objc::Value();
  });
  const auto error = binding->loadData()(binding, objc::from<Ref<VXDataContainer>>(objc::Value(silent)));
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(field->stringValue(), "old");
}

TEST_F(VXUIDataBindingStringTextFieldTests, WithoutAKeyNothingIsReadOrWritten) {
  const auto binding = vx_bind(field);
  EXPECT_EQ(binding->loadData()(binding, data), nullptr);
  EXPECT_EQ(binding->saveData()(binding, data), nullptr);
  // Checks that the container was not even asked, beyond the load and save having no error to
  // report.
  EXPECT_TRUE(data->calls().empty());
  EXPECT_EQ(field->stringValue(), "old");
}

TEST_F(VXUIDataBindingStringTextFieldTests, ReadOnlyAndPlaceholderReachTheField) {
  const auto binding = vx_bindToDataKey(field, "Name");
  binding->setIsReadOnly(true);
  // Read-only takes away editing alone; the field stays enabled and so does not look greyed out.
  EXPECT_FALSE(field->isEditable());
  EXPECT_TRUE(field->isEnabled());
  binding->setIsReadOnly(false);
  EXPECT_TRUE(field->isEditable());

  // Creating the binding leaves the placeholder unset. Setting nil later gives the field "", which
  // is not the same as unset.
  EXPECT_FALSE(field->placeholderString().has_value());
  binding->setPlaceholderText("Host name");
  EXPECT_EQ(field->placeholderString(), "Host name");
  binding->setPlaceholderText(std::nullopt);
  EXPECT_EQ(field->placeholderString(), "");
  EXPECT_EQ(binding->textField(), field);
}

TEST_F(VXUIDataBindingStringTextFieldTests, TheValidatorFailsOnlyAnEmptyText) {
  const auto binding = vx_bindToDataKey(field, "Name");
  const auto validator =
      VXUIDataBindingStringTextField::emptyStringNotAllowedValidator("Name", std::make_shared<IdentityLocalizer>());
  // Three blanks pass because the text is not trimmed before the check.
  field->setStringValue("   ");
  EXPECT_EQ(validator(binding, data), nullptr);
  field->setStringValue("");
  const auto error = validator(binding, data);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->localizedDescription(), "\"Name\" must not be empty.");
  EXPECT_EQ(error->code(), 0);
  EXPECT_EQ(error->domain(), vx_frameworkErrorDomain());
  // The validator reads the field, not the container it is given.
  EXPECT_TRUE(data->calls().empty());

  // The binding of a text view has no text field behind it, so the validator stops the program
  // rather than answer an error.
  const auto other = vx_bind(ns::TextView::make());
  EXPECT_DEATH(validator(other, data), "VXUIDataBindingStringTextField requires view to be a NSTextField");
}

TEST_F(VXUIDataBindingStringTextFieldTests, IsMadeByClassNameAndSelector) {
  data->put("Name", std::string("Server"));
  const objc::Value made = objc::send(field, "vx_bindToDataKey:", "Name");
  ASSERT_STREQ(objc::classOf(made)->name().c_str(), "VXUIDataBindingStringTextField");
  // The same binding is made directly by its class initializer, to show that the keys arrive
  // through the runtime as a list of strings.
  const objc::Value same = objc::send(objc::getClass("VXUIDataBindingStringTextField"), "initWithTextField:dataKeys:",
                                      field, objc::Array{objc::Value("Name")});
  EXPECT_EQ(objc::send<std::vector<std::string>>(same, "dataKeys"), std::vector<std::string>{"Name"});
  const auto binding = objc::from<Ref<VXUIDataBinding>>(made);
  EXPECT_EQ(binding->loadData()(binding, data), nullptr);
  EXPECT_EQ(field->stringValue(), "Server");
  // The selector without a key gives a binding with an empty key list, not one with an empty key.
  EXPECT_EQ(objc::send<std::vector<std::string>>(objc::send(field, "vx_bind"), "dataKeys"), std::vector<std::string>{});
  EXPECT_TRUE(objc::send(objc::send(field, "vx_bindInt32"), "isKindOfClass:",
                         objc::getClass("VXUIDataBindingInt32TextField")).boolValue());
}

}  // namespace
