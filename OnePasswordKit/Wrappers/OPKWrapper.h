#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "Platform/ObjC/Object.h"
#include "Platform/ObjC/Selector.h"
#include "Platform/ObjC/Send.h"

// What every wrapper of a 1Password object shares: the object, held strongly for the wrapper's
// life, and sends to it that tolerate anything. 1Password's answers are outside input: a missing
// object, a selector it does not answer or an answer of another kind give nothing, false or 0.
class OPKWrapper : public objc::Object {
 public:
  const objc::Value& wrapped() const { return wrapped_; }

  // The object's answer as it is; nothing when there is no object or it does not answer.
  template <class... A>
  objc::Value forward(objc::Selector selector, A&&... args) const {
    return forwardTo(wrapped_, selector, std::forward<A>(args)...);
  }
  template <class... A>
  static objc::Value forwardTo(const objc::Value& object, objc::Selector selector, A&&... args) {
    if (object.isNil() || !objc::respondsToSelector(object, selector)) return {};
    const std::array<objc::Value, sizeof...(A)> values{objc::to(std::forward<A>(args))...};
    return objc::sendv(object, selector, values);
  }

  // A Boolean or number answer as a Boolean; false for anything else.
  static bool booleanOf(const objc::Value& answer) { return answer.isNumber() && answer.boolValue(); }
  // A number answer as an unsigned 64-bit value; 0 for anything else.
  static std::uint64_t unsignedOf(const objc::Value& answer) { return answer.isNumber() ? answer.uint64Value() : 0; }
  // The objects of a list answer (an array, or a collection answering allObjects); entries of other
  // kinds are skipped.
  static std::vector<objc::Value> objectsOf(const objc::Value& list);

 protected:
  OPKWrapper() = default;
  void setWrapped(objc::Value object) { wrapped_ = std::move(object); }

 private:
  objc::Value wrapped_;
};

// The wrappers of the objects in a list answer, in order.
template <class W>
std::vector<objc::Ref<W>> wrapEach(const objc::Value& list) {
  std::vector<objc::Ref<W>> wrappers;
  for (auto& object : OPKWrapper::objectsOf(list)) wrappers.push_back(W::make(std::move(object)));
  return wrappers;
}
