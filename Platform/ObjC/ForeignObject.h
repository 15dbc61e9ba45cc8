#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Platform/ObjC/Object.h"
#include "Platform/ObjC/Selector.h"

namespace objc {

class ForeignObject;

// Base of the small per-protocol adapters through which native code calls a foreign object.
class ForeignAdapter {
 public:
  virtual ~ForeignAdapter() = default;
  explicit ForeignAdapter(ForeignObject& foreign) : foreign_(foreign) {}
  ForeignObject& foreign() const { return foreign_; }

 private:
  ForeignObject& foreign_;
};

// An object implemented outside C++ (by the managed program): it conforms to the protocols it names
// and answers every selector through its handler.
class ForeignObject final : public Object {
 public:
  using Handler = std::function<Value(Selector selector, std::span<const Value> args)>;

  ForeignObject(std::vector<std::string> protocols, Handler handler);
  static Ref<ForeignObject> make(std::vector<std::string> protocols, Handler handler) {
    return std::make_shared<ForeignObject>(std::move(protocols), std::move(handler));
  }

  OBJC_OBJECT
  const std::vector<std::string>& protocols() const { return protocols_; }
  bool conformsTo(std::string_view protocol) const;
  // Whether one of its protocols, other than the root protocol, lists the selector.
  bool declares(Selector selector) const;
  // The selectors of its protocols and of the root class.
  bool respondsTo(Selector selector) const;
  Value forward(Selector selector, std::span<const Value> args) const { return handler_(selector, args); }

  // The one adapter of this object for interface I, or nullptr when I has no adapter or the object
  // does not conform to its protocol. The adapter lives as long as the object and shares its count,
  // so a weak reference to the adapter lapses exactly when the object goes.
  template <class I>
  Ref<I> adapter() {
    ForeignAdapter* made = adapterFor(typeid(I));
    if (!made) return nullptr;
    return Ref<I>(std::static_pointer_cast<ForeignObject>(self()), dynamic_cast<I*>(made));
  }

  using AdapterFactory = std::unique_ptr<ForeignAdapter> (*)(ForeignObject&);
  static void registerAdapter(std::type_index interface, std::string protocol, AdapterFactory factory);

 private:
  ForeignAdapter* adapterFor(std::type_index interface);

  std::vector<std::string> protocols_;
  // The selectors its protocols declare, gathered once: sends ask on every call.
  std::unordered_set<Selector> declared_;
  Handler handler_;
  std::mutex mutex_;
  std::unordered_map<std::type_index, std::unique_ptr<ForeignAdapter>> adapters_;
};

// Declares, next to an adapter, that foreign objects of `protocol` reach native code as interface I.
template <class I, class A>
struct AdapterRegistration {
  explicit AdapterRegistration(std::string protocol) {
    ForeignObject::registerAdapter(typeid(I), std::move(protocol),
                                   [](ForeignObject& f) -> std::unique_ptr<ForeignAdapter> { return std::make_unique<A>(f); });
  }
};

}  // namespace objc
