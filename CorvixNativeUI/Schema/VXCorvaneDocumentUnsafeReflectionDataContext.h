#pragma once

#include <string>
#include <utility>

#include "CorvixNativeUI/Data/VXDataContext.h"

// Asks a document container to work out and hand over its reflection values. The authentication
// object is the container's to judge: native code passes it on as the context's data and never
// looks at it. Immutable.
class VXCorvaneDocumentUnsafeReflectionDataContext final : public objc::Object, public VXDataContext {
 public:
  VXCorvaneDocumentUnsafeReflectionDataContext(std::string localizedReason, objc::Value authentication)
      : localizedReason_(std::move(localizedReason)), authentication_(std::move(authentication)) {}
  static objc::Ref<VXCorvaneDocumentUnsafeReflectionDataContext> make(std::string localizedReason,
                                                                      objc::Value authentication) {
    return std::make_shared<VXCorvaneDocumentUnsafeReflectionDataContext>(std::move(localizedReason),
                                                                          std::move(authentication));
  }
  OBJC_OBJECT

  objc::Ref<VXDataContextType> type() override;
  std::string localizedReason() override { return localizedReason_; }
  objc::Value data() override { return authentication_; }

 private:
  const std::string localizedReason_;
  const objc::Value authentication_;
};
