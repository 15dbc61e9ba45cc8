/*
 * Runs one picker through a failed load, a successful load and a save against an in-memory
 * container, checking the returned error and the picker's date after each load.
 */
#include "CorvixNativeUI/Data/UIDataBinding/VXUIDataBindingDatePicker.h"

#include <gtest/gtest.h>

#include "CorvixNativeUI/Data/UIDataBinding/DatePickerBindingAdditions.h"
#include "testsupport/InMemoryDataContainer.h"

namespace {

TEST(VXUIDataBindingDatePickerTests, AMissingDateFailsWithTheContainersErrorAndKeepsThePickersDate) {
  const auto picker = ns::DatePicker::make();
  // A known starting date, so that a failed load that still wrote to the picker would show.
  picker->setDateValue(ns::Date(1000));
  const auto binding = vx_bindToDataKey(picker, "Due");
  const auto data = InMemoryDataContainer::make();
  const auto error = binding->loadData()(binding, data);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error, VXDataContainerErrors::valueNilError());
  EXPECT_EQ(picker->dateValue(), ns::Date(1000));

  // The half checks that a fraction survives the load.
  data->put("Due", ns::Date(2000.5));
  EXPECT_EQ(binding->loadData()(binding, data), nullptr);
  EXPECT_EQ(picker->dateValue(), ns::Date(2000.5));
  picker->setDateValue(ns::Date(3000));
  EXPECT_EQ(binding->saveData()(binding, data), nullptr);
  EXPECT_EQ(*data->stored("Due")->date(), ns::Date(3000));
}

}  // namespace
