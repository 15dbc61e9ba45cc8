/*
 * Plays a data container for tests. Getters and setters go through read() and write(), which
 * record the call, apply any error planned for the key and only then touch the stored values.
 * Access requests go through withinContext(), where an optional rule judges first and the
 * configured answer decides whether, when and on which containers the action runs. One
 * non-recursive mutex per container guards its state, so code that calls back or reaches another
 * container does so after unlocking.
 */
#include "testsupport/InMemoryDataContainer.h"

#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"

VX_CLASS(InMemoryDataContainer,
         .protocols = {"VXDataContainer"},
         .instanceMethods = VXDataContainer::methods());

// Skips failures_ and the call record, so a test can fill even a key that is set to fail.
void InMemoryDataContainer::put(const std::string& key, objc::Value value) {
  const std::lock_guard lock(mutex_);
  values_.insert_or_assign(key, std::move(value));
}

// Gives nullopt for a key never stored but a present Value for a stored nil, which read() reports
// as missing.
std::optional<objc::Value> InMemoryDataContainer::stored(const std::string& key) const {
  const std::lock_guard lock(mutex_);
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

// The value under the key stays in place, merely hidden from the getters. A second call swaps the
// error.
void InMemoryDataContainer::failKey(const std::string& key, ns::ErrorRef error) {
  const std::lock_guard lock(mutex_);
  failures_.insert_or_assign(key, std::move(error));
}

void InMemoryDataContainer::setDataKind(objc::Ref<VXDataKind> kind) {
  const std::lock_guard lock(mutex_);
  dataKind_ = std::move(kind);
}

void InMemoryDataContainer::setDataType(objc::Ref<VXDataType> type) {
  const std::lock_guard lock(mutex_);
  dataType_ = std::move(type);
}

void InMemoryDataContainer::setCanHaveChildren(bool canHaveChildren) {
  const std::lock_guard lock(mutex_);
  canHaveChildren_ = canHaveChildren;
}

void InMemoryDataContainer::addChild(const objc::Ref<InMemoryDataContainer>& child) {
  // Fetched before locking, because dataStore() takes the same mutex and would deadlock below.
  const objc::Ref<VXDataStore> store = dataStore();
  {
    const std::lock_guard lock(mutex_);
    children_.push_back(child);
  }
  // Taken after this container's own lock is released, so the two mutexes are not held together.
  const std::lock_guard lock(child->mutex_);
  child->parent_ = std::static_pointer_cast<InMemoryDataContainer>(self());
  child->dataStore_ = store;
}

std::vector<objc::Ref<InMemoryDataContainer>> InMemoryDataContainer::childContainers() const {
  const std::lock_guard lock(mutex_);
  return children_;
}

void InMemoryDataContainer::setDataStore(const objc::Ref<VXDataStore>& store) {
  std::vector<objc::Ref<InMemoryDataContainer>> children;
  {
    const std::lock_guard lock(mutex_);
    dataStore_ = store;
    // Copied so that the recursion below runs unlocked.
    children = children_;
  }
  for (const auto& child : children) child->setDataStore(store);
}

// The answer is a single setting: this, runActionWith() and deferActions() replace one another,
// and the last call wins.
void InMemoryDataContainer::refuseContexts(ns::ErrorRef error) {
  const std::lock_guard lock(mutex_);
  contextAnswer_ = ContextAnswer::refuse;
  contextError_ = std::move(error);
}

void InMemoryDataContainer::runActionWith(std::vector<objc::Ref<VXDataContainer>> containers) {
  const std::lock_guard lock(mutex_);
  contextAnswer_ = ContextAnswer::runOnOthers;
  actionContainers_ = std::move(containers);
}

// Leaves contextAnswer_ alone, since the rule is a gate in front of it: after refuseContexts(), a
// context the rule accepts is still refused, with contextError_.
void InMemoryDataContainer::grantContextsWhen(std::function<bool(VXDataContext& context)> rule, ns::ErrorRef refusal) {
  const std::lock_guard lock(mutex_);
  contextRule_ = std::move(rule);
  ruleRefusal_ = std::move(refusal);
}

// A null error lets parent() and children() answer again. root() does not consult it.
void InMemoryDataContainer::failTree(ns::ErrorRef error) {
  const std::lock_guard lock(mutex_);
  treeError_ = std::move(error);
}

void InMemoryDataContainer::deferActions() {
  const std::lock_guard lock(mutex_);
  contextAnswer_ = ContextAnswer::defer;
}

void InMemoryDataContainer::runDeferredActions() {
  std::vector<Action> actions;
  {
    const std::lock_guard lock(mutex_);
    // Emptying the list first means each action runs once, in order of arrival; one deferred while
    // these run waits for the next call.
    actions.swap(deferred_);
  }
  const auto me = std::static_pointer_cast<InMemoryDataContainer>(self());
  for (const auto& action : actions) action(me);
}

objc::Ref<VXDataContext> InMemoryDataContainer::lastContext() const {
  const std::lock_guard lock(mutex_);
  return lastContext_;
}

std::vector<std::string> InMemoryDataContainer::calls() const {
  const std::lock_guard lock(mutex_);
  return calls_;
}

ns::UUID InMemoryDataContainer::id() { return id_; }

objc::Ref<VXDataKind> InMemoryDataContainer::dataKind() {
  const std::lock_guard lock(mutex_);
  return dataKind_;
}

objc::Ref<VXDataType> InMemoryDataContainer::dataType() {
  const std::lock_guard lock(mutex_);
  return dataType_;
}

objc::Ref<VXDataStore> InMemoryDataContainer::dataStore() {
  const std::lock_guard lock(mutex_);
  return dataStore_.lock();
}

bool InMemoryDataContainer::canHaveChildren() {
  const std::lock_guard lock(mutex_);
  return canHaveChildren_;
}

ns::Result<objc::Ref<VXDataContainer>> InMemoryDataContainer::parent() {
  const std::lock_guard lock(mutex_);
  calls_.emplace_back("parentWithError:");
  if (treeError_) return ns::failure(treeError_);
  // The reference is weak, so a destroyed parent gives the same error as one never set.
  if (auto parent = parent_.lock()) return parent;
  return ns::failure(vx_errorWithDescription("The container has no parent"));
}

ns::Result<objc::Ref<VXDataContainer>> InMemoryDataContainer::root() {
  {
    const std::lock_guard lock(mutex_);
    calls_.emplace_back("rootWithError:");
  }
  auto container = std::static_pointer_cast<InMemoryDataContainer>(self());
  // Climbs one parent at a time, locking just the container being looked at. With A above B above
  // C, C steps to B, then to A, and returns A.
  for (;;) {
    objc::Ref<InMemoryDataContainer> parent;
    {
      const std::lock_guard lock(container->mutex_);
      parent = container->parent_.lock();
    }
    if (!parent) return container;
    container = std::move(parent);
  }
}

ns::Result<std::vector<objc::Ref<VXDataContainer>>> InMemoryDataContainer::children() {
  const std::lock_guard lock(mutex_);
  calls_.emplace_back("childrenWithError:");
  if (treeError_) return ns::failure(treeError_);
  return std::vector<objc::Ref<VXDataContainer>>(children_.begin(), children_.end());
}

// Works in two locked steps with the rule between them, and runs the action last, unlocked, so
// that it can use this container. Success means access was granted, not that the action ran: it
// also comes back for a deferred action and for an empty runOnOthers list.
ns::Result<void> InMemoryDataContainer::withinContext(const objc::Ref<VXDataContext>& context, const Action& action) {
  ContextAnswer answer;
  ns::ErrorRef error;
  std::vector<objc::Ref<VXDataContainer>> containers;
  std::function<bool(VXDataContext&)> rule;
  {
    const std::lock_guard lock(mutex_);
    calls_.push_back("withinContext:action:error: " + (context ? context->type()->rawValue() : std::string("(nil)")));
    // Noted before any judgement, so lastContext() also shows a context that gets refused.
    lastContext_ = context;
    rule = contextRule_;
    error = ruleRefusal_;
  }
  // The rule runs unlocked: it reads the context, which may call back into anything.
  if (rule && (!context || !rule(*context))) return ns::failure(error);
  {
    const std::lock_guard lock(mutex_);
    answer = contextAnswer_;
    // Replaces the rule's refusal, which has served its purpose once the rule accepts.
    error = contextError_;
    containers = actionContainers_;
    // Copies the action, since the caller's reference need not outlive this call.
    if (answer == ContextAnswer::defer) deferred_.push_back(action);
  }
  switch (answer) {
    case ContextAnswer::refuse: return ns::failure(error);
    case ContextAnswer::defer: return {};
    case ContextAnswer::runOnSelf: action(std::static_pointer_cast<InMemoryDataContainer>(self())); return {};
    case ContextAnswer::runOnOthers:
      for (const auto& container : containers) action(container);
      return {};
  }
  return {};
}

// Takes no lock: the caller must already hold mutex_, as read() and write() do.
void InMemoryDataContainer::record(const char* selector, const std::string& argument) {
  calls_.push_back(std::string(selector) + " " + argument);
}

// The order matters: the call is recorded even when it fails, a planned error beats the stored
// value, and a missing or nil value is told apart from one that cannot be converted.
template <class T>
ns::Result<T> InMemoryDataContainer::read(const char* selector, const std::string& key) {
  const std::lock_guard lock(mutex_);
  record(selector, key);
  if (const auto failure = failures_.find(key); failure != failures_.end()) return ns::failure(failure->second);
  const auto it = values_.find(key);
  if (it == values_.end() || it->second.isNil()) return ns::failure(VXDataContainerErrors::valueNilError());
  try {
    return objc::from<T>(it->second);
  } catch (const objc::ConversionError&) {
    return ns::failure(VXDataContainerErrors::valueConversionError());
  }
}

// Checks only that the value is a number, not which kind: after setInt32(7, "n"), int64Number("n")
// and doubleNumber("n") also return the stored 7. Errors from read() pass through.
ns::Result<objc::Value> InMemoryDataContainer::readNumber(const char* selector, const std::string& key) {
  auto value = read<objc::Value>(selector, key);
  if (value && !value->isNumber()) return ns::failure(VXDataContainerErrors::valueConversionError());
  return value;
}

// A failing key keeps its earlier value, yet the attempt is recorded. setBool(true, "seen") adds
// "setBool:forKey:error: seen" to the calls, without the value.
ns::Result<void> InMemoryDataContainer::write(const char* selector, const std::string& key, objc::Value value) {
  const std::lock_guard lock(mutex_);
  record(selector, key);
  if (const auto failure = failures_.find(key); failure != failures_.end()) return ns::failure(failure->second);
  values_.insert_or_assign(key, std::move(value));
  return {};
}

ns::Result<std::string> InMemoryDataContainer::string(const std::string& key) {
  return read<std::string>("stringForKey:error:", key);
}
ns::Result<void> InMemoryDataContainer::setString(const std::string& value, const std::string& key) {
  return write("setString:forKey:error:", key, value);
}
ns::Result<ns::UUID> InMemoryDataContainer::uuid(const std::string& key) { return read<ns::UUID>("uuidForKey:error:", key); }
ns::Result<void> InMemoryDataContainer::setUUID(const ns::UUID& value, const std::string& key) {
  return write("setUUID:forKey:error:", key, value);
}
ns::Result<ns::Date> InMemoryDataContainer::date(const std::string& key) { return read<ns::Date>("dateForKey:error:", key); }
ns::Result<void> InMemoryDataContainer::setDate(const ns::Date& value, const std::string& key) {
  return write("setDate:forKey:error:", key, value);
}
ns::Result<std::vector<std::string>> InMemoryDataContainer::stringArray(const std::string& key) {
  return read<std::vector<std::string>>("stringArrayForKey:error:", key);
}
ns::Result<void> InMemoryDataContainer::setStringArray(const std::vector<std::string>& value, const std::string& key) {
  return write("setStringArray:forKey:error:", key, objc::to(value));
}
ns::Result<ns::Data> InMemoryDataContainer::data(const std::string& key) { return read<ns::Data>("dataForKey:error:", key); }
ns::Result<void> InMemoryDataContainer::setData(const ns::Data& value, const std::string& key) {
  return write("setData:forKey:error:", key, value);
}
ns::Result<objc::Value> InMemoryDataContainer::boolNumber(const std::string& key) {
  return readNumber("boolNumberForKey:error:", key);
}
ns::Result<void> InMemoryDataContainer::setBool(bool value, const std::string& key) {
  return write("setBool:forKey:error:", key, value);
}
ns::Result<objc::Value> InMemoryDataContainer::int32Number(const std::string& key) {
  return readNumber("int32NumberForKey:error:", key);
}
ns::Result<void> InMemoryDataContainer::setInt32(std::int32_t value, const std::string& key) {
  return write("setInt32:forKey:error:", key, value);
}
ns::Result<objc::Value> InMemoryDataContainer::int64Number(const std::string& key) {
  return readNumber("int64NumberForKey:error:", key);
}
ns::Result<void> InMemoryDataContainer::setInt64(std::int64_t value, const std::string& key) {
  return write("setInt64:forKey:error:", key, value);
}
ns::Result<objc::Value> InMemoryDataContainer::doubleNumber(const std::string& key) {
  return readNumber("doubleNumberForKey:error:", key);
}
ns::Result<void> InMemoryDataContainer::setDouble(double value, const std::string& key) {
  return write("setDouble:forKey:error:", key, value);
}
