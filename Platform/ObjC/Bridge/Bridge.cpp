// The C interface of the object runtime over objc::Value.
#include <fmt/format.h>

#include <atomic>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "Platform/Base/Fatal.h"
#include "Platform/ObjC/Block.h"
#include "Platform/ObjC/Error.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Send.h"
#include "Platform/ObjC/vx_bridge.h"

struct vx_value {
  explicit vx_value(objc::Value v, bool isRaised = false) : value(std::move(v)), raised(isRaised) {}
  std::atomic<long> references{1};
  objc::Value value;
  // An exception caught at a boundary (kind VX_EXCEPTION), or made to be raised by a callback.
  bool raised;
  std::string text;  // keeps the text handed out by vx_uuid_string
};

namespace {

// Nil, Booleans and integers that fit in 62 bits are encoded in the handle. Heap handles are
// aligned, so their two low bits are clear; a set low bit marks an encoded value.
constexpr std::uintptr_t tagBits = 3, signedTag = 1, unsignedTag = 2, constantTag = 3;
constexpr std::uintptr_t nilBits = (0 << 2) | constantTag, falseBits = (1 << 2) | constantTag,
                         trueBits = (2 << 2) | constantTag;
constexpr std::int64_t smallestEncoded = -(std::int64_t{1} << 61), largestEncoded = (std::int64_t{1} << 61) - 1;

std::uintptr_t bitsOf(const vx_value* handle) { return reinterpret_cast<std::uintptr_t>(handle); }
bool isEncoded(const vx_value* handle) { return (bitsOf(handle) & tagBits) != 0; }
vx_value* encoded(std::uintptr_t bits) { return reinterpret_cast<vx_value*>(bits); }
bool isHeap(const vx_value* handle) { return handle && !isEncoded(handle); }

objc::Value decode(std::uintptr_t bits) {
  switch (bits & tagBits) {
    case signedTag: return static_cast<std::int64_t>(bits) >> 2;
    case unsignedTag: return static_cast<std::uint64_t>(bits >> 2);
    default: return bits == trueBits ? objc::Value(true) : bits == falseBits ? objc::Value(false) : objc::Value();
  }
}

vx_value* wrap(objc::Value v) {
  switch (v.kind()) {
    case objc::Kind::nil: return encoded(nilBits);
    case objc::Kind::boolean: return encoded(v.boolValue() ? trueBits : falseBits);
    case objc::Kind::integer:
      if (const std::int64_t n = v.int64Value(); n >= smallestEncoded && n <= largestEncoded)
        return encoded((static_cast<std::uintptr_t>(n) << 2) | signedTag);
      break;
    case objc::Kind::unsignedInteger:
      if (const std::uint64_t n = v.uint64Value(); n >> 62 == 0) return encoded((n << 2) | unsignedTag);
      break;
    default: break;
  }
  return new vx_value(std::move(v));
}

// A handle's value where it can be read: in the handle itself, or decoded. NULL reads as nil.
class Held {
 public:
  explicit Held(const vx_value* handle) {
    if (isHeap(handle))
      value_ = &handle->value;
    else if (handle)
      decoded_ = decode(bitsOf(handle));
  }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  const objc::Value& operator*() const { return *value_; }
  const objc::Value* operator->() const { return value_; }

 private:
  objc::Value decoded_;
  const objc::Value* value_ = &decoded_;
};

// Out of memory, there may be no memory to describe it: this one is made at load and never freed.
vx_value* outOfMemory() {
  static vx_value* const handle = new vx_value(
      objc::Value(std::make_shared<ns::ExceptionObject>(ns::Exception("NSMallocException", "*** memory could not be allocated"))),
      true);
  return vx_retain(handle);
}
[[maybe_unused]] const vx_value* const outOfMemoryAtLoad = outOfMemory();

vx_value* raised(const ns::Exception& exception) noexcept {
  try {
    return new vx_value(objc::Value(std::make_shared<ns::ExceptionObject>(exception)), true);
  } catch (const std::bad_alloc&) {
    return outOfMemory();
  }
}

vx_value* raised(const char* name, const char* reason) noexcept {
  try {
    return raised(ns::Exception(name, reason));
  } catch (const std::bad_alloc&) {
    return outOfMemory();
  }
}

// Runs the body of a send or call: nothing is ever thrown into C. Exceptions come back as values;
// a value of the wrong kind for a block stays a programming error.
template <class Body>
vx_value* boundary(const char* where, Body&& body) noexcept {
  try {
    return body();
  } catch (const ns::Exception& e) {
    return raised(e);
  } catch (const objc::ConversionError& e) {
    ns::fatal(fmt::format("{}: {}", where, e.what()));
  } catch (const std::bad_alloc&) {
    return outOfMemory();
  } catch (const std::exception& e) {
    return raised("NSInternalInconsistencyException", e.what());
  } catch (...) {
    return raised("NSInternalInconsistencyException", "an exception that is not a platform exception");
  }
}

constexpr std::size_t inlineArguments = 8;

// The arguments of a send as contiguous values; on the stack for the usual few.
class Arguments {
 public:
  Arguments(vx_value* const* items, std::size_t n) : data_(reinterpret_cast<objc::Value*>(storage_)) {
    if (n > inlineArguments) {
      spilled_.reserve(n);
      for (std::size_t i = 0; i < n; ++i) spilled_.push_back(*Held(items[i]));
      data_ = spilled_.data();
      count_ = n;
      return;
    }
    try {
      for (; count_ < n; ++count_) {
        const vx_value* item = items[count_];
        if (isHeap(item))
          new (data_ + count_) objc::Value(item->value);
        else
          new (data_ + count_) objc::Value(item ? decode(bitsOf(item)) : objc::Value());
      }
    } catch (...) {
      destroyInline();
      throw;
    }
  }
  ~Arguments() {
    if (spilled_.empty()) destroyInline();
  }
  Arguments(const Arguments&) = delete;
  Arguments& operator=(const Arguments&) = delete;
  std::span<const objc::Value> values() const { return {data_, count_}; }

