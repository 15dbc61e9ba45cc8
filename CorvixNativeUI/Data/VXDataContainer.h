#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "CorvixNativeUI/Data/VXDataContainerErrors.h"
#include "CorvixNativeUI/Data/VXDataContext.h"
#include "CorvixNativeUI/Data/VXDataKind.h"
#include "CorvixNativeUI/Data/VXDataStore.h"
#include "CorvixNativeUI/Data/VXDataType.h"
#include "Platform/Base/Data.h"
#include "Platform/Base/Date.h"
#include "Platform/ObjC/Error.h"
#include "Platform/Base/UUID.h"
#include "Platform/ObjC/Protocol.h"

namespace VXDataPropertyAccessors::CorvaneDocument {
class Base;
}

// Identity and kind; the store holding the container (nil when there is none or the container
// refuses it); the tree; access under a context: the container grants the access that the context
// describes by calling the action once, before returning, with the container through which it
// happens, or refuses with an error (the action is never kept); then the typed values by key. The
// scalar getters answer a number value; read scalars through boolValue() and the like.
#define VX_DATA_CONTAINER_PROTOCOL(X, C)                                                                         \
  X(C, ns::UUID, id, "id", )                                                                                     \
  X(C, objc::Ref<VXDataKind>, dataKind, "dataKind", )                                                            \
  X(C, objc::Ref<VXDataType>, dataType, "dataType", )                                                            \
  X(C, objc::Ref<VXDataStore>, dataStore, "dataStore", )                                                         \
  X(C, bool, canHaveChildren, "canHaveChildren", )                                                               \
  X(C, ns::Result<objc::Ref<VXDataContainer>>, parent, "parentWithError:", )                                     \
  X(C, ns::Result<objc::Ref<VXDataContainer>>, root, "rootWithError:", )                                         \
  X(C, ns::Result<std::vector<objc::Ref<VXDataContainer>>>, children, "childrenWithError:", )                    \
  X(C, ns::Result<void>, withinContext, "withinContext:action:error:", , const objc::Ref<VXDataContext>&,        \
    const Action&)                                                                                               \
  X(C, ns::Result<std::string>, string, "stringForKey:error:", , const std::string&)                             \
  X(C, ns::Result<void>, setString, "setString:forKey:error:", , const std::string&, const std::string&)         \
  X(C, ns::Result<ns::UUID>, uuid, "uuidForKey:error:", , const std::string&)                                    \
  X(C, ns::Result<void>, setUUID, "setUUID:forKey:error:", , const ns::UUID&, const std::string&)                \
  X(C, ns::Result<ns::Date>, date, "dateForKey:error:", , const std::string&)                                    \
  X(C, ns::Result<void>, setDate, "setDate:forKey:error:", , const ns::Date&, const std::string&)                \
  X(C, ns::Result<std::vector<std::string>>, stringArray, "stringArrayForKey:error:", , const std::string&)      \
  X(C, ns::Result<void>, setStringArray, "setStringArray:forKey:error:", , const std::vector<std::string>&,       \
    const std::string&)                                                                                          \
  X(C, ns::Result<ns::Data>, data, "dataForKey:error:", , const std::string&)                                    \
  X(C, ns::Result<void>, setData, "setData:forKey:error:", , const ns::Data&, const std::string&)                \
  X(C, ns::Result<objc::Value>, boolNumber, "boolNumberForKey:error:", , const std::string&)                     \
  X(C, ns::Result<void>, setBool, "setBool:forKey:error:", , bool, const std::string&)                           \
  X(C, ns::Result<objc::Value>, int32Number, "int32NumberForKey:error:", , const std::string&)                   \
  X(C, ns::Result<void>, setInt32, "setInt32:forKey:error:", , std::int32_t, const std::string&)                 \
  X(C, ns::Result<objc::Value>, int64Number, "int64NumberForKey:error:", , const std::string&)                   \
  X(C, ns::Result<void>, setInt64, "setInt64:forKey:error:", , std::int64_t, const std::string&)                 \
  X(C, ns::Result<objc::Value>, doubleNumber, "doubleNumberForKey:error:", , const std::string&)                 \
  X(C, ns::Result<void>, setDouble, "setDouble:forKey:error:", , double, const std::string&)

// A data object (a document node, the settings): typed values under string keys, each failure an
// error object. A key without a value is a failure of its getter, never an empty success.
class VXDataContainer {
 public:
  using Action = std::function<void(const objc::Ref<VXDataContainer>& container)>;

  virtual ~VXDataContainer() = default;

  OBJC_PROTOCOL_MEMBERS(VX_DATA_CONTAINER_PROTOCOL)

  // Typed getters: the number as the platform's number objects read it (any non-zero number is
  // true, a fraction is cut off), or the container's own error unchanged.
  ns::Result<bool> boolValue(const std::string& key);
  ns::Result<std::int32_t> int32Value(const std::string& key);
  ns::Result<std::int64_t> int64Value(const std::string& key);
  ns::Result<double> doubleValue(const std::string& key);

