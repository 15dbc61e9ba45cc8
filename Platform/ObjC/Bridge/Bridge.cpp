// The C interface of the object runtime over objc::Value.
#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "Platform/Base/Fatal.h"
#include "Platform/Base/UTF8.h"
#include "Platform/ObjC/Block.h"
#include "Platform/ObjC/BridgeHandles.h"
#include "Platform/ObjC/Error.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Reference.h"
#include "Platform/ObjC/Send.h"
#include "Platform/ObjC/vx_bridge.h"

namespace {

// Release builds judge a handle by this mark alone: the constructor sets it, destroy() overwrites
// it and isLive() compares it.
constexpr std::uint64_t liveCanary = 0x7678'6c69'7665'2121;  // "vxlive!!"
constexpr std::uint64_t deadCanary = 0x7678'6465'6164'2121;  // "vxdead!!"
// Deeper values would exhaust the stack of whoever describes or frees them.
constexpr std::uint32_t maximumDepth = 512;
// All bits set, so it cannot be mistaken for a computed height, which height() caps at
// maximumDepth + 1 = 513.
constexpr std::uint32_t unknownDepth = ~std::uint32_t{0};

}  // namespace

// What a heap handle points to. wrap() makes it with one reference, which belongs to whoever
// receives the handle, and destroy() frees it when vx_release drops the last one. The value stays
// as constructed, so pointers into it hold for as long as the handle does.
struct vx_value {
  explicit vx_value(objc::Value v, std::uint32_t knownDepth = unknownDepth) : value(std::move(v)), depth(knownDepth) {
    if (const auto* uuid = value.uuid()) text = uuid->uuidString();
  }
  std::atomic<std::uint64_t> canary{liveCanary};
  std::atomic<long> references{1};
  objc::Value value;
  std::string text;  // the text handed out by vx_uuid_string, made once with the handle
  std::atomic<std::uint32_t> depth;  // nesting of arrays and dictionaries, once known
  // An exception caught at a boundary (kind VX_EXCEPTION), or made to be raised by a callback;
  // set before the handle is handed out.
  bool raised = false;
};

