/*
 * Carries a message from a receiver and a selector to the method that answers it, and answers
 * related questions about class, protocol and textual form. Control runs through sendv: it settles
 * nil and class receivers first, then finds the method through classOf, lets foreign objects
 * answer for themselves, and otherwise invokes the method under a guard on the instance's
 * lifecycle. That guard keeps a per-thread stack of running initializers, so one initializer can
 * hand over to another on the same object. Unknown selectors and lifecycle mistakes raise an
 * exception, while wrong argument counts and failed conversions go to ns::fatal.
 */
#include "Platform/ObjC/Send.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Platform/Base/Fatal.h"
#include "Platform/ObjC/Error.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Object.h"

namespace objc {
namespace {

// classOf answers a class receiver with that class itself, so both forms print the right name:
// "+[Name sel]" for a class, "-[Name sel]" for an instance or a plain value.
std::string methodName(const Value& receiver, Selector selector) {
  const Class* cls = classOf(receiver);
  const char* sign = receiver.cls() ? "+" : "-";
  return fmt::format("{}[{} {}]", sign, cls ? cls->name() : "nil", selector.name());
}

// Where the receiver lives, for messages: its object, class or shared payload, else the value itself.
const void* addressOf(const Value& receiver) {
  if (const Id* object = receiver.object()) return object->get();
  if (const Class* cls = receiver.cls()) return cls;
  if (const auto* array = receiver.array()) return array;
  if (const auto* dictionary = receiver.dictionary()) return dictionary;
  if (const BlockRef* block = receiver.block()) return block->get();
  return &receiver;
}

[[noreturn]] void unrecognized(const Value& receiver, Selector selector) {
  throw ns::Exception("NSInvalidArgumentException",
                      fmt::format("{}: unrecognized selector sent to {} {}", methodName(receiver, selector),
                                  receiver.cls() ? "class" : "instance", addressOf(receiver)));
}

Value call(const Method& method, const Value& receiver, Selector selector, std::span<const Value> args,
           ns::ErrorRef* error) {
  // The error slot travels separately and is not counted: "loadAtURL:withError:" has two colons
  // but takes one element in args.
  if (args.size() != selector.argumentCount())
    ns::fatal(fmt::format("{}: sent with {} arguments, takes {}", methodName(receiver, selector), args.size(),
                          selector.argumentCount()));
  try {
    // Only ConversionError is turned into a fatal message here; an ns::Exception thrown by the
    // method passes on to the sender.
    return method.invoke(receiver, args, error);
  } catch (const ConversionError& e) {
    ns::fatal(fmt::format("{}: {}", methodName(receiver, selector), e.what()));
  }
}

// A foreign object cannot write the caller's error slot: for a selector with an error argument it
// answers the error object itself, which the caller receives as nil (NO) plus the error.
Value foreignAnswer(Value answer, Selector selector, ns::ErrorRef* error) {
  if (!selector.hasErrorArgument()) return answer;
  const Id* object = answer.object();
  if (!object) return answer;
  // The cast yields null for an object that is not an error, so an ordinary object result goes
  // back unchanged.
  auto failure = std::dynamic_pointer_cast<const ns::Error>(*object);
  if (!failure) return answer;
  // Callers may pass no slot; the error is then dropped and they see only the nil.
  if (error) *error = std::move(failure);
  return Value();
}

// An init… runs once, on an instance alloc made; until it has, the instance answers nothing else
// but the root class's own methods. Either mistake raises, and the instance stays as it was. An
// init… may hand over to another of its class's initializers (a convenience initializer to the
// designated one): sent on the same thread while the first runs, it is part of that one.
class Initialisation {
 public:
  Initialisation(const Value& receiver, Selector selector, const Method& method) {
    const Id* object = receiver.object();
    if (!object) return;
    auto& lifecycle = (*object)->lifecycle();
    if (selector.isInitializer()) {
      // A nested initializer leaves lifecycle_ null, so its destructor changes nothing and the
      // outermost one alone decides the final state.
      if (std::find(initialising.begin(), initialising.end(), object->get()) != initialising.end()) return;
      auto expected = Object::Lifecycle::allocated;
      // The exchange lets exactly one caller move the instance out of allocated. If two threads
      // race, the loser throws before lifecycle_ is set, so the winner's state is untouched.
      if (!lifecycle.compare_exchange_strong(expected, Object::Lifecycle::initialising, std::memory_order_acq_rel))
        throw ns::Exception("NSInternalInconsistencyException",
                            fmt::format("{}: the instance is already initialised", methodName(receiver, selector)));
      lifecycle_ = &lifecycle;
      initialising.push_back(object->get());
      return;
    }
    // An instance whose initializer is still running does not pass this test, so ordinary messages
    // sent to it from inside that initializer face the next check too.
    if (lifecycle.load(std::memory_order_acquire) == Object::Lifecycle::initialised) return;
    // Methods are compared by address: a subclass's override of a root method is a different
    // Method and is refused before initialisation.
    if (&method == requireClass("NSObject").instanceMethod(selector)) return;
    throw ns::Exception("NSInternalInconsistencyException",
                        fmt::format("{}: sent to an instance that was never initialised", methodName(receiver, selector)));
  }
  Initialisation(const Initialisation&) = delete;
  Initialisation& operator=(const Initialisation&) = delete;
  // Runs on return and on an exception alike. Guards nest strictly within one thread, so the last
  // entry is this one's own. Without success the state returns to allocated, and an initializer
  // may be sent again.
  ~Initialisation() {
    if (!lifecycle_) return;
    initialising.pop_back();
    lifecycle_->store(done_ ? Object::Lifecycle::initialised : Object::Lifecycle::allocated);
  }
  void succeeded() { done_ = true; }

