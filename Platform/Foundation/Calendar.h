#pragma once

#include <string>

#include "Platform/ObjC/Object.h"

namespace ns {

// A calendar (NSCalendar): its identifier, with the process's default time zone and locale.
class Calendar final : public objc::Object {
 public:
  explicit Calendar(std::string identifier) : identifier_(std::move(identifier)) {}
  static objc::Ref<Calendar> make(std::string identifier) { return std::make_shared<Calendar>(std::move(identifier)); }

  OBJC_OBJECT
  // "gregorian", "buddhist", … as the platform names them.
  const std::string& calendarIdentifier() const { return identifier_; }

 private:
  std::string identifier_;
};

}  // namespace ns