 private:
  void destroyInline() {
    for (std::size_t i = 0; i < count_; ++i) data_[i].~Value();
  }

  alignas(objc::Value) std::byte storage_[inlineArguments * sizeof(objc::Value)];
  std::vector<objc::Value> spilled_;
  objc::Value* data_;
  std::size_t count_ = 0;
};

// Handles lent to a callback for the length of the call.
class LentHandles {
 public:
  explicit LentHandles(std::span<const objc::Value> values) {
    if (values.size() > inlineArguments) {
      spilled_.resize(values.size());
      data_ = spilled_.data();
    }
    try {
      for (; count_ < values.size(); ++count_) data_[count_] = wrap(values[count_]);
    } catch (...) {
      releaseAll();
      throw;
    }
  }
  ~LentHandles() { releaseAll(); }
  LentHandles(const LentHandles&) = delete;
  LentHandles& operator=(const LentHandles&) = delete;
  vx_value* const* data() const { return data_; }
  std::size_t size() const { return count_; }

 private:
  void releaseAll() {
    for (std::size_t i = 0; i < count_; ++i) vx_release(data_[i]);
  }

  vx_value* inline_[inlineArguments];
  std::vector<vx_value*> spilled_;
  vx_value** data_ = inline_;
  std::size_t count_ = 0;
};

// Calls a C callback with lent handles and takes over the handle it returns; an exception value
// is raised here, as the platform exception it holds.
objc::Value callOut(vx_callback fn, void* context, const char* selector, std::span<const objc::Value> args) {
  vx_value* returned;
  {
    const LentHandles handles(args);
    returned = fn(context, selector, handles.data(), handles.size());
  }
  objc::Value result = *Held(returned);
  const bool raise = isHeap(returned) && returned->raised;
  vx_release(returned);
  if (const objc::Id* object = raise ? result.object() : nullptr)
    if (const auto* exception = dynamic_cast<const ns::ExceptionObject*>(object->get())) exception->raise();
  return result;
}

const ns::Exception* exceptionIn(const vx_value* value) {
  if (!isHeap(value)) return nullptr;
  const objc::Id* object = value->value.object();
  const auto* held = object ? dynamic_cast<const ns::ExceptionObject*>(object->get()) : nullptr;
  return held ? &held->exception() : nullptr;
}

}  // namespace

