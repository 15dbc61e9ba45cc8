#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "Platform/ObjC/Value.h"

// Declares, inside a registered class, the two members that its OBJC_CLASS or VX_CLASS
// registration defines: the runtime class of its instances, and the same as a static.
#define OBJC_OBJECT                                     \
 public:                                                \
  const ::objc::Class& objcClass() const override;      \
  static const ::objc::Class& runtimeClass();

namespace objc {

// The root of every native runtime object. The runtime class comes from the C++ type: each
// registered class overrides objcClass() to return its own registration.
class Object : public std::enable_shared_from_this<Object> {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  virtual const Class& objcClass() const;
  // NSObject's defaults: identity, address hash, class name and address.
  virtual bool isEqual(const Value& other) const;
  virtual std::uint64_t hash() const;
  virtual std::string description() const;

  Id self() const { return std::const_pointer_cast<Object>(shared_from_this()); }

  // Where an instance made by the runtime's alloc stands: it answers only an init… selector, and
  // only once. Instances made natively are initialised from the start.
  enum class Lifecycle : std::uint8_t { allocated, initialising, initialised };
  std::atomic<Lifecycle>& lifecycle() const { return lifecycle_; }

  // Values that other code keeps on this object, each under a key of its own (the address of
  // something it owns); they live as long as the object. Nil for a key never set; setting nil
  // removes the value. Safe from any thread.
  Value associatedValue(const void* key) const;
  void setAssociatedValue(const void* key, Value value);

 private:
  mutable std::atomic<Lifecycle> lifecycle_{Lifecycle::initialised};
  std::unique_ptr<std::map<const void*, Value>> associations_;
};

// Hashing and equality through the runtime's hash and isEqual:, for hashed tables keyed by objects.
struct ObjectHash {
  template <class T>
  std::size_t operator()(const Ref<T>& object) const {
    return object ? static_cast<std::size_t>(object->hash()) : 0;
  }
};
struct ObjectEqual {
  template <class T>
  bool operator()(const Ref<T>& a, const Ref<T>& b) const {
    if (!a || !b) return a == b;
    return a->isEqual(Value(b));
  }
};

}  // namespace objc
