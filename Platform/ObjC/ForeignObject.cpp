/*
 * Lets objects implemented outside C++ take part in the runtime. Construction gathers the
 * selectors their protocols declare, which later answers declares and respondsTo. Adapter
 * factories are registered per interface in one process-wide table; adapterFor consults it on
 * first use and then keeps the adapter in the object.
 */
#include "Platform/ObjC/ForeignObject.h"

#include <shared_mutex>

#include "Platform/ObjC/Class.h"
#include "Platform/ObjC/Registration.h"

namespace objc {
namespace {

struct Factory {
  std::string protocol;
  ForeignObject::AdapterFactory make;
};

struct Factories {
  std::shared_mutex mutex;
  std::unordered_map<std::type_index, Factory> entries;
};

Factories& factories() {
  // Built on first use, so static registrations may run in whatever order, and never destroyed, so
  // lookups during shutdown still find it.
  static Factories* f = new Factories;
  return *f;
}

// The root protocol's selectors (isEqual:, description, respondsToSelector:, …) are the runtime's
// own answers about the object, so they never count as declared by the foreign side.
void gatherDeclared(std::string_view name, std::unordered_set<Selector>& declared, int depth = 0) {
  // The depth limit ends the recursion if protocols inherit each other in a circle.
  if (name == "NSObject" || depth > 64) return;
  const Protocol* protocol = getProtocol(name);
  if (!protocol) return;
  declared.insert(protocol->selectors.begin(), protocol->selectors.end());
  for (const auto& parent : protocol->inherited) gatherDeclared(parent, declared, depth + 1);
}

}  // namespace

OBJC_CLASS(ForeignObject, "VXForeignObject", .superclass = "NSObject");


bool ForeignObject::conformsTo(std::string_view protocol) const {
  for (const auto& own : protocols_)
    if (protocolConformsTo(own, protocol)) return true;
  return false;
}

ForeignObject::ForeignObject(std::vector<std::string> protocols, Handler handler)
    : protocols_(std::move(protocols)), handler_(std::move(handler)) {
  for (const auto& own : protocols_) gatherDeclared(own, declared_);
}

bool ForeignObject::declares(Selector selector) const { return declared_.contains(selector); }

bool ForeignObject::respondsTo(Selector selector) const {
  return declares(selector) || objcClass().instanceMethod(selector) != nullptr;
}

void ForeignObject::registerAdapter(std::type_index interface, std::string protocol, AdapterFactory factory) {
  Factories& f = factories();
  std::unique_lock lock(f.mutex);
  // A second registration for the same interface replaces the first, but adapters already made
  // stay in use.
  f.entries.insert_or_assign(interface, Factory{std::move(protocol), factory});
}

ForeignAdapter* ForeignObject::adapterFor(std::type_index interface) {
  // Held through creation, so two threads asking at once get the same adapter. A factory must
  // therefore not ask this object for an adapter, as the mutex is not recursive.
  std::lock_guard lock(mutex_);
  if (const auto it = adapters_.find(interface); it != adapters_.end()) return it->second.get();
  Factory factory;
  {
    Factories& f = factories();
    std::shared_lock factoriesLock(f.mutex);
    const auto it = f.entries.find(interface);
    if (it == f.entries.end()) return nullptr;
    // Copying the entry lets the table lock go before the conformance check and the factory run.
    factory = it->second;
  }
  if (!conformsTo(factory.protocol)) return nullptr;
  return adapters_.emplace(interface, factory.make(*this)).first->second.get();
}

}  // namespace objc
