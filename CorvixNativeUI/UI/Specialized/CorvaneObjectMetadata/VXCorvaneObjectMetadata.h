#pragma once

#include <string>

#include "Platform/Base/Date.h"
#include "Platform/ObjC/Object.h"

// Who created a document object and when, and who changed it last and when, as the managed program
// hands them to the metadata view. Immutable; names may be empty and dates come in any order.
class VXCorvaneObjectMetadata final : public objc::Object {
 public:
  VXCorvaneObjectMetadata() = default;
  static objc::Ref<VXCorvaneObjectMetadata> make(ns::Date dateCreated, std::string createdBy, ns::Date dateModified,
                                                 std::string modifiedBy);
  OBJC_OBJECT
  void initWithDateCreated(ns::Date dateCreated, std::string createdBy, ns::Date dateModified, std::string modifiedBy);

  ns::Date dateCreated() const { return dateCreated_; }
  const std::string& createdBy() const { return createdBy_; }
  ns::Date dateModified() const { return dateModified_; }
  const std::string& modifiedBy() const { return modifiedBy_; }

 private:
  ns::Date dateCreated_;
  std::string createdBy_;
  ns::Date dateModified_;
  std::string modifiedBy_;
};
