/*
 * Keeps the picker's date within its optional bounds by sending every change, whether of the date
 * or of a bound, through setDateValue.
 */
#include "Platform/AppKit/DatePicker.h"

namespace ns {

OBJC_CLASS(DatePicker, "NSDatePicker",
           .alloc = objc::allocate<DatePicker>,
           .superclass = "NSControl",
           .instanceMethods = {
               {"dateValue", &DatePicker::dateValue},
               {"setDateValue:", &DatePicker::setDateValue},
               {"minDate", &DatePicker::minDate},
               {"setMinDate:", &DatePicker::setMinDate},
               {"maxDate", &DatePicker::maxDate},
               {"setMaxDate:", &DatePicker::setMaxDate},
           });

void DatePicker::setDateValue(Date date) {
  NS_MAIN_THREAD_ONLY();
  // The maximum is applied last, so it wins if the bounds cross: with minimum 300 and maximum 200,
  // a date of 250 becomes 300 and then 200.
  if (minDate_ && date < *minDate_) date = *minDate_;
  if (maxDate_ && date > *maxDate_) date = *maxDate_;
  date_ = date;
}

void DatePicker::setMinDate(std::optional<Date> date) {
  NS_MAIN_THREAD_ONLY();
  minDate_ = date;
  // A new bound may exclude the current date, so it is limited again; clearing a bound leaves the
  // date alone.
  setDateValue(date_);
}

void DatePicker::setMaxDate(std::optional<Date> date) {
  NS_MAIN_THREAD_ONLY();
  maxDate_ = date;
  setDateValue(date_);
}

}  // namespace ns