 private:
  // The instances whose init… runs on this thread, innermost last.
  static thread_local std::vector<const Object*> initialising;

  std::atomic<Object::Lifecycle>* lifecycle_ = nullptr;
  bool done_ = false;
};
thread_local std::vector<const Object*> Initialisation::initialising;

// "yyyy-MM-dd HH:mm:ss +0000" for any date whose day count fits 64 bits (proleptic Gregorian
// calendar, astronomical years); a clear text for the rest.
std::string describeDate(const ns::Date& date) {
  const double unix = date.timeIntervalSince1970();
  if (std::isnan(unix)) return "(invalid date: NaN)";
  // Tested after NaN, which compares false here. The bound also catches infinities and keeps the
  // cast below within 64 bits.
  if (std::fabs(unix) >= 0x1p62) return fmt::format("(invalid date: {})", unix);
  // Rounding down, not toward zero, puts half a second before 1970 at -1, which is 23:59:59 of the
  // day before.
  const auto whole = static_cast<std::int64_t>(std::floor(unix));
  // Division that rounds down for negatives too: -1 gives -(86400 / 86400) = -1 day, and
  // secondOfDay becomes 86399.
  const std::int64_t days = whole >= 0 ? whole / 86400 : -((-whole + 86399) / 86400);
  const std::int64_t secondOfDay = whole - days * 86400;
  // Days to civil date, counting in eras of 400 years from 0000-03-01.
  const std::int64_t z = days + 719468;
  // Subtracting 146096 first makes the division round down for negative z: -1 falls in era -1,
  // leaving dayOfEra at 146096, never negative.
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t dayOfEra = z - era * 146097;
  // Takes the leap days out before dividing by 365. For 1970-01-01, z is 719468, era 4 and
  // dayOfEra 135080, so this is (135080 - 92 + 3 - 0) / 365 = 369.
  const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Months count from March as 0, which puts the leap day at the year's end; five months from
  // March span 153 days. In the same example dayOfYear is 306, so mp is 10, day 1 and month 1.
  const std::int64_t mp = (5 * dayOfYear + 2) / 153;
  const std::int64_t day = dayOfYear - (153 * mp + 2) / 5 + 1;
  const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
  // January and February belong to the March-based year that began the calendar year before: 369 +
  // 1600 + 1 = 1970.
  const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02} +0000", year, month, day, secondOfDay / 3600,
                     secondOfDay / 60 % 60, secondOfDay % 60);
}

const Selector& initSelector() {
  static const Selector s("init");
  return s;
}

}  // namespace

const Class* classOf(const Value& value) {
  // Objects return before the static table below is reached, so the class lookups by name are left
  // to the other kinds.
  if (const Id* object = value.object()) return &(*object)->objcClass();
  struct ValueClasses {
    const Class& number = requireClass("NSNumber");
    const Class& string = requireClass("NSString");
    const Class& data = requireClass("NSData");
    const Class& date = requireClass("NSDate");
    const Class& uuid = requireClass("NSUUID");
    const Class& array = requireClass("NSArray");
    const Class& dictionary = requireClass("NSDictionary");
    const Class& block = requireClass("NSBlock");
  };
  // Filled once, on the first call with a value that holds no object.
  static const ValueClasses classes;
  switch (value.kind()) {
    case Kind::nil: return nullptr;
    case Kind::boolean:
    case Kind::integer:
    case Kind::unsignedInteger:
    case Kind::real: return &classes.number;
    case Kind::string: return &classes.string;
    case Kind::data: return &classes.data;
    case Kind::date: return &classes.date;
    case Kind::uuid: return &classes.uuid;
    case Kind::array: return &classes.array;
    case Kind::dictionary: return &classes.dictionary;
    case Kind::object: return &(*value.object())->objcClass();
    case Kind::block: return &classes.block;
    case Kind::cls: return value.cls();
  }
  return nullptr;
}

void resultConversionFailed(const Value& receiver, Selector selector, const ConversionError& error) {
  ns::fatal(fmt::format("{}: result: {}", methodName(receiver, selector), error.what()));
}

