// The C interface of the object runtime over objc::Value.
#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <optional>
#include <unordered_set>
#include <string>
#include <vector>

#include "Platform/Base/Fatal.h"
#include "Platform/Base/UTF8.h"
#include "Platform/ObjC/Error.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Block.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Send.h"
#include "Platform/ObjC/vx_bridge.h"

namespace {

constexpr std::uint64_t liveCanary = 0x7678'6c69'7665'2121;  // "vxlive!!"
constexpr std::uint64_t deadCanary = 0x7678'6465'6164'2121;  // "vxdead!!"
// Deeper values would exhaust the stack of whoever describes or frees them.
constexpr std::uint32_t maximumDepth = 512;
constexpr std::uint32_t unknownDepth = ~std::uint32_t{0};

}  // namespace

struct vx_value {
  explicit vx_value(objc::Value v, std::uint32_t knownDepth = unknownDepth) : value(std::move(v)), depth(knownDepth) {
    if (const auto* uuid = value.uuid()) text = uuid->uuidString();
  }
  std::atomic<std::uint64_t> canary{liveCanary};
  std::atomic<long> references{1};
  objc::Value value;
  std::string text;  // the text handed out by vx_uuid_string, made once with the handle
  std::atomic<std::uint32_t> depth;  // nesting of arrays and dictionaries, once known
};

namespace {

// Debug and sanitizer builds know every live handle, so a dead or foreign one stops the process
// before its memory is touched; release builds refuse a handle whose canary is not intact.
#if !defined(NDEBUG) || defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool strictHandles = true;
#else
constexpr bool strictHandles = false;
#endif

struct LiveHandles {
  std::mutex mutex;
  std::unordered_set<const vx_value*> handles;
};
LiveHandles& liveHandles() {
  static auto* live = new LiveHandles;  // handles outlive static destruction
  return *live;
}

bool isLive(const vx_value* handle, const char* function) {
  bool live = false;
  if constexpr (strictHandles) {
    auto& registry = liveHandles();
    std::lock_guard lock(registry.mutex);
    live = registry.handles.contains(handle);
  } else {
    live = handle->canary.load(std::memory_order_relaxed) == liveCanary;
  }
  if (live) return true;
  const auto message = fmt::format("{}: handle {} is not live", function, static_cast<const void*>(handle));
  if constexpr (strictHandles) ns::fatal(message);
  std::fprintf(stderr, "%s\n", message.c_str());
  return false;
}

vx_value* wrap(objc::Value v, std::uint32_t depth = unknownDepth) {
  auto* handle = new vx_value(std::move(v), depth);
  if constexpr (strictHandles) {
    auto& registry = liveHandles();
    std::lock_guard lock(registry.mutex);
    registry.handles.insert(handle);
  }
  return handle;
}

void destroy(vx_value* handle) {
  if constexpr (strictHandles) {
    auto& registry = liveHandles();
    std::lock_guard lock(registry.mutex);
    registry.handles.erase(handle);
  }
  handle->canary.store(deadCanary, std::memory_order_relaxed);
  delete handle;
}

const objc::Value& unwrap(const vx_value* handle, const char* function) {
  static const objc::Value nil;
  return handle && isLive(handle, function) ? handle->value : nil;
}

// The nesting height of a value (0 for scalars), counted up to just past the limit; shared
// containers are counted once.
std::uint32_t height(const objc::Value& value, std::map<const void*, std::uint32_t>& seen, std::uint32_t depth) {
  const void* identity = value.array() ? static_cast<const void*>(value.array()) : value.dictionary();
  if (!identity) return 0;
  if (const auto it = seen.find(identity); it != seen.end()) return it->second;
  if (depth > maximumDepth) return maximumDepth + 1;
  std::uint32_t tallest = 0;
  if (const auto* items = value.array())
    for (const auto& item : *items) tallest = std::max(tallest, height(item, seen, depth + 1));
  if (const auto* entries = value.dictionary())
    for (const auto& [key, item] : *entries) tallest = std::max(tallest, height(item, seen, depth + 1));
  const std::uint32_t result = std::min(tallest + 1, maximumDepth + 1);
  seen.emplace(identity, result);
  return result;
}

std::uint32_t heightOf(const vx_value* handle) {
  if (!handle) return 0;
  std::uint32_t known = handle->depth.load(std::memory_order_relaxed);
  if (known == unknownDepth) {
    std::map<const void*, std::uint32_t> seen;
    known = height(handle->value, seen, 0);
    const_cast<vx_value*>(handle)->depth.store(known, std::memory_order_relaxed);
  }
  return known;
}

// The items of a list the caller passes, or nothing when a handle is dead (which strict builds
// stop at) or the items would nest too deep; *depth gets the height of the tallest item.
std::optional<std::vector<objc::Value>> unwrapAll(vx_value* const* items, size_t n, const char* function,
                                                  std::uint32_t* tallest = nullptr) {
  std::vector<objc::Value> values;
  values.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    if (items[i] && !isLive(items[i], function)) return std::nullopt;
    values.push_back(unwrap(items[i], function));
    if (tallest) *tallest = std::max(*tallest, heightOf(items[i]));
  }
  return values;
}