namespace {

// Nil, Booleans and integers that fit in 62 bits are encoded in the handle itself. Heap handles
// are aligned, so their two low bits are clear; a set low bit marks an encoded value, which is
// always live and which retain and release leave alone.
constexpr std::uintptr_t tagBits = 3, signedTag = 1, unsignedTag = 2, constantTag = 3;
// With the tag in the two low bits these come to 3, 7 and 11. The nil handle therefore differs
// from a NULL pointer, although Held reads both as nil.
constexpr std::uintptr_t nilBits = (0 << 2) | constantTag, falseBits = (1 << 2) | constantTag,
                         trueBits = (2 << 2) | constantTag;
// The tag takes two of the 64 bits, which leaves a signed integer -2^61 to 2^61 - 1. A number
// beyond that would lose its top bits in the shift.
constexpr std::int64_t smallestEncoded = -(std::int64_t{1} << 61), largestEncoded = (std::int64_t{1} << 61) - 1;

std::uintptr_t bitsOf(const vx_value* handle) { return reinterpret_cast<std::uintptr_t>(handle); }
bool isEncoded(const vx_value* handle) { return (bitsOf(handle) & tagBits) != 0; }
vx_value* encoded(std::uintptr_t bits) { return reinterpret_cast<vx_value*>(bits); }
// Ask this before reading a member through a handle: NULL and encoded handles point to no memory.
bool isHeap(const vx_value* handle) { return handle && !isEncoded(handle); }

// Undoes the shift in wrap(). The signed case needs the arithmetic shift to bring the sign back:
// -5 is stored as (-5 << 2) | 1 = -19, and -19 >> 2 is -5 again. Unsigned 7 is stored as 30, and
// 30 >> 2 is 7.
objc::Value decode(std::uintptr_t bits) {
  switch (bits & tagBits) {
    case signedTag: return static_cast<std::int64_t>(bits) >> 2;
    case unsignedTag: return static_cast<std::uint64_t>(bits >> 2);
    default: return bits == trueBits ? objc::Value(true) : bits == falseBits ? objc::Value(false) : objc::Value();
  }
}

// Debug and sanitizer builds know every live heap handle, so a dead or foreign one stops the
// process before its memory is touched; release builds refuse a handle whose canary is not intact.
#if !defined(NDEBUG) || defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool strictHandles = true;
#else
constexpr bool strictHandles = false;
#endif

struct LiveHandles {
  std::mutex mutex;
  std::unordered_set<const vx_value*> handles;
};
// Created on first use, because outOfMemoryAtLoad below already wraps a handle during static
// initialisation.
LiveHandles& liveHandles() {
  static auto* live = new LiveHandles;  // handles outlive static destruction
  return *live;
}

// The handle must not be NULL, since the release branch reads through it; callers test for that
// first. The function name only serves the message.
bool isLive(const vx_value* handle, const char* function) {
  if (isEncoded(handle)) return true;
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

// Turns a value into a handle owned by the caller; every heap handle is made and registered here.
// Pass the depth where it is known, to spare heightOf() a walk over the whole value.
vx_value* wrap(objc::Value v, std::uint32_t depth = unknownDepth) {
  switch (v.kind()) {
    case objc::Kind::nil: return encoded(nilBits);
    case objc::Kind::boolean: return encoded(v.boolValue() ? trueBits : falseBits);
    case objc::Kind::integer:
      // 2^61 - 1 is still encoded, while 2^61 falls through to the heap and reads back the same to
      // the caller.
      if (const std::int64_t n = v.int64Value(); n >= smallestEncoded && n <= largestEncoded)
        return encoded((static_cast<std::uintptr_t>(n) << 2) | signedTag);
      break;
    case objc::Kind::unsignedInteger:
      if (const std::uint64_t n = v.uint64Value(); n >> 62 == 0) return encoded((n << 2) | unsignedTag);
      break;
    default: break;
  }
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
    // The address leaves the registry before the memory is freed. The other way round, another
    // thread could be given the same address for a new handle and have its entry erased here.
    registry.handles.erase(handle);
  }
  handle->canary.store(deadCanary, std::memory_order_relaxed);
  delete handle;
}

// A handle's value where it can be read: in the handle, or decoded from it. NULL and a handle that
// is not live read as nil.
class Held {
 public:
  // Borrows rather than copies: for a heap handle the pointer leads into the handle, which must
  // stay alive as long as this object is used.
  Held(const vx_value* handle, const char* function) {
    if (isEncoded(handle))
      decoded_ = decode(bitsOf(handle));
    else if (handle && isLive(handle, function))
      value_ = &handle->value;
  }
  // A copy's pointer would still lead to the decoded value inside the original, so copying is
  // ruled out.
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  const objc::Value& operator*() const { return *value_; }
  const objc::Value* operator->() const { return value_; }

