/*
 * Carries every typed read and write of the document accessors to the data container. Generated
 * properties call get, set or getWithinContext, which take hold of the container, stop early if
 * there is none, and pass the key to the container operation chosen at compile time from the value
 * type. The erased pair serves callers that have only a runtime value and a member pointer: it
 * converts, then goes through the ordinary getter or setter. Failures travel as results; a failed
 * conversion, thrown as an exception, is turned into one here.
 */
#include "CorvixNativeUI/Schema/VXCorvaneDocumentValue.h"

#include <optional>
#include <type_traits>

#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "CorvixNativeUI/Data/VXDataPropertyAccessorErrors.h"
#include "CorvixNativeUI/Schema/VXCorvaneDocumentUnsafeReflectionDataContext.h"
#include "Platform/ObjC/Convert.h"

namespace {

// The container operation of each kind: the protocol's getters for values, the typed getters for
// numbers (any non-zero number reads true).
template <class T>
ns::Result<T> read(VXDataContainer& c, const std::string& key) {
  // The branch is chosen at compile time, so only the matching call is instantiated. The last else
  // tests nothing and stands for the ninth kind, the string array; a new kind needs its own branch
  // above it.
  if constexpr (std::is_same_v<T, std::string>) return c.string(key);
  else if constexpr (std::is_same_v<T, bool>) return c.boolValue(key);
  else if constexpr (std::is_same_v<T, std::int32_t>) return c.int32Value(key);
  else if constexpr (std::is_same_v<T, std::int64_t>) return c.int64Value(key);
  else if constexpr (std::is_same_v<T, double>) return c.doubleValue(key);
  else if constexpr (std::is_same_v<T, ns::Date>) return c.date(key);
  else if constexpr (std::is_same_v<T, ns::UUID>) return c.uuid(key);
  else if constexpr (std::is_same_v<T, ns::Data>) return c.data(key);
  else return c.stringArray(key);
}

// The counterpart of read. The two must pair the same kinds, or a value would be stored with one
// operation and fetched with another.
template <class T>
ns::Result<void> write(VXDataContainer& c, const T& v, const std::string& key) {
  if constexpr (std::is_same_v<T, std::string>) return c.setString(v, key);
  else if constexpr (std::is_same_v<T, bool>) return c.setBool(v, key);
  else if constexpr (std::is_same_v<T, std::int32_t>) return c.setInt32(v, key);
  else if constexpr (std::is_same_v<T, std::int64_t>) return c.setInt64(v, key);
  else if constexpr (std::is_same_v<T, double>) return c.setDouble(v, key);
  else if constexpr (std::is_same_v<T, ns::Date>) return c.setDate(v, key);
  else if constexpr (std::is_same_v<T, ns::UUID>) return c.setUUID(v, key);
  else if constexpr (std::is_same_v<T, ns::Data>) return c.setData(v, key);
  else return c.setStringArray(v, key);
}

// The same under a context, through the container's within-context operations.
template <class T>
ns::Result<T> readWithinContext(VXDataContainer& c, const std::string& key, const objc::Ref<VXDataContext>& context) {
  // Has the same branches as read, again with the string array as the untested last case.
  if constexpr (std::is_same_v<T, std::string>) return c.stringWithinContext(key, context);
  else if constexpr (std::is_same_v<T, bool>) return c.boolWithinContext(key, context);
  else if constexpr (std::is_same_v<T, std::int32_t>) return c.int32WithinContext(key, context);
  else if constexpr (std::is_same_v<T, std::int64_t>) return c.int64WithinContext(key, context);
  else if constexpr (std::is_same_v<T, double>) return c.doubleWithinContext(key, context);
  else if constexpr (std::is_same_v<T, ns::Date>) return c.dateWithinContext(key, context);
  else if constexpr (std::is_same_v<T, ns::UUID>) return c.uuidWithinContext(key, context);
  else if constexpr (std::is_same_v<T, ns::Data>) return c.dataWithinContext(key, context);
  else return c.stringArrayWithinContext(key, context);
}

// Built on first use and then shared, so each read without a context returns the same error
// object.
const ns::ErrorRef& contextNilError() {
  static const ns::ErrorRef shared = vx_errorWithDescription("unsafeReflectionContext is nil");
  return shared;
}

// A runtime value as a value of the kind; nothing for nil or a value of another kind.
template <class T>
std::optional<T> ofKind(const objc::Value& value) {
  // Nil is turned away before the conversion, so it counts as no value for every kind, whatever
  // the conversion would make of it.
  if (value.isNil()) return std::nullopt;
  try {
    return objc::from<T>(value);
  } catch (const objc::ConversionError&) {
    // Only a conversion error means another kind; any other exception goes on to the caller.
    return std::nullopt;
  }
}

}  // namespace

