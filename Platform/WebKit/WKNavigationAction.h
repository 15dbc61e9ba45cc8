#pragma once

#include <cstdint>

#include "Platform/WebKit/WKFrameInfo.h"

namespace ns {

// What a navigation is about to do: its request, what caused it, the frame it comes from and the
// frame it targets (none for a new window).
class WKNavigationAction final : public objc::Object {
 public:
  enum class NavigationType : std::int64_t {
    linkActivated = 0,
    formSubmitted = 1,
    backForward = 2,
    reload = 3,
    formResubmitted = 4,
    other = -1,
  };
  enum class Policy : std::int64_t { cancel = 0, allow = 1, download = 2 };
  static std::optional<Policy> policyFromRawValue(std::int64_t rawValue);

  WKNavigationAction(objc::Ref<URLRequest> request, NavigationType type, objc::Ref<WKFrameInfo> sourceFrame,
                     objc::Ref<WKFrameInfo> targetFrame, std::uint64_t modifierFlags, std::int64_t buttonNumber,
                     bool userGesture = false)
      : request_(std::move(request)),
        type_(type),
        sourceFrame_(std::move(sourceFrame)),
        targetFrame_(std::move(targetFrame)),
        modifierFlags_(modifierFlags),
        buttonNumber_(buttonNumber),
        userGesture_(userGesture) {}
  OBJC_OBJECT

  const objc::Ref<URLRequest>& request() const { return request_; }
  NavigationType navigationType() const { return type_; }
  const objc::Ref<WKFrameInfo>& sourceFrame() const { return sourceFrame_; }
  const objc::Ref<WKFrameInfo>& targetFrame() const { return targetFrame_; }
  std::uint64_t modifierFlags() const { return modifierFlags_; }
  std::int64_t buttonNumber() const { return buttonNumber_; }
  // Whether the user caused it (a click, a key, or a script the application ran); a page's own
  // timers and refreshes do not count.
  bool isUserGesture() const { return userGesture_; }

 private:
  objc::Ref<URLRequest> request_;
  NavigationType type_;
  objc::Ref<WKFrameInfo> sourceFrame_;
  objc::Ref<WKFrameInfo> targetFrame_;
  std::uint64_t modifierFlags_;
  std::int64_t buttonNumber_;
  bool userGesture_;
};

}  // namespace ns
