#pragma once

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

#include "CorvixNativeUI/Core/Observing/VXWeakReference.h"

// The listeners of one kind of event, held weakly in the order they registered, each once (by
// identity). Safe from any thread; the lock is never held while a listener is called, because the
// caller notifies the returned listeners itself.
template <class Listener>
class VXEventListenerManager {
 public:
  void addListener(const std::shared_ptr<Listener>& listener) {
    if (!listener) return;
    std::lock_guard lock(_listenersLock);
    cleanUpZombieListeners();
    if (!isListenerRegistered(listener)) _listeners.emplace_back(listener);
  }

  void removeListener(const std::shared_ptr<Listener>& listener) {
    std::lock_guard lock(_listenersLock);
    cleanUpZombieListeners();
    std::erase_if(_listeners, [&](const VXWeakReference<Listener>& entry) {
      const auto object = entry.value();
      return object && object.get() == listener.get();
    });
  }

  std::vector<std::shared_ptr<Listener>> listeners() {
    std::lock_guard lock(_listenersLock);
    cleanUpZombieListeners();
    std::vector<std::shared_ptr<Listener>> live;
    live.reserve(_listeners.size());
    for (const auto& entry : _listeners)
      if (auto object = entry.value()) live.push_back(std::move(object));
    return live;
  }

 private:
  void cleanUpZombieListeners() {
    std::erase_if(_listeners, [](const VXWeakReference<Listener>& entry) { return !entry.value(); });
  }

  bool isListenerRegistered(const std::shared_ptr<Listener>& listener) const {
    return std::any_of(_listeners.begin(), _listeners.end(), [&](const VXWeakReference<Listener>& entry) {
      const auto object = entry.value();
      return object && object.get() == listener.get();
    });
  }

  std::mutex _listenersLock;
  std::vector<VXWeakReference<Listener>> _listeners;
};