Value sendv(const Value& receiver, Selector selector, std::span<const Value> args, ns::ErrorRef* error) {
  if (receiver.isNil()) return Value();

  if (const Class* cls = receiver.cls()) {
    // A class method the class declares or inherits comes first, so it can replace the built-in
    // handling of "alloc", "new" and initializers below.
    if (const Method* method = cls->classMethod(selector)) return call(*method, receiver, selector, args, error);
    // "alloc" answers an instance still to be initialised, so alloc and init may be two sends.
    if (selector.name() == "alloc") return Value(cls->alloc());
    const bool isNew = selector.name() == "new";
    if (isNew || selector.isInitializer()) {
      const Selector init = isNew ? initSelector() : selector;
      // The local Value holds the new instance while the second sendv takes the instance path,
      // where the lifecycle guard and argument check apply as for a separate init send.
      const Value instance(cls->alloc());
      return sendv(instance, init, args, error);
    }
    unrecognized(receiver, selector);
  }

  static const Class* const foreignClass = &ForeignObject::runtimeClass();
  // Not null here, since nil has already returned.
  const Class* cls = classOf(receiver);
  const Method* method = cls->instanceMethod(selector);
  if (cls == foreignClass) [[unlikely]] {
    // A foreign object answers its protocols' selectors itself, and anything the runtime does not.
    const auto& foreign = static_cast<const ForeignObject&>(**receiver.object());
    // Forwarding skips the lifecycle guard and the argument count check. A selector the object
    // declares is forwarded even when the runtime class has a method for it.
    if (!method || foreign.declares(selector)) return foreignAnswer(foreign.forward(selector, args), selector, error);
  }
  if (!method) unrecognized(receiver, selector);
  // Must come before the call, so a refused message never reaches the method, and must live until
  // the result is known.
  Initialisation initialisation(receiver, selector, *method);
  Value result = call(*method, receiver, selector, args, error);
  // A nil result from an initializer counts as failure, as an exception does. For other methods
  // the flag has no effect, because the guard holds no lifecycle.
  if (!result.isNil()) initialisation.succeeded();
  return result;
}

bool respondsToSelector(const Value& receiver, Selector selector) {
  if (receiver.isNil()) return false;
  if (const Class* cls = receiver.cls()) return cls->classMethod(selector) != nullptr;
  if (const Id* object = receiver.object())
    if (const auto* foreign = dynamic_cast<const ForeignObject*>(object->get())) return foreign->respondsTo(selector);
  return classOf(receiver)->instanceMethod(selector) != nullptr;
}

bool conformsToProtocol(const Value& receiver, std::string_view protocol) {
  if (receiver.isNil()) return false;
  if (const Id* object = receiver.object())
    if (const auto* foreign = dynamic_cast<const ForeignObject*>(object->get())) return foreign->conformsTo(protocol);
  return classOf(receiver)->conformsTo(protocol);
}

bool isKindOfClass(const Value& receiver, const Class& cls) {
  const Class* own = classOf(receiver);
  // A class receiver is excluded explicitly: classOf returns the class itself, which would
  // otherwise pass as an instance of itself.
  return own && !receiver.cls() && own->isSubclassOf(cls);
}

std::string description(const Value& value) {
  switch (value.kind()) {
    case Kind::nil: return "(null)";
    case Kind::string: return *value.string();
    case Kind::boolean: return value.boolValue() ? "1" : "0";
    case Kind::integer: return std::to_string(value.int64Value());
    case Kind::unsignedInteger: return std::to_string(value.uint64Value());
    case Kind::real: return fmt::format("{}", value.doubleValue());
    case Kind::data: {
      std::string hex;
      // Two digits per byte keep leading zeros: bytes 1 and 255 print as 0x01ff, with length 2.
      for (const auto byte : value.data()->bytes()) hex += fmt::format("{:02x}", byte);
      return fmt::format("{{length = {}, bytes = 0x{}}}", value.data()->size(), hex);
    }
    case Kind::date: return describeDate(*value.date());
    case Kind::uuid: return value.uuid()->uuidString();
    case Kind::array: {
      std::string text = "(";
      for (const auto& item : *value.array()) text += (text.size() > 1 ? ", " : "") + description(item);
      return text + ")";
    }
    case Kind::dictionary: {
      std::string text = "{";
      // Each pair closes with its own separator, so one entry prints as "{a = 1; }".
      for (const auto& [key, item] : *value.dictionary()) text += fmt::format("{} = {}; ", key, description(item));
      return text + "}";
    }
    case Kind::block: return fmt::format("<NSBlock: {}>", static_cast<const void*>(value.block()->get()));
    case Kind::cls: return value.cls()->name();
    // Objects leave the switch to be asked by message, so a class's own "description" method
    // decides the text, also for objects nested in arrays and dictionaries.
    case Kind::object: break;
  }
  static const Selector describe("description");
  return resultAs<std::string>(sendv(value, describe, {}), value, describe);
}

}  // namespace objc
