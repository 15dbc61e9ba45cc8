/*
 * Copies a JavaScriptCore value into a runtime value, going one level deeper for each array item
 * or object property. An unsupported value inside a container throws, which abandons the whole
 * conversion and becomes an error result in javaScriptValue(), so a partial copy is not returned.
 */
#include "Platform/WebKit/JavaScriptValue.h"

#include <jsc/jsc.h>

#include "Platform/Base/Date.h"
#include "Platform/Foundation/Null.h"
#include "Platform/WebKit/WebKitErrors.h"

namespace ns {
namespace {

// Deep enough for any real result; a cycle reaches it quickly.
constexpr int maximumDepth = 64;

struct Unsupported {};

std::string text(JSCValue* value) {
  gchar* s = jsc_value_to_string(value);
  std::string result = s ? s : "";
  g_free(s);
  return result;
}

JSCValue* property(JSCValue* object, const char* name) { return jsc_value_object_get_property(object, name); }

objc::Value convert(JSCValue* value, int depth, bool inContainer) {
  // The outermost value has depth 0, so one inside 64 containers still converts and the next level
  // throws. This is also what ends a cyclic object.
  if (depth > maximumDepth) throw Unsupported{};
  if (jsc_value_is_undefined(value)) return inContainer ? objc::Value(Null::null()) : objc::Value();
  if (jsc_value_is_null(value)) return Null::null();
  if (jsc_value_is_boolean(value)) return static_cast<bool>(jsc_value_to_boolean(value));
  if (jsc_value_is_number(value)) return jsc_value_to_double(value);
  if (jsc_value_is_string(value)) return text(value);
  if (jsc_value_is_function(value) || !jsc_value_is_object(value)) throw Unsupported{};
  // Has to come before the property enumeration, as a date is an object too and would end up as a
  // dictionary. 1500 ms become 1.5 seconds.
  if (jsc_value_object_is_instance_of(value, "Date")) {
    JSCValue* time = jsc_value_object_invoke_method(value, "getTime", G_TYPE_NONE);
    const double ms = jsc_value_to_double(time);
    g_object_unref(time);
    return Date::fromUnixTime(ms / 1000);
  }
  if (jsc_value_is_array(value)) {
    JSCValue* length = property(value, "length");
    const auto count = static_cast<guint>(jsc_value_to_int32(length));
    g_object_unref(length);
    objc::Array items;
    items.reserve(count);
    for (guint i = 0; i < count; ++i) {
      JSCValue* item = jsc_value_object_get_property_at_index(value, i);
      // The engine's item is a counted reference, so it is released before the exception travels
      // on.
      try {
        items.push_back(convert(item, depth + 1, true));
      } catch (...) {
        g_object_unref(item);
        throw;
      }
      g_object_unref(item);
    }
    return items;
  }
  objc::Dictionary entries;
  gchar** names = jsc_value_object_enumerate_properties(value);
  for (gchar** name = names; name && *name; ++name) {
    JSCValue* item = property(value, *name);
    try {
      // Undefined properties are dropped, while undefined array items become Null and keep later
      // indexes in place.
      if (!jsc_value_is_undefined(item)) entries.insert_or_assign(*name, convert(item, depth + 1, true));
    } catch (...) {
      g_object_unref(item);
      g_strfreev(names);
      throw;
    }
    g_object_unref(item);
  }
  g_strfreev(names);
  return entries;
}

}  // namespace

Result<objc::Value> javaScriptValue(JSCValue* value) {
  if (!value) return objc::Value();
  try {
    return convert(value, 0, false);
  } catch (const Unsupported&) {
    return failure(wkError(WKErrorCode::javaScriptResultTypeIsUnsupported,
                           "JavaScript execution returned a result of an unsupported type"));
  }
}

}  // namespace ns
