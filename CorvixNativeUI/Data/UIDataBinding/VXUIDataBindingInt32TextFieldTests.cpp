/*
 * Covers the integer text field in both directions: a table of texts that must save or be refused,
 * then loads of a number and of a text that is none. Refused saves must return the conversion
 * error and leave the container uncalled.
 */
#include "CorvixNativeUI/Data/UIDataBinding/VXUIDataBindingInt32TextField.h"

#include <gtest/gtest.h>

#include "CorvixNativeUI/Data/UIDataBinding/TextFieldBindingAdditions.h"
#include "testsupport/InMemoryDataContainer.h"

namespace {

TEST(VXUIDataBindingInt32TextFieldTests, OnlyAWholeNumberInRangeIsSaved) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> saved;
  };
  // The table holds both ends of the 32-bit range and the first number beyond each, signs alone
  // and doubled, spaces on either side, and a run of digits too long even for 64 bits.
  const Case cases[] = {
      {"42", 42},           {"+7", 7},          {"-5", -5},          {"2147483647", INT32_MAX},
      {"-2147483648", INT32_MIN}, {"0042", 42},  {"", std::nullopt},  {" 4", std::nullopt},
      {"4 ", std::nullopt}, {"12x", std::nullopt}, {"abc", std::nullopt}, {"1.5", std::nullopt},
      {"+", std::nullopt},  {"+-5", std::nullopt}, {"2147483648", std::nullopt}, {"-2147483649", std::nullopt},
      {"99999999999999999999", std::nullopt},
  };
  const auto field = ns::TextField::make();
  const auto binding = vx_bindInt32ToDataKey(field, "Port");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // A new container for each case, so that the empty call list below speaks for this text alone.
    const auto data = InMemoryDataContainer::make();
    field->setStringValue(c.text);
    const auto error = binding->saveData()(binding, data);
    if (c.saved) {
      EXPECT_EQ(error, nullptr);
      // ASSERT rather than EXPECT, because the next line dereferences the optional.
      ASSERT_TRUE(data->stored("Port").has_value());
      EXPECT_EQ(data->stored("Port")->int64Value(), *c.saved);
    } else {
      EXPECT_EQ(error, VXDataContainerErrors::valueConversionError());
      EXPECT_TRUE(data->calls().empty());
    }
  }
}

TEST(VXUIDataBindingInt32TextFieldTests, LoadsTheNumberInDecimal) {
  const auto field = ns::TextField::makeWithString("old");
  // Two keys are given but only "Port" has a value, so the load succeeds only by using the first
  // key.
  const auto binding = vx_bindInt32ToDataKeys(field, {"Port", "Other"});
  const auto data = InMemoryDataContainer::make();
  data->put("Port", std::int64_t{-5});
  EXPECT_EQ(binding->loadData()(binding, data), nullptr);
  EXPECT_EQ(field->stringValue(), "-5");

  // A value that cannot be read as an integer must fail the load and leave the earlier "-5"
  // showing.
  data->put("Port", std::string("not a number"));
  EXPECT_NE(binding->loadData()(binding, data), nullptr);
  EXPECT_EQ(field->stringValue(), "-5");

  binding->setIsReadOnly(true);
  EXPECT_FALSE(field->isEditable());
  binding->setPlaceholderText(std::nullopt);
  EXPECT_EQ(field->placeholderString(), "");
}

}  // namespace
