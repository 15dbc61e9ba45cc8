// The C interface of the object runtime over objc::Value.
#include <fmt/format.h>

#include <atomic>
#include <string>
#include <vector>

#include "Platform/ObjC/Error.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/Base/Fatal.h"
#include "Platform/ObjC/Block.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Send.h"
#include "Platform/ObjC/vx_bridge.h"

struct vx_value {
  explicit vx_value(objc::Value v) : value(std::move(v)) {}
  std::atomic<long> references{1};
  objc::Value value;
  std::string text;  // keeps the text handed out by vx_uuid_string
};

namespace {

vx_value* wrap(objc::Value v) { return new vx_value(std::move(v)); }

const objc::Value& unwrap(const vx_value* handle) {
  static const objc::Value nil;
  return handle ? handle->value : nil;
}

std::vector<objc::Value> unwrapAll(vx_value* const* items, size_t n) {
  std::vector<objc::Value> values;
  values.reserve(n);
  for (size_t i = 0; i < n; ++i) values.push_back(unwrap(items[i]));
  return values;
}

// Calls a C callback with lent handles; takes over the handle it returns and raises an exception value.
objc::Value callOut(vx_callback fn, void* context, const char* selector, std::span<const objc::Value> args) {
  std::vector<vx_value*> handles;
  handles.reserve(args.size());
  for (const auto& a : args) handles.push_back(wrap(a));
  vx_value* returned = fn(context, selector, handles.data(), handles.size());
  for (auto* h : handles) vx_release(h);
  objc::Value result = returned ? returned->value : objc::Value();
  vx_release(returned);
  ns::raiseIfException(result);
  return result;
}

}  // namespace

