#pragma once

#include <vector>

#include "CorvixNativeUI/UI/Specialized/ReconnectSessions/VXReconnectSession.h"
#include "CorvixNativeUI/UI/Specialized/ReconnectSessions/VXReconnectSessionsReason.h"

// What the reconnect prompt asks about: why the sessions were cut off, the sessions in the order
// listed, and the header image. Immutable.
class VXReconnectSessionsConfiguration final : public objc::Object {
 public:
  using Sessions = std::vector<objc::Ref<VXReconnectSession>>;

  VXReconnectSessionsConfiguration() = default;
  // Raises NSInvalidArgumentException without an image or with a missing session.
  static objc::Ref<VXReconnectSessionsConfiguration> make(VXReconnectSessionsReason reason, Sessions sessions,
                                                          objc::Ref<ns::Image> headerImage);
  OBJC_OBJECT
  void initWithReason(VXReconnectSessionsReason reason, Sessions sessions, objc::Ref<ns::Image> headerImage);

  VXReconnectSessionsReason reason() const { return reason_; }
  const Sessions& sessions() const { return sessions_; }
  const objc::Ref<ns::Image>& headerImage() const { return headerImage_; }

 private:
  VXReconnectSessionsReason reason_ = VXReconnectSessionsReason::systemSleep;
  Sessions sessions_;
  objc::Ref<ns::Image> headerImage_;
};
