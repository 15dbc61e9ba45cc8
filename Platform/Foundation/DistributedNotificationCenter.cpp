/*
 * Registers the distributed centre as a subclass of NSNotificationCenter and hands out one shared
 * object, made on the first call to defaultCenter and kept until the process ends.
 */
#include "Platform/Foundation/DistributedNotificationCenter.h"

#include "Platform/ObjC/Registration.h"

namespace ns {

OBJC_CLASS(DistributedNotificationCenter, "NSDistributedNotificationCenter", .superclass = "NSNotificationCenter",
           .instanceMethods = {objc::unavailableInit()},
           .classMethods = {{"defaultCenter", &DistributedNotificationCenter::defaultCenter}});

const objc::Ref<DistributedNotificationCenter>& DistributedNotificationCenter::defaultCenter() {
  static const auto center = std::make_shared<DistributedNotificationCenter>();
  return center;
}

}  // namespace ns
