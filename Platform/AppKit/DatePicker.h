/*
 * Adds a date and two optional bounds to a control. The date is a field of the picker and is not
 * written to the cell, so the inherited value accessors do not follow it.
 */
#pragma once

#include <optional>

#include "Platform/AppKit/Control.h"
#include "Platform/Base/Date.h"

namespace ns {

// A date picker (NSDatePicker): a date kept within minDate…maxDate when they are set.
class DatePicker : public Control {
 public:
  DatePicker() : DatePicker(Rect{}) {}
  // Starts at the current time, with no bounds to limit it.
  explicit DatePicker(Rect frame) : Control(frame), date_(Date::now()) {}
  static objc::Ref<DatePicker> make(Rect frame = {}) { return std::make_shared<DatePicker>(frame); }
  OBJC_OBJECT

  Date dateValue() const { NS_MAIN_THREAD_ONLY(); return date_; }
  void setDateValue(Date date);
  const std::optional<Date>& minDate() const { NS_MAIN_THREAD_ONLY(); return minDate_; }
  void setMinDate(std::optional<Date> date);
  const std::optional<Date>& maxDate() const { NS_MAIN_THREAD_ONLY(); return maxDate_; }
  void setMaxDate(std::optional<Date> date);

 private:
  // Change this through setDateValue, since a direct write would skip the bounds.
  Date date_;
  std::optional<Date> minDate_;
  std::optional<Date> maxDate_;
};

}  // namespace ns