 private:
  objc::Value decoded_;
  const objc::Value* value_ = &decoded_;
};

// The nesting height of a value (0 for scalars), counted up to just past the limit; shared
// containers are counted once.
std::uint32_t height(const objc::Value& value, std::map<const void*, std::uint32_t>& seen, std::uint32_t depth) {
  // Containers are told apart by address. An empty array has height 1, and an array holding it has
  // height 2.
  const void* identity = value.array() ? static_cast<const void*>(value.array()) : value.dictionary();
  if (!identity) return 0;
  // Without this lookup, a chain in which each array holds the next one twice would double the
  // visits at each level.
  if (const auto it = seen.find(identity); it != seen.end()) return it->second;
  // Stops the recursion itself from running too deep. The answer is already past the limit, and
  // the clamp below keeps it there on the way up.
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
  if (!isHeap(handle)) return 0;
  std::uint32_t known = handle->depth.load(std::memory_order_relaxed);
  if (known == unknownDepth) {
    std::map<const void*, std::uint32_t> seen;
    known = height(handle->value, seen, 0);
    // Threads may race to this store, but they all compute the same number from the same
    // unchanging value, so relaxed order is enough. The cast is needed because the cache sits in a
    // handle that is otherwise only read.
    const_cast<vx_value*>(handle)->depth.store(known, std::memory_order_relaxed);
  }
  return known;
}

vx_value* tooDeep(const char* function) {
  std::fprintf(stderr, "%s: the items nest deeper than %u levels\n", function, maximumDepth);
  return wrap({});
}

// Out of memory, there may be no memory to describe it: this one is made at load and never freed.
vx_value* outOfMemory() {
  static vx_value* const handle = [] {
    vx_value* made = wrap(objc::Value(std::make_shared<ns::ExceptionObject>(
        ns::Exception("NSMallocException", "*** memory could not be allocated"))));
    made->raised = true;
    return made;
  }();
  // Each caller gets a reference of its own to release. The one from wrap() is kept back, so the
  // count cannot reach zero through balanced releases.
  return vx_retain(handle);
}
[[maybe_unused]] const vx_value* const outOfMemoryAtLoad = outOfMemory();

// Wraps a copy of the exception and marks it, which makes vx_kind_of answer VX_EXCEPTION and
// callOut raise it again. If even that cannot be allocated, the handle made at load stands in.
vx_value* raised(const ns::Exception& exception) noexcept {
  try {
    vx_value* made = wrap(objc::Value(std::make_shared<ns::ExceptionObject>(exception)));
    made->raised = true;
    return made;
  } catch (const std::bad_alloc&) {
    return outOfMemory();
  }
}

vx_value* raised(const char* name, const char* reason) noexcept {
  try {
    // Building the exception copies both texts and may itself run out of memory, so it happens
    // inside the try; thrown past noexcept it would end the process.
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
    // This clause has to stay ahead of the one for std::exception, the base class of
    // std::bad_alloc, or running out of memory would be reported as an internal inconsistency and
    // allocate more on the way.
    return outOfMemory();
  } catch (const std::exception& e) {
    return raised("NSInternalInconsistencyException", e.what());
  } catch (...) {
    return raised("NSInternalInconsistencyException", "an exception that is not a platform exception");
  }
}

constexpr std::size_t inlineArguments = 8;

// The items of a list the caller passes, as contiguous values: on the stack for the usual few.
// Not valid when a handle is dead (which strict builds stop at); tallest() is the height of the
// tallest item.
class Arguments {
 public:
  // Copies the items into raw storage one at a time. The count covers only the values already
  // constructed, so cleaning up after an early return or a throw destroys exactly those.
  Arguments(vx_value* const* items, std::size_t n, const char* function)
      : data_(reinterpret_cast<objc::Value*>(storage_)) {
    if (n > inlineArguments) {
      data_ = std::allocator<objc::Value>().allocate(n);
      capacity_ = n;
    }
    try {
      for (; count_ < n; ++count_) {
        const vx_value* item = items[count_];
        if (isHeap(item)) {
          if (!isLive(item, function)) {
            valid_ = false;
            return;
          }
          // A copy, so the caller keeps its handles and vx_array and vx_dictionary may move the
          // values out.
          new (data_ + count_) objc::Value(item->value);
          if (item->value.array() || item->value.dictionary()) tallest_ = std::max(tallest_, heightOf(item));
        } else {
          new (data_ + count_) objc::Value(item ? decode(bitsOf(item)) : objc::Value());
        }
      }
    } catch (...) {
      // The destructor does not run for an object whose constructor throws, so the copies made so
      // far are cleared by hand.
      destroyAll();
      throw;
    }
  }
  ~Arguments() { destroyAll(); }
  Arguments(const Arguments&) = delete;
  Arguments& operator=(const Arguments&) = delete;
  bool valid() const { return valid_; }
  std::uint32_t tallest() const { return tallest_; }
  std::span<const objc::Value> values() const { return {data_, count_}; }
  std::span<objc::Value> values() { return {data_, count_}; }

 private:
  void destroyAll() {
    std::destroy_n(data_, count_);
    count_ = 0;
    // A capacity of zero means the values lie in the inline storage, which must not be handed to
    // the allocator.
    if (capacity_) std::allocator<objc::Value>().deallocate(data_, capacity_);
    capacity_ = 0;
  }

