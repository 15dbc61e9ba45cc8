#include "Platform/ObjC/Object.h"

#include <fmt/format.h>

#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace objc {
namespace {

bool valueIsEqual(const Value& self, const Value& other) {
  if (const Id* object = self.object()) return (*object)->isEqual(other);
  return identical(self, other);
}

std::uint64_t valueHash(const Value& self) {
  if (const Id* object = self.object()) return (*object)->hash();
  return std::hash<std::string>{}(description(self));
}

std::string valueDescription(const Value& self) {
  if (const Id* object = self.object()) return (*object)->description();
  return description(self);
}

Value classOfReceiver(const Value& self, std::span<const Value>, ns::ErrorRef*) {
  return self.cls() ? self.cls() : classOf(self);
}

const ProtocolRegistration rootProtocol{{
    .name = "NSObject",
    .selectors = {"isEqual:", "hash", "description", "respondsToSelector:", "conformsToProtocol:", "isKindOfClass:",
                  "class", "self"},
    .inherited = {},
}};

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
               return self.cls()->instanceMethod(from<std::string>(args[0])) != nullptr;
             }},
        },
}};

}  // namespace

const Class& Object::objcClass() const { return registration.cls(); }

bool Object::isEqual(const Value& other) const {
  const Id* object = other.object();
  return object && object->get() == this;
}

std::uint64_t Object::hash() const { return reinterpret_cast<std::uintptr_t>(this); }

std::string Object::description() const {
  return fmt::format("<{}: {}>", objcClass().name(), static_cast<const void*>(this));
}

}  // namespace objc
