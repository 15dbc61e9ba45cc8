/*
 * Implements the data context interface with three values that are handed in at construction and
 * returned unchanged by the getters. The members are const, so a context gives the same answers
 * for its whole life.
 */
#pragma once

#include <string>

#include "CorvixNativeUI/Data/VXDataContext.h"

// A data context with fixed members, for tests that ask containers for access.
class SimpleDataContext final : public objc::Object, public VXDataContext {
 public:
  // Without arguments the context has the type none, an empty reason and a default-constructed
  // data value.
  SimpleDataContext() : SimpleDataContext(VXDataContextType::none()) {}
  explicit SimpleDataContext(objc::Ref<VXDataContextType> type, std::string localizedReason = "", objc::Value data = {})
      : type_(std::move(type)), localizedReason_(std::move(localizedReason)), data_(std::move(data)) {}
  static objc::Ref<SimpleDataContext> make(objc::Ref<VXDataContextType> type, std::string localizedReason = "",
                                           objc::Value data = {}) {
    return std::make_shared<SimpleDataContext>(std::move(type), std::move(localizedReason), std::move(data));
  }
  OBJC_OBJECT

  objc::Ref<VXDataContextType> type() override { return type_; }
  std::string localizedReason() override { return localizedReason_; }
  objc::Value data() override { return data_; }

 private:
  const objc::Ref<VXDataContextType> type_;
  const std::string localizedReason_;
  const objc::Value data_;
};