  // Access under a data context: the value is read from, or written to, the container that the
  // receiver hands to the action. The last value and the last error of the action win; any error
  // fails the call, and so does an action that never ran ("Unknown Error", a new object each time).
  template <class T>
  using ReadStep = std::function<ns::Result<T>(VXDataContainer& container)>;
  using WriteStep = std::function<ns::Result<void>(VXDataContainer& container)>;
  template <class T>
  ns::Result<T> readWithinContext(const objc::Ref<VXDataContext>& context, ReadStep<T> step);
  ns::Result<void> writeWithinContext(const objc::Ref<VXDataContext>& context, WriteStep step);

  ns::Result<std::string> stringWithinContext(const std::string& key, const objc::Ref<VXDataContext>& context);
  ns::Result<void> setStringWithinContext(const std::string& value, const std::string& key,
                                          const objc::Ref<VXDataContext>& context);
  ns::Result<ns::UUID> uuidWithinContext(const std::string& key, const objc::Ref<VXDataContext>& context);
  ns::Result<void> setUUIDWithinContext(const ns::UUID& value, const std::string& key,
                                        const objc::Ref<VXDataContext>& context);
  ns::Result<ns::Date> dateWithinContext(const std::string& key, const objc::Ref<VXDataContext>& context);
  ns::Result<void> setDateWithinContext(const ns::Date& value, const std::string& key,
                                        const objc::Ref<VXDataContext>& context);
  ns::Result<std::vector<std::string>> stringArrayWithinContext(const std::string& key,
                                                                const objc::Ref<VXDataContext>& context);
  ns::Result<void> setStringArrayWithinContext(const std::vector<std::string>& value, const std::string& key,
                                               const objc::Ref<VXDataContext>& context);
  ns::Result<ns::Data> dataWithinContext(const std::string& key, const objc::Ref<VXDataContext>& context);
  ns::Result<void> setDataWithinContext(const ns::Data& value, const std::string& key,
                                        const objc::Ref<VXDataContext>& context);
  ns::Result<bool> boolWithinContext(const std::string& key, const objc::Ref<VXDataContext>& context);
  ns::Result<void> setBoolWithinContext(bool value, const std::string& key, const objc::Ref<VXDataContext>& context);
  ns::Result<std::int32_t> int32WithinContext(const std::string& key, const objc::Ref<VXDataContext>& context);
  ns::Result<void> setInt32WithinContext(std::int32_t value, const std::string& key,
                                         const objc::Ref<VXDataContext>& context);
  ns::Result<std::int64_t> int64WithinContext(const std::string& key, const objc::Ref<VXDataContext>& context);
  ns::Result<void> setInt64WithinContext(std::int64_t value, const std::string& key,
                                         const objc::Ref<VXDataContext>& context);
  ns::Result<double> doubleWithinContext(const std::string& key, const objc::Ref<VXDataContext>& context);
  ns::Result<void> setDoubleWithinContext(double value, const std::string& key,
                                          const objc::Ref<VXDataContext>& context);

  // The document accessor that fits this container's data type, new at each call: a plain Base
  // accessor where no class of its own fits. Defined by the document schema above this layer.
  objc::Ref<VXDataPropertyAccessors::CorvaneDocument::Base> corvaneDocumentPropertyAccessor();

  // The registrations of the protocol's selectors, for native classes that adopt it.
  static std::vector<objc::MethodDef> methods();

 private:
  // What an operation under a context fails with when the container granted it but never ran the action.
  static ns::ErrorRef unknownError();
};

OBJC_FOREIGN_ADAPTER(VXDataContainer, VX_DATA_CONTAINER_PROTOCOL)

template <class T>
ns::Result<T> VXDataContainer::readWithinContext(const objc::Ref<VXDataContext>& context, ReadStep<T> step) {
  // The action owns its slots, so a container that runs it late writes into them harmlessly.
  struct Slots {
    std::mutex mutex;
    std::optional<T> value;
    ns::ErrorRef error;
  };
  const auto slots = std::make_shared<Slots>();
  const Action action = [slots, step = std::move(step)](const objc::Ref<VXDataContainer>& container) {
    ns::Result<T> read = container ? step(*container) : ns::failure(VXDataContainerErrors::missingError());
    const std::lock_guard lock(slots->mutex);
    if (read)
      slots->value = std::move(*read);
    else
      slots->error = VXDataContainerErrors::orMissing(std::move(read.error()));
  };
  if (auto granted = withinContext(context, action); !granted)
    return ns::failure(VXDataContainerErrors::orMissing(std::move(granted.error())));
  const std::lock_guard lock(slots->mutex);
  if (slots->error) return ns::failure(slots->error);
  if (slots->value) return *std::move(slots->value);
  return ns::failure(unknownError());
}
