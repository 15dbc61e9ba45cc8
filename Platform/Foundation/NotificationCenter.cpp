/*
 * Keeps a mutex-guarded list of registrations and delivers each posted notification to those whose
 * filters match, in the order they were added. Posting copies the matches under the lock and calls
 * them after releasing it; the copies share an atomic flag with the list, which is how a removal
 * reaches a post already under way. Block observers are known by a token the centre owns, selector
 * observers by a weak reference to the observer itself.
 */
#include "Platform/Foundation/NotificationCenter.h"

#include <algorithm>

#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

// Stands for a block observer; removing it ends the registration.
class ObserverToken final : public objc::Object {
 public:
  const objc::Class& objcClass() const override;
};

const objc::ClassRegistration tokenRegistration{{.name = "__NSObserver"}};
const objc::Class& ObserverToken::objcClass() const { return tokenRegistration.cls(); }

}  // namespace

OBJC_CLASS(NotificationCenter, "NSNotificationCenter",
         .alloc = objc::allocate<NotificationCenter>,
         .instanceMethods = {
              {"addObserverForName:object:queue:usingBlock:",
               [](NotificationCenter& self, const std::optional<std::string>& name, const objc::Value& object,
                  const objc::Id& queue, const NotificationCenter::Block& block) {
                 // A nil name from the runtime turns into the empty string, which matches() takes
                 // as "any name".
                 return self.addObserver(name.value_or(""), object, queue, block);
               }},
              {"addObserver:selector:name:object:",
               [](NotificationCenter& self, const objc::Id& observer, const std::string& selector,
                  const std::optional<std::string>& name, const objc::Value& object) {
                 self.addObserver(observer, objc::Selector(selector), name.value_or(""), object);
               }},
              {"removeObserver:", [](NotificationCenter& self, const objc::Value& observer) { self.removeObserver(observer); }},
              {"removeObserver:name:object:",
               [](NotificationCenter& self, const objc::Value& observer, const std::optional<std::string>& name,
                  const objc::Value& object) { self.removeObserver(observer, name.value_or(""), object); }},
              {"postNotification:", [](NotificationCenter& self, const objc::Ref<Notification>& n) { self.post(n); }},
              {"postNotificationName:object:",
               [](NotificationCenter& self, const std::string& name, const objc::Value& object) { self.post(name, object); }},
              {"postNotificationName:object:userInfo:",
               [](NotificationCenter& self, const std::string& name, const objc::Value& object,
                  const std::optional<objc::Dictionary>& info) { self.post(name, object, info.value_or(objc::Dictionary{})); }},
          },
         .classMethods = {{"defaultCenter", &NotificationCenter::defaultCenter}});

const objc::Ref<NotificationCenter>& NotificationCenter::defaultCenter() {
  static const objc::Ref<NotificationCenter> center = make();
  return center;
}

namespace {

// Splits the filter by kind: an object goes into the weak reference, any other value is kept as it
// is. The flag is stored apart because a weak reference whose object has died looks the same as
// one that was never set, and a dead filter must not turn into "match everything".
void setObjectFilter(auto& r, const objc::Value& object) {
  r.filtersObject = !object.isNil();
  if (const objc::Id* o = object.object())
    r.weakObject = *o;
  else
    r.scalarObject = object;
}

}  // namespace

objc::Id NotificationCenter::addObserver(const std::string& name, const objc::Value& object, Block block) {
  return addObserver(name, object, nullptr, std::move(block));
}

