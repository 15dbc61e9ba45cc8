/*
 * Registers the metadata record with the Objective-C runtime and fills it. Both ways in, `make`
 * from C++ and the long initializer from a message, end in `initWithDateCreated`, which stores the
 * four values unchecked.
 */
#include "CorvixNativeUI/UI/Specialized/CorvaneObjectMetadata/VXCorvaneObjectMetadata.h"

#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"

namespace {

using M = VXCorvaneObjectMetadata;

}  // namespace

VX_CLASS(VXCorvaneObjectMetadata,
         .instanceMethods = {
             objc::unavailableInit(),
             {"initWithDateCreated:createdBy:dateModified:modifiedBy:",
              [](M& self, const std::optional<ns::Date>& dateCreated, const std::optional<std::string>& createdBy,
                 const std::optional<ns::Date>& dateModified, const std::optional<std::string>& modifiedBy) {
                // Nil arrives as an empty optional and is refused here, before anything is stored.
                // An empty string is a value and passes, so "" for `createdBy` is accepted while
                // nil raises.
                if (!dateCreated || !createdBy || !dateModified || !modifiedBy)
                  throw ns::Exception("NSInvalidArgumentException",
                                      "-[VXCorvaneObjectMetadata initWithDateCreated:createdBy:dateModified:modifiedBy:]: "
                                      "every value is required");
                self.initWithDateCreated(*dateCreated, *createdBy, *dateModified, *modifiedBy);
              }},
             {"dateCreated", &M::dateCreated},
             {"createdBy", &M::createdBy},
             {"dateModified", &M::dateModified},
             {"modifiedBy", &M::modifiedBy},
         });

objc::Ref<M> M::make(ns::Date dateCreated, std::string createdBy, ns::Date dateModified, std::string modifiedBy) {
  auto metadata = std::make_shared<M>();
  metadata->initWithDateCreated(dateCreated, std::move(createdBy), dateModified, std::move(modifiedBy));
  return metadata;
}

// Dates are not compared, so a modification earlier than the creation is kept as given.
void M::initWithDateCreated(ns::Date dateCreated, std::string createdBy, ns::Date dateModified, std::string modifiedBy) {
  dateCreated_ = dateCreated;
  createdBy_ = std::move(createdBy);
  dateModified_ = dateModified;
  modifiedBy_ = std::move(modifiedBy);
}
