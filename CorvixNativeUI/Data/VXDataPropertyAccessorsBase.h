#pragma once

#include <type_traits>
#include <utility>

#include "CorvixNativeUI/Data/VXDataPropertyAccessor.h"
#include "CorvixNativeUI/Data/VXDataPropertyAccessorErrors.h"

namespace VXDataPropertyAccessors {

// The root of the accessor classes. It holds its container weakly: whoever holds the accessor keeps
// the container alive, and once the container is gone every operation fails with dataContainerNilError.
class Base : public VXDataPropertyAccessor {
 public:
  explicit Base(const objc::Ref<VXDataContainer>& dataContainer) : dataContainer_(dataContainer) {}
  static objc::Ref<Base> make(const objc::Ref<VXDataContainer>& dataContainer) {
    return std::make_shared<Base>(dataContainer);
  }

  objc::Ref<VXDataContainer> dataContainer() const override { return dataContainer_.lock(); }
  void setDataContainer(const objc::Ref<VXDataContainer>& dataContainer) { dataContainer_ = dataContainer; }

 protected:
  // Runs one getter or setter on the container, holding it for the call; without a container it
  // fails with dataContainerNilError and touches nothing.
  template <class Operation>
    requires std::is_invocable_v<Operation, VXDataContainer&>
  std::invoke_result_t<Operation, VXDataContainer&> withDataContainer(Operation&& operation) const {
    const objc::Ref<VXDataContainer> container = dataContainer_.lock();
    if (!container) return ns::failure(VXDataPropertyAccessorErrors::dataContainerNilError());
    return std::forward<Operation>(operation)(*container);
  }

 private:
  objc::Weak<VXDataContainer> dataContainer_;
};

}  // namespace VXDataPropertyAccessors