extern "C" {

vx_value* vx_nil(void) { return wrap({}); }
vx_value* vx_bool(int value) { return wrap(value != 0); }
vx_value* vx_int(int64_t value) { return wrap(value); }
vx_value* vx_uint(uint64_t value) { return wrap(value); }
vx_value* vx_double(double value) { return wrap(value); }
vx_value* vx_string(const char* utf8) { return wrap(utf8 ? objc::Value(utf8) : objc::Value()); }
vx_value* vx_data(const void* bytes, size_t length) { return wrap(ns::Data(bytes, length)); }
vx_value* vx_date(double since2001) { return wrap(ns::Date(since2001)); }

vx_value* vx_uuid(const char* text) {
  const auto uuid = text ? ns::UUID::fromString(text) : std::nullopt;
  return wrap(uuid ? objc::Value(*uuid) : objc::Value());
}

vx_value* vx_array(vx_value* const* items, size_t n) { return wrap(objc::Array(unwrapAll(items, n))); }

vx_value* vx_dictionary(const char* const* keys, vx_value* const* vals, size_t n) {
  objc::Dictionary d;
  for (size_t i = 0; i < n; ++i) d.insert_or_assign(keys[i], unwrap(vals[i]));
  return wrap(std::move(d));
}

int vx_identical(const vx_value* a, const vx_value* b) { return identical(unwrap(a), unwrap(b)) ? 1 : 0; }
int vx_kind_of(const vx_value* value) { return static_cast<int>(unwrap(value).kind()); }
int vx_bool_value(const vx_value* value) { return unwrap(value).boolValue() ? 1 : 0; }
int64_t vx_int_value(const vx_value* value) { return unwrap(value).int64Value(); }
uint64_t vx_uint_value(const vx_value* value) { return unwrap(value).uint64Value(); }
double vx_double_value(const vx_value* value) { return unwrap(value).doubleValue(); }

const char* vx_string_value(const vx_value* value) {
  const std::string* s = unwrap(value).string();
  return s ? s->c_str() : nullptr;
}

size_t vx_count(const vx_value* value) {
  if (const auto* a = unwrap(value).array()) return a->size();
  if (const auto* d = unwrap(value).dictionary()) return d->size();
  return 0;
}

vx_value* vx_item(const vx_value* array, size_t index) {
  const auto* a = unwrap(array).array();
  return wrap(a && index < a->size() ? (*a)[index] : objc::Value());
}

vx_value* vx_lookup(const vx_value* dict, const char* key) {
  const auto* d = unwrap(dict).dictionary();
  if (!d || !key) return wrap({});
  const auto it = d->find(std::string_view(key));
  return wrap(it == d->end() ? objc::Value() : it->second);
}

const void* vx_data_bytes(const vx_value* value, size_t* length) {
  const auto* data = unwrap(value).data();
  if (length) *length = data ? data->size() : 0;
  return data ? data->data() : nullptr;
}

double vx_date_value(const vx_value* value) {
  const auto* date = unwrap(value).date();
  return date ? date->timeIntervalSinceReferenceDate() : 0;
}

const char* vx_uuid_string(const vx_value* value) {
  const auto* uuid = unwrap(value).uuid();
  if (!uuid) return nullptr;
  auto* handle = const_cast<vx_value*>(value);
  handle->text = uuid->uuidString();
  return handle->text.c_str();
}

const char* vx_key(const vx_value* dict, size_t index) {
  const auto* d = unwrap(dict).dictionary();
  if (!d || index >= d->size()) return nullptr;
  return std::next(d->begin(), static_cast<std::ptrdiff_t>(index))->first.c_str();
}

vx_value* vx_class(const char* name) { return wrap(name ? objc::getClass(name) : nullptr); }
int vx_protocol_exists(const char* name) { return name && objc::getProtocol(name) ? 1 : 0; }

const char* vx_class_name(const vx_value* value) {
  const objc::Class* cls = objc::classOf(unwrap(value));
  return cls ? cls->name().c_str() : nullptr;
}

int vx_responds(const vx_value* receiver, const char* selector) {
  return selector && objc::respondsToSelector(unwrap(receiver), selector) ? 1 : 0;
}

int vx_conforms(const vx_value* receiver, const char* protocol) {
  return protocol && objc::conformsToProtocol(unwrap(receiver), protocol) ? 1 : 0;
}

vx_value* vx_send(vx_value* receiver, const char* selector, vx_value* const* args, size_t nargs, vx_value** error) {
  if (error) *error = nullptr;
  if (!selector) ns::fatal("vx_send: no selector");
  const std::vector<objc::Value> values = unwrapAll(args, nargs);
  ns::ErrorRef failure;
  objc::Value result;
  try {
    result = objc::sendv(unwrap(receiver), selector, values, error ? &failure : nullptr);
  } catch (const ns::Exception& e) {
    ns::fatal(fmt::format("terminating with uncaught exception '{}', reason: '{}'", e.name(), e.reason()));
  }
  if (error && failure) *error = wrap(objc::Value(failure));
  return wrap(std::move(result));
}

vx_value* vx_block(vx_callback fn, void* context) {
  if (!fn) return wrap({});
  return wrap(objc::Block::make(
      [fn, context](std::span<const objc::Value> args) { return callOut(fn, context, nullptr, args); }));
}

vx_value* vx_call(vx_value* block, vx_value* const* args, size_t nargs) {
  const objc::BlockRef* callee = unwrap(block).block();
  if (!callee) ns::fatal(fmt::format("vx_call: expected a block, got {}", objc::kindName(unwrap(block).kind())));
  const std::vector<objc::Value> values = unwrapAll(args, nargs);
  try {
    return wrap((**callee)(values));
  } catch (const objc::ConversionError& e) {
    ns::fatal(fmt::format("vx_call: {}", e.what()));
  } catch (const ns::Exception& e) {
    ns::fatal(fmt::format("terminating with uncaught exception '{}', reason: '{}'", e.name(), e.reason()));
  }
}

vx_value* vx_foreign_object(const char* const* protocols, size_t n, vx_callback fn, void* context) {
  if (!fn) return wrap({});
  std::vector<std::string> names;
  for (size_t i = 0; i < n; ++i)
    if (protocols[i]) names.emplace_back(protocols[i]);
  return wrap(objc::ForeignObject::make(std::move(names), [fn, context](objc::Selector selector,
                                                                       std::span<const objc::Value> args) {
    return callOut(fn, context, selector.name().c_str(), args);
  }));
}

vx_value* vx_exception(const char* name, const char* reason) {
  return wrap(std::make_shared<ns::ExceptionObject>(ns::Exception(name ? name : "", reason ? reason : "")));
}

vx_value* vx_retain(vx_value* value) {
  if (value) value->references.fetch_add(1, std::memory_order_relaxed);
  return value;
}

void vx_release(vx_value* value) {
  if (value && value->references.fetch_sub(1, std::memory_order_acq_rel) == 1) delete value;
}

}  // extern "C"
