/*
 * Pairs a server response with two facts useful for a policy decision, whether it is for the main
 * frame and whether its type can be shown, all fixed at construction.
 */
#pragma once

#include <cstdint>
#include <optional>

#include "Platform/Foundation/URLResponse.h"

namespace ns {

// A server's answer to a navigation, before its content is shown.
class WKNavigationResponse final : public objc::Object {
 public:
  // Foreign delegates answer with these numbers, so they must stay as they are, and
  // policyFromRawValue relies on them running from 0 to 2 without gaps.
  enum class Policy : std::int64_t { cancel = 0, allow = 1, download = 2 };
  static std::optional<Policy> policyFromRawValue(std::int64_t rawValue);

  WKNavigationResponse(objc::Ref<URLResponse> response, bool isForMainFrame, bool canShowMIMEType)
      : response_(std::move(response)), isForMainFrame_(isForMainFrame), canShowMIMEType_(canShowMIMEType) {}
  OBJC_OBJECT

  const objc::Ref<URLResponse>& response() const { return response_; }
  bool isForMainFrame() const { return isForMainFrame_; }
  bool canShowMIMEType() const { return canShowMIMEType_; }

 private:
  objc::Ref<URLResponse> response_;
  bool isForMainFrame_;
  bool canShowMIMEType_;
};

}  // namespace ns
