#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "CorvixNativeUI/Data/VXDataPropertyAccessorsBase.h"
#include "Platform/ObjC/Value.h"

class VXCorvaneDocumentUnsafeReflectionDataContext;

// How the document accessors of one value kind reach their container: the getter and setter that
// every generated property of the kind calls. Defined once in the source for the nine kinds, so a
// generated getter or setter is one call and instantiates nothing.
template <class T>
struct VXCorvaneDocumentValue {
  using Parameter = std::conditional_t<std::is_scalar_v<T>, T, const T&>;
  // An accessor's getter or setter of the kind, as a member of the root accessor.
  using Getter = ns::Result<T> (VXDataPropertyAccessors::Base::*)() const;
  using Setter = ns::Result<void> (VXDataPropertyAccessors::Base::*)(Parameter) const;

  // The container's value under the key, or its error unchanged (the generic error when it gave
  // none); dataContainerNilError once the container is gone.
  static ns::Result<T> get(const VXDataPropertyAccessor& accessor, std::string_view key);
  static ns::Result<void> set(const VXDataPropertyAccessor& accessor, const T& value, std::string_view key);
  // The value under the key as the container hands it out within the context, or the error of the
  // container or of the read unchanged; dataContainerNilError once the container is gone. Without a
  // context nothing is asked.
  static ns::Result<T> getWithinContext(const VXDataPropertyAccessor& accessor, std::string_view key,
                                        const objc::Ref<VXCorvaneDocumentUnsafeReflectionDataContext>& context);

  // A getter or setter with its value as a runtime value, for the schema description; the accessor
  // is of the member's class. A value of another kind, or nil, is not one of the kind:
  // valueConversionError.
  static ns::Result<objc::Value> erasedGet(const VXDataPropertyAccessors::Base& accessor, Getter getter);
  static ns::Result<void> erasedSet(const VXDataPropertyAccessors::Base& accessor, Setter setter,
                                    const objc::Value& value);
};

extern template struct VXCorvaneDocumentValue<std::string>;
extern template struct VXCorvaneDocumentValue<bool>;
extern template struct VXCorvaneDocumentValue<std::int32_t>;
extern template struct VXCorvaneDocumentValue<std::int64_t>;
extern template struct VXCorvaneDocumentValue<double>;
extern template struct VXCorvaneDocumentValue<ns::Date>;
extern template struct VXCorvaneDocumentValue<ns::UUID>;
extern template struct VXCorvaneDocumentValue<ns::Data>;
extern template struct VXCorvaneDocumentValue<std::vector<std::string>>;