vx_value* tooDeep(const char* function) {
  std::fprintf(stderr, "%s: the items nest deeper than %u levels\n", function, maximumDepth);
  return wrap({});
}

// Calls a C callback with lent handles; takes over the handle it returns and raises an exception value.
objc::Value callOut(vx_callback fn, void* context, const char* selector, std::span<const objc::Value> args) {
  std::vector<vx_value*> handles;
  handles.reserve(args.size());
  for (const auto& a : args) handles.push_back(wrap(a));
  vx_value* returned = fn(context, selector, handles.data(), handles.size());
  for (auto* h : handles) vx_release(h);
  objc::Value result = unwrap(returned, "vx_callback result");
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
vx_value* vx_string(const char* utf8) {
  return wrap(utf8 ? objc::Value(ns::text::replacingInvalidUTF8(utf8)) : objc::Value());
}
vx_value* vx_data(const void* bytes, size_t length) {
  if (!bytes && length > 0) return wrap({});
  return wrap(ns::Data(bytes, length));
}
vx_value* vx_date(double since2001) { return wrap(ns::Date(since2001)); }

vx_value* vx_uuid(const char* text) {
  const auto uuid = text ? ns::UUID::fromString(text) : std::nullopt;
  return wrap(uuid ? objc::Value(*uuid) : objc::Value());
}

vx_value* vx_array(vx_value* const* items, size_t n) {
  if (!items && n > 0) return wrap({});
  std::uint32_t tallest = 0;
  auto values = unwrapAll(items, n, "vx_array", &tallest);
  if (!values) return wrap({});
  if (tallest >= maximumDepth) return tooDeep("vx_array");
  return wrap(objc::Array(std::move(*values)), tallest + 1);
}

vx_value* vx_dictionary(const char* const* keys, vx_value* const* vals, size_t n) {
  if ((!keys || !vals) && n > 0) return wrap({});
  for (size_t i = 0; i < n; ++i)
    if (!keys[i]) return wrap({});
  std::uint32_t tallest = 0;
  auto values = unwrapAll(vals, n, "vx_dictionary", &tallest);
  if (!values) return wrap({});
  if (tallest >= maximumDepth) return tooDeep("vx_dictionary");
  objc::Dictionary d;
  for (size_t i = 0; i < n; ++i) d.insert_or_assign(ns::text::replacingInvalidUTF8(keys[i]), std::move((*values)[i]));
  return wrap(std::move(d), tallest + 1);
}

int vx_identical(const vx_value* a, const vx_value* b) {
  return identical(unwrap(a, "vx_identical"), unwrap(b, "vx_identical")) ? 1 : 0;
}
int vx_kind_of(const vx_value* value) { return static_cast<int>(unwrap(value, "vx_kind_of").kind()); }
int vx_bool_value(const vx_value* value) { return unwrap(value, "vx_bool_value").boolValue() ? 1 : 0; }
int64_t vx_int_value(const vx_value* value) { return unwrap(value, "vx_int_value").int64Value(); }
uint64_t vx_uint_value(const vx_value* value) { return unwrap(value, "vx_uint_value").uint64Value(); }
double vx_double_value(const vx_value* value) { return unwrap(value, "vx_double_value").doubleValue(); }

const char* vx_string_value(const vx_value* value) {
  const std::string* s = unwrap(value, "vx_string_value").string();
  return s ? s->c_str() : nullptr;
}

size_t vx_count(const vx_value* value) {
  const auto& v = unwrap(value, "vx_count");
  if (const auto* a = v.array()) return a->size();
  if (const auto* d = v.dictionary()) return d->size();
  return 0;
}

vx_value* vx_item(const vx_value* array, size_t index) {
  const auto* a = unwrap(array, "vx_item").array();
  return wrap(a && index < a->size() ? (*a)[index] : objc::Value());
}

vx_value* vx_lookup(const vx_value* dict, const char* key) {
  const auto* d = unwrap(dict, "vx_lookup").dictionary();
  if (!d || !key) return wrap({});
  const auto it = d->find(std::string_view(key));
  return wrap(it == d->end() ? objc::Value() : it->second);
}

const void* vx_data_bytes(const vx_value* value, size_t* length) {
  const auto* data = unwrap(value, "vx_data_bytes").data();
  if (length) *length = data ? data->size() : 0;
  return data ? data->data() : nullptr;
}

double vx_date_value(const vx_value* value) {
  const auto* date = unwrap(value, "vx_date_value").date();
  return date ? date->timeIntervalSinceReferenceDate() : 0;
}

const char* vx_uuid_string(const vx_value* value) {
  return unwrap(value, "vx_uuid_string").uuid() ? value->text.c_str() : nullptr;
}

const char* vx_key(const vx_value* dict, size_t index) {
  const auto* d = unwrap(dict, "vx_key").dictionary();
  if (!d || index >= d->size()) return nullptr;
  return std::next(d->begin(), static_cast<std::ptrdiff_t>(index))->first.c_str();
}

vx_value* vx_class(const char* name) { return wrap(name ? objc::getClass(name) : nullptr); }
int vx_protocol_exists(const char* name) { return name && objc::getProtocol(name) ? 1 : 0; }

const char* vx_class_name(const vx_value* value) {
  const objc::Class* cls = objc::classOf(unwrap(value, "vx_class_name"));
  return cls ? cls->name().c_str() : nullptr;
}

int vx_responds(const vx_value* receiver, const char* selector) {
  return selector && objc::respondsToSelector(unwrap(receiver, "vx_responds"), selector) ? 1 : 0;
}

int vx_conforms(const vx_value* receiver, const char* protocol) {
  return protocol && objc::conformsToProtocol(unwrap(receiver, "vx_conforms"), protocol) ? 1 : 0;
}

vx_value* vx_send(vx_value* receiver, const char* selector, vx_value* const* args, size_t nargs, vx_value** error) {
  if (error) *error = nullptr;
  if (!selector) ns::fatal("vx_send: no selector");
  if (!args && nargs > 0) return wrap({});
  const auto values = unwrapAll(args, nargs, "vx_send");
  const objc::Value& target = unwrap(receiver, "vx_send");
  if (!values) return wrap({});
  ns::ErrorRef failure;
  objc::Value result;
  try {
    result = objc::sendv(target, selector, *values, error ? &failure : nullptr);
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
  const objc::BlockRef* callee = unwrap(block, "vx_call").block();
  if (!callee) ns::fatal(fmt::format("vx_call: expected a block, got {}", objc::kindName(unwrap(block, "vx_call").kind())));
  if (!args && nargs > 0) return wrap({});
  const auto values = unwrapAll(args, nargs, "vx_call");
  if (!values) return wrap({});
  try {
    return wrap((**callee)(*values));
  } catch (const objc::ConversionError& e) {
    ns::fatal(fmt::format("vx_call: {}", e.what()));
  } catch (const ns::Exception& e) {
    ns::fatal(fmt::format("terminating with uncaught exception '{}', reason: '{}'", e.name(), e.reason()));
  }
}

vx_value* vx_foreign_object(const char* const* protocols, size_t n, vx_callback fn, void* context) {
  if (!fn || (!protocols && n > 0)) return wrap({});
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
  if (value && isLive(value, "vx_retain")) value->references.fetch_add(1, std::memory_order_relaxed);
  return value;
}

void vx_release(vx_value* value) {
  if (!value || !isLive(value, "vx_release")) return;
  if (value->references.fetch_sub(1, std::memory_order_acq_rel) == 1) destroy(value);
}

}  // extern "C"
