#pragma once

#include "Platform/Dispatch/Queue.h"

namespace dispatch {

// A queue attribute as the runtime hands it out; the serial attribute is nil.
class QueueAttribute final : public objc::Object {
 public:
  explicit QueueAttribute(QueueAttributes attributes) : attributes_(attributes) {}
  static const objc::Ref<QueueAttribute>& concurrent();
  OBJC_OBJECT

  const QueueAttributes& attributes() const { return attributes_; }

 private:
  QueueAttributes attributes_;
};

}  // namespace dispatch