template <class T>
ns::Result<T> VXCorvaneDocumentValue<T>::get(const VXDataPropertyAccessor& accessor, std::string_view key) {
  // The local reference keeps the container alive until the read has finished, even if its other
  // owners let go meanwhile.
  const objc::Ref<VXDataContainer> container = accessor.dataContainer();
  if (!container) return ns::failure(VXDataPropertyAccessorErrors::dataContainerNilError());
  auto value = read<T>(*container, std::string(key));
  // A container may report failure without an error object; orMissing puts the generic one in its
  // place, so callers can rely on having an error.
  if (!value) return ns::failure(VXDataContainerErrors::orMissing(std::move(value.error())));
  return value;
}

// Follows the same steps as get: hold the container, write, and fill in a missing error.
template <class T>
ns::Result<void> VXCorvaneDocumentValue<T>::set(const VXDataPropertyAccessor& accessor, const T& value,
                                                std::string_view key) {
  const objc::Ref<VXDataContainer> container = accessor.dataContainer();
  if (!container) return ns::failure(VXDataPropertyAccessorErrors::dataContainerNilError());
  auto written = write(*container, value, std::string(key));
  if (!written) return ns::failure(VXDataContainerErrors::orMissing(std::move(written.error())));
  return {};
}

template <class T>
ns::Result<T> VXCorvaneDocumentValue<T>::getWithinContext(
    const VXDataPropertyAccessor& accessor, std::string_view key,
    const objc::Ref<VXCorvaneDocumentUnsafeReflectionDataContext>& context) {
  const objc::Ref<VXDataContainer> container = accessor.dataContainer();
  if (!container) return ns::failure(VXDataPropertyAccessorErrors::dataContainerNilError());
  // Checked after the container, so with both missing the caller gets dataContainerNilError.
  // Returning here also keeps a null context from ever reaching the container.
  if (!context) return ns::failure(contextNilError());
  // The result is returned as it is, without the orMissing step that get applies.
  return readWithinContext<T>(*container, std::string(key), context);
}

// Calls the getter through a pointer typed on the root accessor. The object must really be of the
// class that declares the getter, because the language does not check this and a mismatch is
// undefined behaviour.
template <class T>
ns::Result<objc::Value> VXCorvaneDocumentValue<T>::erasedGet(const VXDataPropertyAccessors::Base& accessor,
                                                            Getter getter) {
  auto value = (accessor.*getter)();
  if (!value) return ns::failure(std::move(value.error()));
  return objc::to(std::move(*value));
}

template <class T>
ns::Result<void> VXCorvaneDocumentValue<T>::erasedSet(const VXDataPropertyAccessors::Base& accessor, Setter setter,
                                                     const objc::Value& value) {
  // The converted value lives in this local for the whole call, which matters for the kinds whose
  // setter takes a reference. For nil the optional is empty, and the setter is never called.
  const std::optional<T> converted = ofKind<T>(value);
  if (!converted) return ns::failure(VXDataContainerErrors::valueConversionError());
  return (accessor.*setter)(*converted);
}

// The member definitions are visible only in this source, so these nine lines emit the code that
// all other sources link to. A kind used elsewhere but not listed here ends in undefined symbols
// at link time.
template struct VXCorvaneDocumentValue<std::string>;
template struct VXCorvaneDocumentValue<bool>;
template struct VXCorvaneDocumentValue<std::int32_t>;
template struct VXCorvaneDocumentValue<std::int64_t>;
template struct VXCorvaneDocumentValue<double>;
template struct VXCorvaneDocumentValue<ns::Date>;
template struct VXCorvaneDocumentValue<ns::UUID>;
template struct VXCorvaneDocumentValue<ns::Data>;
template struct VXCorvaneDocumentValue<std::vector<std::string>>;