objc::Id NotificationCenter::addObserver(const std::string& name, const objc::Value& object, const objc::Id& queue,
                                         Block block) {
  // The performer is a plain pointer into the queue object, valid because the registration, and
  // each copy of it that post() makes, also holds the queue strongly.
  auto* performer = dynamic_cast<PerformingQueue*>(queue.get());
  if (queue && !performer)
    throw Exception("NSInvalidArgumentException",
                    "-[NSNotificationCenter addObserverForName:object:queue:usingBlock:]: the queue is no operation queue");
  Registration r;
  r.queue = queue;
  r.performer = performer;
  r.name = name;
  setObjectFilter(r, object);
  // The registration owns the token and also points to it weakly as its observer. That way
  // removeObserver finds tokens and selector observers by the same comparison, and a block
  // registration does not expire when the caller drops the token.
  r.token = std::make_shared<ObserverToken>();
  r.observer = r.token;
  r.block = std::move(block);
  // Shared by pointer, not by value: the copies taken by post() must see the change when
  // removeObserver clears it.
  r.live = std::make_shared<std::atomic<bool>>(true);
  const std::lock_guard lock(mutex_);
  registrations_.push_back(r);
  return r.token;
}

void NotificationCenter::addObserver(const objc::Id& observer, objc::Selector selector, const std::string& name,
                                     const objc::Value& object) {
  if (!observer) return;
  Registration r;
  r.name = name;
  setObjectFilter(r, object);
  r.observer = observer;
  r.selector = selector;
  r.live = std::make_shared<std::atomic<bool>>(true);
  const std::lock_guard lock(mutex_);
  registrations_.push_back(r);
}

// Answers whether the registration's object filter lets this object through. An object filter
// compares pointers and fails once its object is gone; a filter that is no object needs an
// identical value. When an object filter meets a posted value that is no object, scalarObject is
// nil and the answer is false.
bool NotificationCenter::sameObject(const Registration& r, const objc::Value& object) {
  if (!r.filtersObject) return true;
  if (const objc::Id* o = object.object()) {
    const auto held = r.weakObject.lock();
    return held && held == *o;
  }
  return !r.scalarObject.isNil() && identical(r.scalarObject, object);
}

bool NotificationCenter::matches(const Registration& r, const Notification& notification) {
  return (r.name.empty() || r.name == notification.name()) && sameObject(r, notification.object());
}

void NotificationCenter::removeObserver(const objc::Value& observer, const std::string& name, const objc::Value& object) {
  const objc::Id* target = observer.object();
  if (!target) return;
  const std::lock_guard lock(mutex_);
  // One pass does two jobs: it drops the registrations asked for and also those whose observer has
  // died, whoever it was. Between removals, dead selector observers stay in the list and are
  // passed over when posting.
  std::erase_if(registrations_, [&](const Registration& r) {
    const auto held = r.observer.lock();
    const bool expired = !held;
    const bool mine = held == *target;
    const bool remove = expired || (mine && (name.empty() || r.name == name) && (object.isNil() || sameObject(r, object)));
    // Cleared before the entry goes, since a post on this or another thread may still hold a copy
    // that it has not reached yet.
    if (remove) r.live->store(false);
    return remove;
  });
}

void NotificationCenter::post(const objc::Ref<Notification>& notification) {
  if (!notification) return;
  std::vector<Registration> targets;
  {
    const std::lock_guard lock(mutex_);
    for (const auto& r : registrations_)
      if (matches(r, *notification)) targets.push_back(r);
  }
  // Delivered outside the lock so that observers may add, remove and post; one removed by an
  // earlier observer of the same post is skipped.
  for (const auto& r : targets) {
    // Checked just before each delivery, not once for the whole list, because an earlier observer
    // may have removed this one.
    if (!r.live->load()) continue;
    if (r.block && r.performer) {
      // Capturing by reference is sound because the call returns only after the block has run.
      r.performer->performAndWait([&] { r.block(notification); });
    } else if (r.block) {
      r.block(notification);
    } else if (const auto observer = r.observer.lock()) {
      // Locking the weak reference keeps the observer alive for the length of the send; one that
      // has died gives null and is skipped.
      objc::send<void>(objc::Value(observer), *r.selector, notification);
    }
  }
}

void NotificationCenter::post(const std::string& name, const objc::Value& object, objc::Dictionary userInfo) {
  post(Notification::make(name, object, std::move(userInfo)));
}

}  // namespace ns