  alignas(objc::Value) std::byte storage_[inlineArguments * sizeof(objc::Value)];
  objc::Value* data_;
  std::size_t capacity_ = 0;  // of the heap storage, when there are more items than fit here
  std::size_t count_ = 0;
  bool valid_ = true;
  std::uint32_t tallest_ = 0;
};

// Handles lent to a callback for the length of the call.
class LentHandles {
 public:
  // Wraps each argument in a handle that the destructor releases. A callback that wants to keep or
  // return one has to retain it first.
  explicit LentHandles(std::span<const objc::Value> values) {
    if (values.size() > inlineArguments) {
      // Sized once before the pointer is taken. Growing the vector later would move its elements
      // and leave the pointer dangling.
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
    // The inner scope drops the lent references before the result is read, so the returned handle
    // must carry a reference of its own.
    const LentHandles handles(args);
    returned = fn(context, selector, handles.data(), handles.size());
  }
  objc::Value result = *Held(returned, "vx_callback result");
  // Read before the release below, which may free the handle. The value has been copied out for
  // the same reason.
  const bool raise = isHeap(returned) && returned->raised && result.object();
  vx_release(returned);
  // Raising comes last, because a throw before the release would leak the returned handle. A
  // marked value that holds no platform exception is returned as an ordinary result.
  if (raise)
    if (const auto* exception = dynamic_cast<const ns::ExceptionObject*>(result.object()->get())) exception->raise();
  return result;
}

// Looks at the object, not at the raised mark, so an exception that was merely returned can be
// read too. The pointer leads into that object and lasts no longer than it does.
const ns::Exception* exceptionIn(const vx_value* value, const char* function) {
  if (!isHeap(value) || !isLive(value, function)) return nullptr;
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
vx_value* vx_string(const char* utf8) {
  return wrap(utf8 ? objc::Value(ns::text::replacingInvalidUTF8(utf8)) : objc::Value());
}
vx_value* vx_data(const void* bytes, size_t length) {
  // Only a missing buffer with a length is refused; NULL with length 0 gives empty data.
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
  Arguments values(items, n, "vx_array");
  if (!values.valid()) return wrap({});
  // The new array is one level taller than its tallest item: items of height 511 make one of 512,
  // which is allowed, and items of height 512 are refused.
  if (values.tallest() >= maximumDepth) return tooDeep("vx_array");
  const auto taken = values.values();
  // Storing the height here means that building a nested value level by level reads one cached
  // number per item instead of walking everything below it again.
  return wrap(objc::Array(std::make_move_iterator(taken.begin()), std::make_move_iterator(taken.end())),
              values.tallest() + 1);
}

vx_value* vx_dictionary(const char* const* keys, vx_value* const* vals, size_t n) {
  if ((!keys || !vals) && n > 0) return wrap({});
  for (size_t i = 0; i < n; ++i)
    if (!keys[i]) return wrap({});
  Arguments values(vals, n, "vx_dictionary");
  if (!values.valid()) return wrap({});
  if (values.tallest() >= maximumDepth) return tooDeep("vx_dictionary");
  objc::Dictionary d;
  // Of equal keys the last one wins. Keys can also become equal through the replacement: "k\xff"
  // and "k\xfe" both end in one U+FFFD.
  for (size_t i = 0; i < n; ++i)
    d.insert_or_assign(ns::text::replacingInvalidUTF8(keys[i]), std::move(values.values()[i]));
  return wrap(std::move(d), values.tallest() + 1);
}

int vx_identical(const vx_value* a, const vx_value* b) {
  return identical(*Held(a, "vx_identical"), *Held(b, "vx_identical")) ? 1 : 0;
}

// Only a raised exception answers VX_EXCEPTION; an exception object that a method simply returned
// keeps its ordinary kind.
int vx_kind_of(const vx_value* value) {
  const Held held(value, "vx_kind_of");
  if (isHeap(value) && value->raised && held->object()) return VX_EXCEPTION;
  // The numbers go straight to C, so objc::Kind and the VX_ constants have to list the kinds with
  // the same values.
  return static_cast<int>(held->kind());
}

int vx_bool_value(const vx_value* value) { return Held(value, "vx_bool_value")->boolValue() ? 1 : 0; }
int64_t vx_int_value(const vx_value* value) { return Held(value, "vx_int_value")->int64Value(); }
uint64_t vx_uint_value(const vx_value* value) { return Held(value, "vx_uint_value")->uint64Value(); }
double vx_double_value(const vx_value* value) { return Held(value, "vx_double_value")->doubleValue(); }

// Strings, data, UUIDs and collections are never encoded: what these hand out lives in the handle.
const char* vx_string_value(const vx_value* value) {
  const std::string* s = Held(value, "vx_string_value")->string();
  return s ? s->c_str() : nullptr;
}

size_t vx_count(const vx_value* value) {
  const Held held(value, "vx_count");
  if (const auto* a = held->array()) return a->size();
  if (const auto* d = held->dictionary()) return d->size();
  return 0;
}

vx_value* vx_item(const vx_value* array, size_t index) {
  const auto* a = Held(array, "vx_item")->array();
  return wrap(a && index < a->size() ? (*a)[index] : objc::Value());
}

// A missing key and a stored nil both answer nil. The result is a new handle to release,
// independent of the dictionary's.
vx_value* vx_lookup(const vx_value* dict, const char* key) {
  const auto* d = Held(dict, "vx_lookup")->dictionary();
  if (!d || !key) return wrap({});
  const auto it = d->find(std::string_view(key));
  return wrap(it == d->end() ? objc::Value() : it->second);
}

const void* vx_data_bytes(const vx_value* value, size_t* length) {
  const auto* data = Held(value, "vx_data_bytes")->data();
  if (length) *length = data ? data->size() : 0;
  return data ? data->data() : nullptr;
}

double vx_date_value(const vx_value* value) {
  const auto* date = Held(value, "vx_date_value")->date();
  // 0 is also a valid date, so a caller that must tell the two apart has to check the kind first.
  return date ? date->timeIntervalSinceReferenceDate() : 0;
}

const char* vx_uuid_string(const vx_value* value) {
  return Held(value, "vx_uuid_string")->uuid() ? value->text.c_str() : nullptr;
}

const char* vx_key(const vx_value* dict, size_t index) {
  const auto* d = Held(dict, "vx_key")->dictionary();
  if (!d || index >= d->size()) return nullptr;
  return std::next(d->begin(), static_cast<std::ptrdiff_t>(index))->first.c_str();
}

vx_value* vx_class(const char* name) { return wrap(name ? objc::getClass(name) : nullptr); }
int vx_protocol_exists(const char* name) { return name && objc::getProtocol(name) ? 1 : 0; }

const char* vx_class_name(const vx_value* value) {
  const objc::Class* cls = objc::classOf(*Held(value, "vx_class_name"));
  return cls ? cls->name().c_str() : nullptr;
}

int vx_responds(const vx_value* receiver, const char* selector) {
  return selector && objc::respondsToSelector(*Held(receiver, "vx_responds"), selector) ? 1 : 0;
}

int vx_conforms(const vx_value* receiver, const char* protocol) {
  return protocol && objc::conformsToProtocol(*Held(receiver, "vx_conforms"), protocol) ? 1 : 0;
}

vx_value* vx_send(vx_value* receiver, const char* selector, vx_value* const* args, size_t nargs, vx_value** error) {
  // Cleared before anything can return or raise, so the caller may test it after any outcome.
  if (error) *error = nullptr;
  if (!selector) ns::fatal("vx_send: no selector");
  if (!args && nargs > 0) return wrap({});
  return boundary("vx_send", [&] {
    const Arguments values(args, nargs, "vx_send");
    const Held target(receiver, "vx_send");
    if (!values.valid()) return wrap({});
    ns::ErrorRef failure;
    // The callee gets a place for an error only if the caller asked for one. When the send raises,
    // the lines below are skipped and the error stays NULL.
    vx_value* result = wrap(objc::sendv(*target, selector, values.values(), error ? &failure : nullptr));
    if (error && failure) *error = wrap(objc::Value(failure));
    return result;
  });
}

// Only the two pointers are stored. The context must outlive every copy of the block, including
// those that native code keeps after this handle is released.
vx_value* vx_block(vx_callback fn, void* context) {
  if (!fn) return wrap({});
  return wrap(objc::Block::make(
      [fn, context](std::span<const objc::Value> args) { return callOut(fn, context, nullptr, args); }));
}

vx_value* vx_call(vx_value* block, vx_value* const* args, size_t nargs) {
  const Held callee(block, "vx_call");
  const objc::BlockRef* code = callee->block();
  // Calling something that is not a block, nil included, ends the process, whereas a missing
  // argument list below answers nil.
  if (!code) ns::fatal(fmt::format("vx_call: expected a block, got {}", objc::kindName(callee->kind())));
  if (!args && nargs > 0) return wrap({});
  return boundary("vx_call", [&] {
    const Arguments values(args, nargs, "vx_call");
    if (!values.valid()) return wrap({});
    return wrap((**code)(values.values()));
  });
}

vx_value* vx_foreign_object(const char* const* protocols, size_t n, vx_callback fn, void* context) {
  if (!fn || (!protocols && n > 0)) return wrap({});
  std::vector<std::string> names;
  for (size_t i = 0; i < n; ++i)
    if (protocols[i]) names.emplace_back(protocols[i]);
  // Unlike a block, the object passes the selector's name to the callback, so one function can
  // answer many methods.
  return wrap(objc::ForeignObject::make(std::move(names), [fn, context](objc::Selector selector,
                                                                       std::span<const objc::Value> args) {
    return callOut(fn, context, selector.name().c_str(), args);
  }));
}

vx_value* vx_exception(const char* name, const char* reason) {
  return raised(name ? name : "", reason ? reason : "");
}

const char* vx_exception_name(const vx_value* value) {
  const ns::Exception* exception = exceptionIn(value, "vx_exception_name");
  return exception ? exception->name().c_str() : nullptr;
}

const char* vx_exception_reason(const vx_value* value) {
  const ns::Exception* exception = exceptionIn(value, "vx_exception_reason");
  return exception ? exception->reason().c_str() : nullptr;
}

vx_value* vx_exception_user_info(const vx_value* value) {
  const ns::Exception* exception = exceptionIn(value, "vx_exception_user_info");
  return wrap(exception && exception->userInfo() ? objc::Value(*exception->userInfo()) : objc::Value());
}

vx_value* vx_reference(vx_value* initial) {
  return boundary("vx_reference", [&] {
    const Held held(initial, "vx_reference");
    return wrap(objc::Value(objc::Reference::make(*held)));
  });
}

// Gives a new handle to the value held at this moment, so a later change does not show in it.
// Anything that is not a reference answers nil.
vx_value* vx_reference_value(const vx_value* reference) {
  if (!isHeap(reference) || !isLive(reference, "vx_reference_value")) return vx_nil();
  const objc::Id* object = reference->value.object();
  const auto* held = object ? dynamic_cast<const objc::Reference*>(object->get()) : nullptr;
  return held ? wrap(held->value()) : vx_nil();
}

vx_value* vx_retain(vx_value* value) {
  if (isHeap(value) && isLive(value, "vx_retain")) value->references.fetch_add(1, std::memory_order_relaxed);
  return value;
}

void vx_release(vx_value* value) {
  if (!isHeap(value) || !isLive(value, "vx_release")) return;
  // fetch_sub returns the count before the subtraction, so 1 means this was the last reference.
  // The acquire and release order lets the destroying thread see what others did with the handle
  // before they let go.
  if (value->references.fetch_sub(1, std::memory_order_acq_rel) == 1) destroy(value);
}

}  // extern "C"

objc::Value objc::valueOfHandle(const vx_value* handle, const char* function) {
  const Held held(handle, function);
  return *held;
}

// Returns NULL when the body ends normally, otherwise a handle to the exception, which the caller
// releases.
vx_value* objc::exceptionRaisedBy(const char* function, const std::function<void()>& body) noexcept {
  return boundary(function, [&]() -> vx_value* {
    body();
    return nullptr;
  });
}