extern "C" {

vx_value* vx_nil(void) { return encoded(nilBits); }
vx_value* vx_bool(int value) { return encoded(value != 0 ? trueBits : falseBits); }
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

vx_value* vx_array(vx_value* const* items, size_t n) {
  const Arguments values(items, n);
  return wrap(objc::Array(values.values().begin(), values.values().end()));
}

vx_value* vx_dictionary(const char* const* keys, vx_value* const* vals, size_t n) {
  objc::Dictionary d;
  for (size_t i = 0; i < n; ++i) d.insert_or_assign(keys[i], *Held(vals[i]));
  return wrap(std::move(d));
}

int vx_identical(const vx_value* a, const vx_value* b) { return identical(*Held(a), *Held(b)) ? 1 : 0; }

int vx_kind_of(const vx_value* value) {
  if (isHeap(value) && value->raised) return VX_EXCEPTION;
  return static_cast<int>(Held(value)->kind());
}

int vx_bool_value(const vx_value* value) { return Held(value)->boolValue() ? 1 : 0; }
int64_t vx_int_value(const vx_value* value) { return Held(value)->int64Value(); }
uint64_t vx_uint_value(const vx_value* value) { return Held(value)->uint64Value(); }
double vx_double_value(const vx_value* value) { return Held(value)->doubleValue(); }

// Strings, data, UUIDs and collections are never encoded: what these hand out lives in the handle.
const char* vx_string_value(const vx_value* value) {
  const std::string* s = Held(value)->string();
  return s ? s->c_str() : nullptr;
}

size_t vx_count(const vx_value* value) {
  const Held held(value);
  if (const auto* a = held->array()) return a->size();
  if (const auto* d = held->dictionary()) return d->size();
  return 0;
}

vx_value* vx_item(const vx_value* array, size_t index) {
  const auto* a = Held(array)->array();
  return wrap(a && index < a->size() ? (*a)[index] : objc::Value());
}

vx_value* vx_lookup(const vx_value* dict, const char* key) {
  const auto* d = Held(dict)->dictionary();
  if (!d || !key) return wrap({});
  const auto it = d->find(std::string_view(key));
  return wrap(it == d->end() ? objc::Value() : it->second);
}

const void* vx_data_bytes(const vx_value* value, size_t* length) {
  const auto* data = Held(value)->data();
  if (length) *length = data ? data->size() : 0;
  return data ? data->data() : nullptr;
}

double vx_date_value(const vx_value* value) {
  const auto* date = Held(value)->date();
  return date ? date->timeIntervalSinceReferenceDate() : 0;
}

const char* vx_uuid_string(const vx_value* value) {
  const auto* uuid = Held(value)->uuid();
  if (!uuid) return nullptr;
  auto* handle = const_cast<vx_value*>(value);
  handle->text = uuid->uuidString();
  return handle->text.c_str();
}

const char* vx_key(const vx_value* dict, size_t index) {
  const auto* d = Held(dict)->dictionary();
  if (!d || index >= d->size()) return nullptr;
  return std::next(d->begin(), static_cast<std::ptrdiff_t>(index))->first.c_str();
}

vx_value* vx_class(const char* name) { return wrap(name ? objc::getClass(name) : nullptr); }
int vx_protocol_exists(const char* name) { return name && objc::getProtocol(name) ? 1 : 0; }

const char* vx_class_name(const vx_value* value) {
  const objc::Class* cls = objc::classOf(*Held(value));
  return cls ? cls->name().c_str() : nullptr;
}

int vx_responds(const vx_value* receiver, const char* selector) {
  return selector && objc::respondsToSelector(*Held(receiver), selector) ? 1 : 0;
}

int vx_conforms(const vx_value* receiver, const char* protocol) {
  return protocol && objc::conformsToProtocol(*Held(receiver), protocol) ? 1 : 0;
}

vx_value* vx_send(vx_value* receiver, const char* selector, vx_value* const* args, size_t nargs, vx_value** error) {
  if (error) *error = nullptr;
  if (!selector) ns::fatal("vx_send: no selector");
  return boundary("vx_send", [&] {
    const Arguments values(args, nargs);
    ns::ErrorRef failure;
    vx_value* result = wrap(objc::sendv(*Held(receiver), selector, values.values(), error ? &failure : nullptr));
    if (error && failure) *error = wrap(objc::Value(failure));
    return result;
  });
}

vx_value* vx_block(vx_callback fn, void* context) {
  if (!fn) return wrap({});
  return wrap(objc::Block::make(
      [fn, context](std::span<const objc::Value> args) { return callOut(fn, context, nullptr, args); }));
}

vx_value* vx_call(vx_value* block, vx_value* const* args, size_t nargs) {
  const Held callee(block);
  const objc::BlockRef* code = callee->block();
  if (!code) ns::fatal(fmt::format("vx_call: expected a block, got {}", objc::kindName(callee->kind())));
  return boundary("vx_call", [&] {
    const Arguments values(args, nargs);
    return wrap((**code)(values.values()));
  });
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
  return raised(name ? name : "", reason ? reason : "");
}

const char* vx_exception_name(const vx_value* value) {
  const ns::Exception* exception = exceptionIn(value);
  return exception ? exception->name().c_str() : nullptr;
}

const char* vx_exception_reason(const vx_value* value) {
  const ns::Exception* exception = exceptionIn(value);
  return exception ? exception->reason().c_str() : nullptr;
}

vx_value* vx_exception_user_info(const vx_value* value) {
  const ns::Exception* exception = exceptionIn(value);
  return wrap(exception && exception->userInfo() ? objc::Value(*exception->userInfo()) : objc::Value());
}

vx_value* vx_retain(vx_value* value) {
  if (isHeap(value)) value->references.fetch_add(1, std::memory_order_relaxed);
  return value;
}

void vx_release(vx_value* value) {
  if (isHeap(value) && value->references.fetch_sub(1, std::memory_order_acq_rel) == 1) delete value;
}

}  // extern "C"
