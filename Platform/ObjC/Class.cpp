#include "Platform/ObjC/Class.h"

#include <fmt/format.h>

#include <mutex>
#include <shared_mutex>

#include "Platform/Base/Fatal.h"
#include "Platform/ObjC/Object.h"
#include "Platform/ObjC/Registry.h"

namespace objc {
namespace {

struct Tables {
  std::shared_mutex mutex;
  std::unordered_map<std::string, std::unique_ptr<Class>> classes;
  std::unordered_map<std::string, Protocol> protocols;
  // Bumped by every registration, so method caches built before it are rebuilt.
  std::atomic<std::uint64_t> generation{1};
};

Tables& tables() {
  static Tables* t = new Tables;  // never destroyed: classes outlive every static that refers to them
  return *t;
}

Class& entry(Tables& t, const std::string& name) {
  auto& slot = t.classes[name];
  if (!slot) slot = std::make_unique<Class>(name);
  return *slot;
}

const Class* findDefined(const Tables& t, std::string_view name) {
  const auto it = t.classes.find(std::string(name));
  return it != t.classes.end() && it->second->isDefined() ? it->second.get() : nullptr;
}

bool protocolInherits(const Tables& t, std::string_view protocol, std::string_view other, int depth = 0) {
  if (protocol == other) return true;
  if (depth > 64) return false;
  const auto it = t.protocols.find(std::string(protocol));
  if (it == t.protocols.end()) return false;
  for (const auto& parent : it->second.inherited)
    if (protocolInherits(t, parent, other, depth + 1)) return true;
  return false;
}

}  // namespace

const Class* Class::superclass() const {
  if (superclassName_.empty()) return nullptr;
  if (const Class* known = superclass_.load(std::memory_order_acquire)) return known;
  Tables& t = tables();
  std::shared_lock lock(t.mutex);
  const Class* found = findDefined(t, superclassName_);
  if (!found)
    ns::fatal(fmt::format("class {}: its superclass {} is not registered", name_, superclassName_));
  superclass_.store(found, std::memory_order_release);
  return found;
}

bool Class::isSubclassOf(const Class& other) const {
  for (const Class* c = this; c; c = c->superclass())
    if (c == &other) return true;
  return false;
}

bool Class::conformsTo(std::string_view protocol) const {
  Tables& t = tables();
  for (const Class* c = this; c; c = c->superclass()) {
    std::shared_lock lock(t.mutex);
    for (const auto& adopted : c->protocols_)
      if (protocolInherits(t, adopted, protocol)) return true;
  }
  return false;
}

const Class::Cache& Class::cache() const {
  Tables& t = tables();
  const Cache* current = cache_.load(std::memory_order_acquire);
  if (current && current->generation == t.generation.load(std::memory_order_acquire)) return *current;

  std::vector<const Class*> chain;
  for (const Class* c = this; c; c = c->superclass()) chain.push_back(c);

  std::unique_lock lock(t.mutex);
  auto fresh = std::make_unique<Cache>();
  fresh->generation = t.generation.load(std::memory_order_acquire);
  for (auto c = chain.rbegin(); c != chain.rend(); ++c) {
    for (const auto& [selector, method] : (*c)->instanceMethods_) fresh->instance[selector] = method.get();
    for (const auto& [selector, method] : (*c)->classMethods_) fresh->classLevel[selector] = method.get();
  }
  const Cache* published = fresh.get();
  caches_.push_back(std::move(fresh));
  cache_.store(published, std::memory_order_release);
  return *published;
}

const Method* Class::instanceMethod(Selector selector) const {
  const auto& methods = cache().instance;
  const auto it = methods.find(selector);
  return it == methods.end() ? nullptr : it->second;
}

const Method* Class::classMethod(Selector selector) const {
  const auto& methods = cache().classLevel;
  const auto it = methods.find(selector);
  return it == methods.end() ? nullptr : it->second;
}

Id Class::alloc() const {
  if (!allocator_) ns::fatal(fmt::format("+[{} alloc]: the class cannot be instantiated", name_));
  Id instance = allocator_();
  if (instance) instance->lifecycle().store(Object::Lifecycle::allocated, std::memory_order_release);
  return instance;
}

const Class* getClass(std::string_view name) {
  Tables& t = tables();
  std::shared_lock lock(t.mutex);
  return findDefined(t, name);
}

const Class& requireClass(std::string_view name) {
  const Class* c = getClass(name);
  if (!c) ns::fatal(fmt::format("no class named {} is registered", name));
  return *c;
}

const Protocol* getProtocol(std::string_view name) {
  Tables& t = tables();
  std::shared_lock lock(t.mutex);
  const auto it = t.protocols.find(std::string(name));
  return it == t.protocols.end() ? nullptr : &it->second;
}

bool protocolConformsTo(std::string_view protocol, std::string_view other) {
  Tables& t = tables();
  std::shared_lock lock(t.mutex);
  return protocolInherits(t, protocol, other);
}

Class& Registry::defineClass(const std::string& name, const std::string& superclass, Allocator allocator,
                             std::vector<std::string> protocols) {
  Tables& t = tables();
  std::unique_lock lock(t.mutex);
  Class& cls = entry(t, name);
  if (cls.defined_) ns::fatal(fmt::format("class {} is registered twice", name));
  cls.defined_ = true;
  cls.superclassName_ = superclass;
  cls.allocator_ = allocator;
  cls.protocols_ = std::move(protocols);
  t.generation.fetch_add(1, std::memory_order_acq_rel);
  return cls;
}

Class& Registry::extendClass(const std::string& name) {
  Tables& t = tables();
  std::unique_lock lock(t.mutex);
  return entry(t, name);
}

void Registry::addMethod(Class& cls, Method method, bool classLevel) {
  Tables& t = tables();
  std::unique_lock lock(t.mutex);
  auto& methods = classLevel ? cls.classMethods_ : cls.instanceMethods_;
  auto& slot = methods[method.selector];
  // A category may replace a method; callers that already hold the old one keep a valid pointer.
  if (slot) cls.replaced_.push_back(std::move(slot));
  slot = std::make_unique<Method>(std::move(method));
  t.generation.fetch_add(1, std::memory_order_acq_rel);
}

void Registry::defineProtocol(Protocol protocol) {
  Tables& t = tables();
  std::unique_lock lock(t.mutex);
  const std::string name = protocol.name;
  if (!t.protocols.emplace(name, std::move(protocol)).second)
    ns::fatal(fmt::format("protocol {} is registered twice", name));
}

}  // namespace objc
