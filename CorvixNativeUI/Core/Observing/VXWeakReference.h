#pragma once

#include <memory>
#include <mutex>

// A box that refers to one object without keeping it alive; it reads as empty once the object is
// gone. Safe to read and write from any thread.
template <class Value>
class VXWeakReference {
 public:
  explicit VXWeakReference(const std::shared_ptr<Value>& value) : value_(value) {}
  VXWeakReference(const VXWeakReference& other) : value_(other.load()) {}
  VXWeakReference& operator=(const VXWeakReference& other) {
    if (this != &other) store(other.load());
    return *this;
  }

  std::shared_ptr<Value> value() const { return load().lock(); }
  void setValue(const std::shared_ptr<Value>& value) { store(value); }
  void release() { store({}); }

 private:
  std::weak_ptr<Value> load() const {
    std::lock_guard lock(mutex_);
    return value_;
  }
  void store(std::weak_ptr<Value> value) {
    std::lock_guard lock(mutex_);
    value_ = std::move(value);
  }

  mutable std::mutex mutex_;
  std::weak_ptr<Value> value_;
};
