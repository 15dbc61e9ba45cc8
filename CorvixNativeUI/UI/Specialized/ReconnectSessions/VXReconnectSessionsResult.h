#pragma once

#include <vector>

#include "CorvixNativeUI/UI/Specialized/ReconnectSessions/VXReconnectSession.h"

// The user's answer to the reconnect prompt: whether it was No, whether not to ask again, and the
// sessions to reconnect, the configuration's own objects in its order. Made only by the prompt.
class VXReconnectSessionsResult final : public objc::Object {
 public:
  using Sessions = std::vector<objc::Ref<VXReconnectSession>>;

  VXReconnectSessionsResult() = default;
  VXReconnectSessionsResult(bool wasCanceled, bool doNotAskAgain, Sessions selectedSessions)
      : wasCanceled_(wasCanceled), doNotAskAgain_(doNotAskAgain), selectedSessions_(std::move(selectedSessions)) {}
  static objc::Ref<VXReconnectSessionsResult> make(bool wasCanceled, bool doNotAskAgain, Sessions selectedSessions) {
    return std::make_shared<VXReconnectSessionsResult>(wasCanceled, doNotAskAgain, std::move(selectedSessions));
  }
  OBJC_OBJECT

  bool wasCanceled() const { return wasCanceled_; }
  bool doNotAskAgain() const { return doNotAskAgain_; }
  const Sessions& selectedSessions() const { return selectedSessions_; }

 private:
  bool wasCanceled_ = false;
  bool doNotAskAgain_ = false;
  Sessions selectedSessions_;
};
