/*
 * Creates the worlds scripts run in and defines when two are the same. The page and default client
 * worlds are single shared objects made on first use, but worldWithName() makes a new object per
 * call, so worlds have to be compared with isEqual() and not by address.
 */
#include "Platform/WebKit/WKContentWorld.h"

#include <functional>

#include "Platform/ObjC/Registration.h"

namespace ns {
const objc::Ref<WKContentWorld>& WKContentWorld::pageWorld() {
  static const auto world = std::make_shared<WKContentWorld>(Kind::page, std::nullopt);
  return world;
}

const objc::Ref<WKContentWorld>& WKContentWorld::defaultClientWorld() {
  static const auto world = std::make_shared<WKContentWorld>(Kind::defaultClient, std::nullopt);
  return world;
}

objc::Ref<WKContentWorld> WKContentWorld::worldWithName(const std::string& name) {
  return std::make_shared<WKContentWorld>(Kind::named, name);
}

OBJC_CLASS(WKContentWorld, "WKContentWorld",
    .instanceMethods = {objc::unavailableInit(), {"name", &WKContentWorld::name}},
    .classMethods =
        {
            {"pageWorld", [] { return WKContentWorld::pageWorld(); }},
            {"defaultClientWorld", [] { return WKContentWorld::defaultClientWorld(); }},
            {"worldWithName:", &WKContentWorld::worldWithName},
        });

bool WKContentWorld::isEqual(const objc::Value& other) const {
  const auto* object = other.object();
  const auto* world = object ? dynamic_cast<const WKContentWorld*>(object->get()) : nullptr;
  return world && world->kind_ == kind_ && world->name_ == name_;
}

// Uses the same two fields as isEqual(), so equal worlds hash alike. The unnamed worlds differ
// here by kind alone.
std::uint64_t WKContentWorld::hash() const { return std::hash<std::string>{}(name_.value_or("")) ^ static_cast<std::uint64_t>(kind_); }

std::optional<std::string> WKContentWorld::engineWorldName() const {
  switch (kind_) {
    case Kind::page: return std::nullopt;
    // Named worlds cannot take this name: theirs get a prefix of their own.
    case Kind::defaultClient: return "corvix-default-client-world";
    // A named world must have a name, which worldWithName() supplies; "tools" gives
    // "corvix-world-tools".
    case Kind::named: return "corvix-world-" + *name_;
  }
  return std::nullopt;
}

}  // namespace ns
