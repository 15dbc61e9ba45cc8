#pragma once

#include "Platform/Foundation/NotificationCenter.h"

namespace ns {

// The centre for notifications that come from outside the process (the desktop session's lock and
// unlock). It delivers like the local centre, on the thread that posts.
class DistributedNotificationCenter final : public NotificationCenter {
 public:
  static const objc::Ref<DistributedNotificationCenter>& defaultCenter();
  OBJC_OBJECT
};

}  // namespace ns
