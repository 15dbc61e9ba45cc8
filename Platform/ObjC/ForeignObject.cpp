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
  static Factories* f = new Factories;
  return *f;
}

// The root protocol's selectors (isEqual:, description, respondsToSelector:, …) are the runtime's
// own answers about the object, so they never count as declared by the foreign side.
bool protocolDeclares(std::string_view name, Selector selector, int depth = 0) {
  if (name == "NSObject") return false;
  const Protocol* protocol = getProtocol(name);
  if (!protocol || depth > 64) return false;
  for (const auto& s : protocol->selectors)
    if (s == selector) return true;
  for (const auto& parent : protocol->inherited)
    if (protocolDeclares(parent, selector, depth + 1)) return true;
  return false;
}

}  // namespace

OBJC_CLASS(ForeignObject, "VXForeignObject", .superclass = "NSObject");


bool ForeignObject::conformsTo(std::string_view protocol) const {
  for (const auto& own : protocols_)
    if (protocolConformsTo(own, protocol)) return true;
  return false;
}

bool ForeignObject::declares(Selector selector) const {
  for (const auto& own : protocols_)
    if (protocolDeclares(own, selector)) return true;
  return false;
}

bool ForeignObject::respondsTo(Selector selector) const {
  return declares(selector) || objcClass().instanceMethod(selector) != nullptr;
}

void ForeignObject::registerAdapter(std::type_index interface, std::string protocol, AdapterFactory factory) {
  Factories& f = factories();
  std::unique_lock lock(f.mutex);
  f.entries.insert_or_assign(interface, Factory{std::move(protocol), factory});
}

ForeignAdapter* ForeignObject::adapterFor(std::type_index interface) {
  std::lock_guard lock(mutex_);
  if (const auto it = adapters_.find(interface); it != adapters_.end()) return it->second.get();
  Factory factory;
  {
    Factories& f = factories();
    std::shared_lock factoriesLock(f.mutex);
    const auto it = f.entries.find(interface);
    if (it == f.entries.end()) return nullptr;
    factory = it->second;
  }
  if (!conformsTo(factory.protocol)) return nullptr;
  return adapters_.emplace(interface, factory.make(*this)).first->second.get();
}

}  // namespace objc
