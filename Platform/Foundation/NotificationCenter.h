#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Notification.h"
#include "Platform/Foundation/PerformingQueue.h"
#include "Platform/ObjC/Selector.h"

namespace ns {

// Delivers posted notifications synchronously, on the posting thread, to the observers whose name
// and object filters match. An empty name or a nil object filter matches everything; an object
// filter matches the identical object only.
class NotificationCenter : public objc::Object {
 public:
  using Block = std::function<void(const objc::Ref<Notification>&)>;

  static objc::Ref<NotificationCenter> make() { return std::make_shared<NotificationCenter>(); }
  static const objc::Ref<NotificationCenter>& defaultCenter();
  OBJC_OBJECT

  // The returned token stands for the observer; the centre keeps it until it is removed.
  objc::Id addObserver(const std::string& name, const objc::Value& object, Block block);
  // The same delivered on the queue (kept while registered): posting waits until the block has run
  // there. A nil queue is the posting thread; an object that is no queue raises
  // NSInvalidArgumentException.
  objc::Id addObserver(const std::string& name, const objc::Value& object, const objc::Id& queue, Block block);
  // The observer is held weakly and is sent `selector` with the notification.
  void addObserver(const objc::Id& observer, objc::Selector selector, const std::string& name,
                   const objc::Value& object);
  // Removes the observer (or token) from every registration, or from those matching the name and
  // object given (empty name and nil object match all).
  void removeObserver(const objc::Value& observer, const std::string& name = {}, const objc::Value& object = {});

  void post(const objc::Ref<Notification>& notification);
  void post(const std::string& name, const objc::Value& object = {}, objc::Dictionary userInfo = {});

 private:
  // An object filter or observer that is an object is held weakly, as the platform does.
  struct Registration {
    std::string name;
    objc::Value scalarObject;
    objc::Weak<objc::Object> weakObject;
    bool filtersObject = false;
    objc::Weak<objc::Object> observer;
    objc::Id token;
    std::optional<objc::Selector> selector;
    Block block;
    objc::Id queue;
    PerformingQueue* performer = nullptr;
    std::shared_ptr<std::atomic<bool>> live;
  };

  static bool sameObject(const Registration& r, const objc::Value& object);
  static bool matches(const Registration& r, const Notification& notification);

  std::mutex mutex_;
  std::vector<Registration> registrations_;
};

}  // namespace ns
