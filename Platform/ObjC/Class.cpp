/*
 * Holds the process-wide tables of classes and protocols and answers look-ups in them. Defining a
 * class or adding a method happens under the exclusive lock and moves a global epoch; a method
 * look-up whose cache carries an older epoch ends in rebuildCache, which flattens the superclass
 * chain into new hash tables. An entry is made at the first mention of a name, so a category may
 * come before the class it extends. The mutex is not recursive, so superclass(), which may lock
 * it, must be called without holding it.
 */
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
  // Also guards the method maps, protocol lists and cache lists inside the classes, not just the
  // two maps here.
  std::shared_mutex mutex;
  std::unordered_map<std::string, std::unique_ptr<Class>> classes;
  std::unordered_map<std::string, Protocol> protocols;
};

Tables& tables() {
  static Tables* t = new Tables;  // never destroyed: classes outlive every static that refers to them
  return *t;
}

// May insert, so the caller must hold the lock exclusively. The reference survives a rehash
// because the map owns each class through a pointer.
Class& entry(Tables& t, const std::string& name) {
  auto& slot = t.classes[name];
  if (!slot) slot = std::make_unique<Class>(name);
  return *slot;
}

const Class* findDefined(const Tables& t, std::string_view name) {
  const auto it = t.classes.find(std::string(name));
  return it != t.classes.end() && it->second->isDefined() ? it->second.get() : nullptr;
}

// Searches depth first with the caller's lock held. Names are compared before the table is
// consulted, so an unregistered protocol still matches itself but inherits nothing.
bool protocolInherits(const Tables& t, std::string_view protocol, std::string_view other, int depth = 0) {
  if (protocol == other) return true;
  // Ends a branch that loops, such as two protocols that inherit each other.
  if (depth > 64) return false;
  const auto it = t.protocols.find(std::string(protocol));
  if (it == t.protocols.end()) return false;
  for (const auto& parent : it->second.inherited)
    if (protocolInherits(t, parent, other, depth + 1)) return true;
  return false;
}

}  // namespace

// Resolves the name at first use, so a subclass may be registered before its superclass. Threads
// racing here store the same pointer.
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
    // Locked anew for each class: the lock must be released before the loop steps through
    // superclass(), which may take it again.
    std::shared_lock lock(t.mutex);
    for (const auto& adopted : c->protocols_)
      if (protocolInherits(t, adopted, protocol)) return true;
  }
  return false;
}

std::atomic<std::uint64_t> Class::epoch_{1};

Class::MethodTable Class::makeTable(const std::unordered_map<Selector, const Method*>& methods) {
  // At least twice as many slots as methods, so a probe for an absent selector reaches an empty
  // slot and stops. Five methods get 16 slots; none still get 8, which keeps the mask valid.
  std::size_t capacity = 8;
  while (capacity < methods.size() * 2) capacity *= 2;
  MethodTable table{std::vector<MethodTable::Entry>(capacity)};
  const std::size_t mask = capacity - 1;
  for (const auto& [selector, method] : methods) {
    // Collisions move to the next free slot: with 8 slots, numbers 3 and 11 both start at 3, and
    // the later one lands in 4.
    std::size_t i = selector.number() & mask;
    while (table.entries[i].selector != 0) i = (i + 1) & mask;
    table.entries[i] = {selector.number(), method};
  }
  return table;
}

const Class::Cache& Class::rebuildCache() const {
  std::vector<const Class*> chain;
  // Gathered before locking, since superclass() may lock the same mutex.
  for (const Class* c = this; c; c = c->superclass()) chain.push_back(c);

  Tables& t = tables();
  std::unique_lock lock(t.mutex);
  // Another reader may have rebuilt it while this one waited.
  const std::uint64_t epoch = epoch_.load(std::memory_order_acquire);
  if (const Cache* current = cache_.load(std::memory_order_acquire); current && current->epoch == epoch) return *current;
  std::unordered_map<Selector, const Method*> instance, classLevel;
  // Goes from the root down, so a subclass's method overwrites the inherited one under the same
  // selector.
  for (auto c = chain.rbegin(); c != chain.rend(); ++c) {
    for (const auto& [selector, method] : (*c)->instanceMethods_) instance[selector] = method.get();
    for (const auto& [selector, method] : (*c)->classMethods_) classLevel[selector] = method.get();
  }
  caches_.push_back(std::make_unique<Cache>(Cache{epoch, makeTable(instance), makeTable(classLevel)}));
  const Cache* published = caches_.back().get();
  // Published only once both tables are filled; the release pairs with the acquire in cache().
  cache_.store(published, std::memory_order_release);
  return *published;
}

std::vector<Selector> Class::instanceSelectors() const {
  Tables& t = tables();
  std::shared_lock lock(t.mutex);
  std::vector<Selector> selectors;
  for (const auto& [selector, method] : instanceMethods_) selectors.push_back(selector);
  return selectors;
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

// The pointer outlives the lock: the map keeps element addresses on a rehash, and nothing here
// erases a protocol.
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
  // The entry may already hold methods from a category; they are kept.
  Class& cls = entry(t, name);
  if (cls.defined_) ns::fatal(fmt::format("class {} is registered twice", name));
  cls.defined_ = true;
  cls.superclassName_ = superclass;
  cls.allocator_ = allocator;
  cls.protocols_ = std::move(protocols);
  Class::epoch_.fetch_add(1, std::memory_order_acq_rel);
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
  // Moved under the lock that rebuildCache holds while reading epoch and methods, so no cache
  // pairs the new epoch with the old methods. The epoch is shared by all classes because
  // subclasses cache this method too.
  Class::epoch_.fetch_add(1, std::memory_order_acq_rel);
}

void Registry::defineProtocol(Protocol protocol) {
  Tables& t = tables();
  std::unique_lock lock(t.mutex);
  // Copied out because the protocol may have been moved from by the time the message needs its
  // name.
  const std::string name = protocol.name;
  if (!t.protocols.emplace(name, std::move(protocol)).second)
    ns::fatal(fmt::format("protocol {} is registered twice", name));
}

}  // namespace objc
