/*
 * Supplies the root class: its registration, the root protocol, and the default behaviour of
 * Object. The registered methods also accept values that are not objects, such as strings; for
 * objects they call the virtual functions, so a C++ override takes effect without registering the
 * selector again. Associated values sit in a map per object, created on demand and guarded by one
 * shared mutex.
 */
#include "Platform/ObjC/Object.h"

#include <fmt/format.h>

#include <mutex>
#include <utility>

#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace objc {
namespace {

// One lock for every object's associated values: they are set rarely and read briefly.
std::mutex associationsMutex;

// Values that hold no object have no isEqual to call and are compared by identical.
bool valueIsEqual(const Value& self, const Value& other) {
  if (const Id* object = self.object()) return (*object)->isEqual(other);
  return identical(self, other);
}

// For a value that holds no object the hash is taken from its description, so two values that
// print alike hash alike.
std::uint64_t valueHash(const Value& self) {
  if (const Id* object = self.object()) return (*object)->hash();
  return std::hash<std::string>{}(description(self));
}

std::string valueDescription(const Value& self) {
  if (const Id* object = self.object()) return (*object)->description();
  return description(self);
}

// Registered for instances and classes alike: a class receiver answers itself, and others answer
// the class they belong to.
Value classOfReceiver(const Value& self, std::span<const Value>, ns::ErrorRef*) {
  return self.cls() ? self.cls() : classOf(self);
}

const ProtocolRegistration rootProtocol{{
    .name = "NSObject",
    .selectors = {"isEqual:", "hash", "description", "respondsToSelector:", "conformsToProtocol:", "isKindOfClass:",
                  "class", "self"},
    .inherited = {},
}};

// The empty superclass name makes this the top of the class tree.
const ClassRegistration registration{{
    .name = "NSObject",
    .alloc = allocate<Object>,
    .superclass = "",
    .protocols = {"NSObject"},
    .instanceMethods =
        {
            {"init", [](const Value& self) { return self; }},
            {"self", [](const Value& self) { return self; }},
            {Selector("class"), classOfReceiver},
            {"isEqual:", valueIsEqual},
            {"hash", valueHash},
            {"description", valueDescription},
            {"respondsToSelector:",
             [](const Value& self, const std::string& selector) { return respondsToSelector(self, selector); }},
            {"conformsToProtocol:",
             [](const Value& self, const std::string& protocol) { return conformsToProtocol(self, protocol); }},
            {"isKindOfClass:",
             [](const Value& self, const Class* cls) { return cls != nullptr && isKindOfClass(self, *cls); }},
        },
    .classMethods =
        {
            {Selector("class"), classOfReceiver},
            {Selector("description"),
             [](const Value& self, std::span<const Value>, ns::ErrorRef*) -> Value { return self.cls()->name(); }},
            {Selector("instancesRespondToSelector:"),
             [](const Value& self, std::span<const Value> args, ns::ErrorRef*) -> Value {
               // The lookup covers the methods of instances, not the class methods registered
               // beside this one.
               return self.cls()->instanceMethod(from<std::string>(args[0])) != nullptr;
             }},
        },
}};

}  // namespace

const Class& Object::objcClass() const { return registration.cls(); }

// Equality is identity by default, and a value that holds no object is never equal. An override
// must be matched by one of hash, which is derived from the address, or equal objects would hash
// differently.
bool Object::isEqual(const Value& other) const {
  const Id* object = other.object();
  return object && object->get() == this;
}

std::uint64_t Object::hash() const { return reinterpret_cast<std::uintptr_t>(this); }

std::string Object::description() const {
  return fmt::format("<{}: {}>", objcClass().name(), static_cast<const void*>(this));
}

// The value is copied out while the lock is held, so the caller's copy survives a later
// replacement. A key that was never set gives nil.
Value Object::associatedValue(const void* key) const {
  const std::scoped_lock lock(associationsMutex);
  if (!associations_) return {};
  const auto it = associations_->find(key);
  return it == associations_->end() ? Value() : it->second;
}

void Object::setAssociatedValue(const void* key, Value value) {
  // Declared before the locked block so that it is destroyed after the mutex is released. The
  // mutex is not recursive, so a destructor that set an associated value under it would deadlock.
  Value previous;
  {
    const std::scoped_lock lock(associationsMutex);
    // Setting nil removes the entry, and does not create a map for an object that has none.
    if (value.isNil()) {
      if (!associations_) return;
      const auto it = associations_->find(key);
      if (it == associations_->end()) return;
      previous = std::move(it->second);
      associations_->erase(it);
    } else {
      if (!associations_) associations_ = std::make_unique<std::map<const void*, Value>>();
      auto& slot = (*associations_)[key];
      // For a new key the slot starts as a default Value, so there is nothing of substance to
      // release afterwards.
      previous = std::exchange(slot, std::move(value));
    }
  }
  // The old value goes outside the lock: releasing it may run code that sets values of its own.
}

}  // namespace objc
