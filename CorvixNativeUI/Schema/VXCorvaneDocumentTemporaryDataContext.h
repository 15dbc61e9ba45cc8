#pragma once

#include <string>
#include <utility>

#include "CorvixNativeUI/Data/VXDataContext.h"

// Asks a document container for temporary access. Immutable; its data is always nil.
class VXCorvaneDocumentTemporaryDataContext final : public objc::Object, public VXDataContext {
 public:
  explicit VXCorvaneDocumentTemporaryDataContext(std::string localizedReason)
      : localizedReason_(std::move(localizedReason)) {}
  static objc::Ref<VXCorvaneDocumentTemporaryDataContext> make(std::string localizedReason) {
    return std::make_shared<VXCorvaneDocumentTemporaryDataContext>(std::move(localizedReason));
  }
  // The context with an empty reason, made on first use.
  static const objc::Ref<VXCorvaneDocumentTemporaryDataContext>& shared();
  OBJC_OBJECT

  objc::Ref<VXDataContextType> type() override;
  std::string localizedReason() override { return localizedReason_; }
  objc::Value data() override { return {}; }

 private:
  const std::string localizedReason_;
};
