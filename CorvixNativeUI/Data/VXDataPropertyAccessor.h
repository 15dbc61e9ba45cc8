#pragma once

#include <concepts>

#include "CorvixNativeUI/Data/VXDataContainer.h"

// Reads and writes the typed properties of one object type through a container.
class VXDataPropertyAccessor {
 public:
  virtual ~VXDataPropertyAccessor() = default;
  // The container while it still exists, else nil.
  virtual objc::Ref<VXDataContainer> dataContainer() const = 0;
};

// An accessor class: one that can be made from a container alone.
template <class T>
concept VXDataPropertyAccessorClass =
    std::derived_from<T, VXDataPropertyAccessor> && std::constructible_from<T, const objc::Ref<VXDataContainer>&>;
