/*
 * Builds the shared concurrent attribute on first use and returns the same reference from later
 * calls.
 */
#include "Platform/Dispatch/QueueAttribute.h"

#include "Platform/ObjC/Registration.h"

namespace dispatch {
OBJC_CLASS(QueueAttribute, "OS_dispatch_queue_attr");

const objc::Ref<QueueAttribute>& QueueAttribute::concurrent() {
  static const auto attribute = std::make_shared<QueueAttribute>(QueueAttributes{.concurrent = true});
  return attribute;
}

}  // namespace dispatch
