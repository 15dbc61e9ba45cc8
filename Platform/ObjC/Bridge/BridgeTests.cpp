/*
 * Exercises the C interface from the caller's side: values are made, read back and released
 * through handles, and messages, blocks and foreign objects cross the boundary in both directions.
 * Small native classes, registered during static initialisation, play the framework and are
 * reached by name through vx_class and vx_send. The echo callback plays the C client and logs its
 * calls in a vector passed as its context. Failures are checked in three forms: nil answers,
 * exception values and, where misuse ends the process, death tests.
 */
#include "Platform/ObjC/vx_bridge.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <thread>

#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Reference.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace {

// Releases a handle at the end of the scope.
struct Handle {
  // Takes over the reference it is given, so a handle wrapped here must not be released by hand as
  // well.
  explicit Handle(vx_value* v) : value(v) {}
  ~Handle() { vx_release(value); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  vx_value* get() const { return value; }
  vx_value* value;
};

TEST(BridgeTests, ScalarsRoundTrip) {
  const Handle b(vx_bool(1)), i(vx_int(-5)), u(vx_uint(7)), d(vx_double(2.5)), s(vx_string("h\u00e9")), n(vx_nil());
  EXPECT_EQ(vx_kind_of(b.get()), VX_BOOL);
  EXPECT_EQ(vx_bool_value(b.get()), 1);
  EXPECT_EQ(vx_kind_of(i.get()), VX_INT);
  EXPECT_EQ(vx_int_value(i.get()), -5);
  EXPECT_EQ(vx_uint_value(u.get()), 7u);
  EXPECT_EQ(vx_int_value(d.get()), 2);  // numbers convert between each other
  EXPECT_DOUBLE_EQ(vx_double_value(i.get()), -5.0);
  EXPECT_STREQ(vx_string_value(s.get()), "h\u00e9");
  // Reading a value as a kind it does not have gives NULL for pointers, not a converted text.
  EXPECT_EQ(vx_string_value(i.get()), nullptr);
  EXPECT_EQ(vx_kind_of(n.get()), VX_NIL);
  EXPECT_EQ(vx_kind_of(nullptr), VX_NIL);
}

TEST(BridgeTests, DataDatesAndUUIDs) {
  const Handle data(vx_data("abc", 3)), date(vx_date(12.5));
  size_t length = 0;
  const void* bytes = vx_data_bytes(data.get(), &length);
  // Stops the test on a wrong length, since the comparison below reads three bytes.
  ASSERT_EQ(length, 3u);
  EXPECT_EQ(std::memcmp(bytes, "abc", 3), 0);
  EXPECT_DOUBLE_EQ(vx_date_value(date.get()), 12.5);

  const Handle uuid(vx_uuid("e621e1f8-c36c-495a-93fc-0c247a3e6e5f")), bad(vx_uuid("not-a-uuid"));
  EXPECT_EQ(vx_kind_of(uuid.get()), VX_UUID);
  // The text is formatted from the parsed value, so lower-case input comes back in upper case.
  EXPECT_STREQ(vx_uuid_string(uuid.get()), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
  EXPECT_EQ(vx_kind_of(bad.get()), VX_NIL);
}

// A native method with two out-parameters that sets only the one it has a value for.
struct BridgeTestSplitter {
  // For "one two" the space is at 3: head gets the first three characters and tail everything from
  // 4 on. Without a space, substr up to npos hands head the whole text and tail is left alone.
  // Either reference may be null.
  static bool split(const std::string& text, const objc::Ref<objc::Reference>& head, const objc::Ref<objc::Reference>& tail) {
    const auto space = text.find(' ');
    if (head) head->setValue(text.substr(0, space));
    if (tail && space != std::string::npos) tail->setValue(text.substr(space + 1));
    return space != std::string::npos;
  }
};
const objc::ClassRegistration splitter{
    {.name = "BridgeTestSplitter", .classMethods = {{"split:head:tail:", &BridgeTestSplitter::split}}}};

TEST(BridgeTests, ReferencesCarryOutParametersBack) {
  const Handle cls(vx_class("BridgeTestSplitter")), text(vx_string("one two")), word(vx_string("single"));
  const Handle head(vx_reference(nullptr)), tail(vx_reference(vx_string("kept")));
  vx_value* args[] = {text.get(), head.get(), tail.get()};
  Handle split(vx_send(cls.get(), "split:head:tail:", args, 3, nullptr));
  EXPECT_EQ(vx_bool_value(split.get()), 1);
  // The temporary handle lives until the end of the full expression, so the text it owns is still
  // there while it is compared.
  EXPECT_STREQ(vx_string_value(Handle(vx_reference_value(head.get())).get()), "one");
  EXPECT_STREQ(vx_string_value(Handle(vx_reference_value(tail.get())).get()), "two");

  // Not found: the initial value stays; nil: not asked.
  const Handle kept(vx_reference(vx_string("kept")));
  // The nil in second place arrives as a null reference, which split() skips.
  vx_value* single[] = {word.get(), vx_nil(), kept.get()};
  Handle none(vx_send(cls.get(), "split:head:tail:", single, 3, nullptr));
  EXPECT_EQ(vx_bool_value(none.get()), 0);
  EXPECT_STREQ(vx_string_value(Handle(vx_reference_value(kept.get())).get()), "kept");
  // A plain string is not a reference, so there is no value to read.
  EXPECT_EQ(vx_kind_of(Handle(vx_reference_value(word.get())).get()), VX_NIL);
  EXPECT_STREQ(vx_class_name(head.get()), "VXReference");
}

TEST(BridgeTests, ArraysAndDictionaries) {
  vx_value* items[] = {vx_int(1), vx_string("two")};
  const Handle array(vx_array(items, 2));
  // The array holds copies of the values, so the item handles can go as soon as it is made.
  for (auto* item : items) vx_release(item);
  EXPECT_EQ(vx_count(array.get()), 2u);
  const Handle second(vx_item(array.get(), 1)), beyond(vx_item(array.get(), 2));
  EXPECT_STREQ(vx_string_value(second.get()), "two");
  EXPECT_EQ(vx_kind_of(beyond.get()), VX_NIL);

  const char* keys[] = {"b", "a"};
  vx_value* values[] = {vx_int(2), vx_int(1)};
  const Handle dict(vx_dictionary(keys, values, 2));
  for (auto* value : values) vx_release(value);
  EXPECT_EQ(vx_count(dict.get()), 2u);
  const Handle a(vx_lookup(dict.get(), "a")), missing(vx_lookup(dict.get(), "c"));
  EXPECT_EQ(vx_int_value(a.get()), 1);
  EXPECT_EQ(vx_kind_of(missing.get()), VX_NIL);
  // Keys come back in sorted order, not in the order they were given, so index 0 is "a".
  EXPECT_STREQ(vx_key(dict.get(), 0), "a");
  EXPECT_EQ(vx_key(dict.get(), 2), nullptr);
}

TEST(BridgeTests, IdentityOfObjectsAndEqualityOfScalars) {
  const Handle one(vx_int(1)), alsoOne(vx_uint(1)), text(vx_string("x")), sameText(vx_string("x"));
  // Scalars are compared by value across the two integer kinds, and strings by content; the
  // objects below are the same only if they are one object.
  EXPECT_TRUE(vx_identical(one.get(), alsoOne.get()));
  EXPECT_TRUE(vx_identical(text.get(), sameText.get()));
  const Handle cls(vx_class("NSObject"));
  const Handle first(vx_send(cls.get(), "new", nullptr, 0, nullptr)), second(vx_send(cls.get(), "new", nullptr, 0, nullptr));
  // The retain adds the reference that this second wrapper gives back; without it the object would
  // be released twice.
  const Handle again(vx_retain(first.get()));
  EXPECT_TRUE(vx_identical(first.get(), first.get()));
  EXPECT_FALSE(vx_identical(first.get(), second.get()));
}

TEST(BridgeTests, ClassesAndProtocolsByName) {
  const Handle cls(vx_class("NSError")), missing(vx_class("NoSuchClass"));
  EXPECT_EQ(vx_kind_of(cls.get()), VX_CLASS);
  EXPECT_STREQ(vx_class_name(cls.get()), "NSError");
  EXPECT_EQ(vx_kind_of(missing.get()), VX_NIL);
  EXPECT_TRUE(vx_protocol_exists("NSObject"));
  EXPECT_FALSE(vx_protocol_exists("NoSuchProtocol"));
  const Handle text(vx_string("x"));
  EXPECT_STREQ(vx_class_name(text.get()), "NSString");
  EXPECT_TRUE(vx_responds(text.get(), "length"));
  // The colon is part of a selector's name, so this is a different method from the one above.
  EXPECT_FALSE(vx_responds(text.get(), "length:"));
  EXPECT_TRUE(vx_conforms(text.get(), "NSObject"));
}

TEST(BridgeTests, SendInitialisesAndReturnsErrorsThroughTheOutArgument) {
  const Handle cls(vx_class("NSError"));
  const char* keys[] = {"NSLocalizedDescription"};
  vx_value* values[] = {vx_string("broken")};
  vx_value* args[] = {vx_string("Domain"), vx_int(4), vx_dictionary(keys, values, 1)};
  const Handle error(vx_send(cls.get(), "initWithDomain:code:userInfo:", args, 3, nullptr));
  for (auto* a : args) vx_release(a);
  // The dictionary was built from a copy of this value, so its handle needs a release of its own.
  vx_release(values[0]);
  EXPECT_STREQ(vx_class_name(error.get()), "NSError");
  const Handle domain(vx_send(error.get(), "domain", nullptr, 0, nullptr));
  const Handle code(vx_send(error.get(), "code", nullptr, 0, nullptr));
  const Handle text(vx_send(error.get(), "localizedDescription", nullptr, 0, nullptr));
  EXPECT_STREQ(vx_string_value(domain.get()), "Domain");
  EXPECT_EQ(vx_int_value(code.get()), 4);
  EXPECT_STREQ(vx_string_value(text.get()), "broken");
}

// Returns its first argument retained, because the lent reference ends with the call and the
// caller takes over the returned one. With no arguments it returns NULL, which reads as nil.
vx_value* echoCallback(void* context, const char* selector, vx_value* const* args, size_t nargs) {
  auto* calls = static_cast<std::vector<std::string>*>(context);
  calls->push_back(selector ? selector : "(block)");
  if (selector && std::strcmp(selector, "fail") == 0) return vx_exception("TestException", "it failed");
  return nargs > 0 ? vx_retain(args[0]) : nullptr;
}

// Calls blocks and foreign objects natively, as framework code does, and reports a raised exception.
struct TestCaller {
  static std::string run(const std::function<std::string(std::string)>& block, const std::string& argument) {
    return block(argument);
  }
  static std::string call(const objc::Value& target, const std::string& selector) {
    try {
      // A foreign object whose callback returns an exception value makes this send throw, so the
      // failure is caught here as an ordinary C++ exception.
      return objc::description(objc::sendv(target, selector, {}));
    } catch (const ns::Exception& e) {
      return e.name() + ": " + e.reason();
    }
  }
};

const objc::ClassRegistration caller{{
    .name = "TestCaller",
    .classMethods = {{"run:with:", &TestCaller::run}, {"call:selector:", &TestCaller::call}},
}};

TEST(BridgeTests, BlocksAndForeignObjectsCallBackIntoC) {
  // Declared before the handles that use it, so it is destroyed after them; the block and the
  // foreign object store only its address.
  std::vector<std::string> calls;
  const Handle block(vx_block(echoCallback, &calls));
  EXPECT_EQ(vx_kind_of(block.get()), VX_BLOCK);
  const Handle cls(vx_class("TestCaller"));
  vx_value* runArgs[] = {block.get(), vx_string("echo")};
  const Handle echoed(vx_send(cls.get(), "run:with:", runArgs, 2, nullptr));
  vx_release(runArgs[1]);
  EXPECT_STREQ(vx_string_value(echoed.get()), "echo");

  const char* protocols[] = {"NSObject"};
  const Handle foreign(vx_foreign_object(protocols, 1, echoCallback, &calls));
  EXPECT_STREQ(vx_class_name(foreign.get()), "VXForeignObject");
  EXPECT_TRUE(vx_conforms(foreign.get(), "NSObject"));
  vx_value* failArgs[] = {foreign.get(), vx_string("fail")};
  const Handle raised(vx_send(cls.get(), "call:selector:", failArgs, 2, nullptr));
  vx_release(failArgs[1]);
  EXPECT_STREQ(vx_string_value(raised.get()), "TestException: it failed");
  // The block call arrives without a selector and is logged as "(block)", while the foreign object
  // passes the selector's name.
  EXPECT_EQ(calls, (std::vector<std::string>{"(block)", "fail"}));
}

struct TestBlockMaker {
  static std::function<std::string(std::string, std::int64_t)> repeater() {
    return [](std::string text, std::int64_t times) {
      std::string out;
      for (std::int64_t i = 0; i < times; ++i) out += text;
      return out;
    };
  }
};

const objc::ClassRegistration blockMaker{{
    .name = "TestBlockMaker",
    .classMethods = {{"repeater", &TestBlockMaker::repeater}},
}};

TEST(BridgeTests, CIsAbleToCallANativeBlock) {
  const Handle cls(vx_class("TestBlockMaker"));
  const Handle block(vx_send(cls.get(), "repeater", nullptr, 0, nullptr));
  ASSERT_EQ(vx_kind_of(block.get()), VX_BLOCK);
  vx_value* args[] = {vx_string("ab"), vx_int(3)};
  const Handle result(vx_call(block.get(), args, 2));
  // The arguments are converted to a text and a count of 3, and the native block repeats "ab"
  // three times.
  EXPECT_STREQ(vx_string_value(result.get()), "ababab");

  std::vector<std::string> calls;
  const Handle cBlock(vx_block(echoCallback, &calls));
  const Handle echoed(vx_call(cBlock.get(), args, 2));
  EXPECT_STREQ(vx_string_value(echoed.get()), "ab");
  for (auto* a : args) vx_release(a);

  // A wrong number of arguments is a programming error and ends the process instead of coming back
  // as an exception value. The call runs in a child process, so this one goes on.
  EXPECT_DEATH(vx_call(block.get(), nullptr, 0), "vx_call: a block of 2 arguments got 0");
  EXPECT_DEATH(vx_call(cls.get(), nullptr, 0), "vx_call: expected a block, got a class");
}

TEST(BridgeTests, AnExceptionEscapingASendComesBackAsAValueAndTheProcessGoesOn) {
  const char* protocols[] = {"NSObject"};
  std::vector<std::string> calls;
  const Handle foreign(vx_foreign_object(protocols, 1, echoCallback, &calls));
  vx_value* error = nullptr;
  const Handle raised(vx_send(foreign.get(), "fail", nullptr, 0, &error));
  EXPECT_EQ(vx_kind_of(raised.get()), VX_EXCEPTION);
  EXPECT_STREQ(vx_exception_name(raised.get()), "TestException");
  EXPECT_STREQ(vx_exception_reason(raised.get()), "it failed");
  const Handle noInfo(vx_exception_user_info(raised.get()));
  EXPECT_EQ(vx_kind_of(noInfo.get()), VX_NIL);
  // A raised exception is the result of the send and leaves the error argument at NULL.
  EXPECT_EQ(error, nullptr);
  EXPECT_STREQ(vx_class_name(raised.get()), "NSException");  // also an object that answers name and reason
  const Handle name(vx_send(raised.get(), "name", nullptr, 0, nullptr));
  EXPECT_STREQ(vx_string_value(name.get()), "TestException");

  const Handle echoed(vx_send(foreign.get(), "again", nullptr, 0, nullptr));
  // The callback got no arguments and returned NULL, which comes back as nil: the earlier
  // exception left nothing behind.
  EXPECT_EQ(vx_kind_of(echoed.get()), VX_NIL);
  EXPECT_EQ(calls, (std::vector<std::string>{"fail", "again"}));
}

TEST(BridgeTests, HostileSelectorsComeBackAsUnrecognised) {
  const Handle cls(vx_class("NSObject"));
  const Handle object(vx_send(cls.get(), "new", nullptr, 0, nullptr));
  const Handle text(vx_string("x"));
  const std::string huge(1 << 20, 'q');
  for (const std::string& selector : {std::string(""), std::string(":"), std::string("::::"), std::string("a b\n"),
                                      std::string("\xff\xfe:"), std::string("initialize"), huge}) {
    // Each of the seven selectors goes to a class, an instance and a string, which makes 21 sends,
    // all ending in the same exception.
    for (vx_value* receiver : {cls.get(), object.get(), text.get()}) {
      const Handle raised(vx_send(receiver, selector.c_str(), nullptr, 0, nullptr));
      // Only the first 20 characters are printed on failure, since one selector is a mebibyte
      // long.
      ASSERT_EQ(vx_kind_of(raised.get()), VX_EXCEPTION) << selector.substr(0, 20);
      EXPECT_STREQ(vx_exception_name(raised.get()), "NSInvalidArgumentException");
      EXPECT_NE(std::string(vx_exception_reason(raised.get())).find("unrecognized selector sent to"), std::string::npos);
    }
  }
}

TEST(BridgeTests, AnExceptionObjectThatIsOnlyReturnedIsNotRaised) {
  const Handle cls(vx_class("NSException"));
  vx_value* args[] = {vx_string("Made"), vx_string("not raised"), vx_nil()};
  const Handle made(vx_send(cls.get(), "exceptionWithName:reason:userInfo:", args, 3, nullptr));
  for (auto* a : args) vx_release(a);
  // The handle made for a returned object lacks the raised mark, so it counts as an ordinary
  // object. Sending "raise" throws, and the boundary then marks the handle it makes.
  EXPECT_EQ(vx_kind_of(made.get()), VX_OBJECT);
  EXPECT_STREQ(vx_exception_reason(made.get()), "not raised");
  const Handle raised(vx_send(made.get(), "raise", nullptr, 0, nullptr));
  EXPECT_EQ(vx_kind_of(raised.get()), VX_EXCEPTION);
  EXPECT_STREQ(vx_exception_name(raised.get()), "Made");
  const Handle text(vx_string("x"));
  EXPECT_EQ(vx_exception_name(text.get()), nullptr);
}

struct TestThrower {
  static void exhaust() { throw std::bad_alloc(); }
  // The request is larger than any string can be, so the library throws std::length_error, which
  // stands for exceptions derived from std::exception.
  static void overflow() { (void)std::string().reserve(std::string::npos); }
  // An int has no base class to catch it by, so only the catch-all clause of the boundary can take
  // it.
  static void other() { throw 42; }
};

const objc::ClassRegistration thrower{{
    .name = "TestThrower",
    .classMethods = {{"exhaust", &TestThrower::exhaust},
                     {"overflow", &TestThrower::overflow},
                     {"other", &TestThrower::other}},
}};

TEST(BridgeTests, CxxExceptionsBecomePlatformExceptionValuesAtTheBoundary) {
  const Handle cls(vx_class("TestThrower"));
  struct Case {
    const char* selector;
    const char* name;
  };
  for (const Case& c : {Case{"exhaust", "NSMallocException"}, Case{"overflow", "NSInternalInconsistencyException"},
                        Case{"other", "NSInternalInconsistencyException"}}) {
    const Handle raised(vx_send(cls.get(), c.selector, nullptr, 0, nullptr));
    ASSERT_EQ(vx_kind_of(raised.get()), VX_EXCEPTION) << c.selector;
    EXPECT_STREQ(vx_exception_name(raised.get()), c.name) << c.selector;
    EXPECT_NE(vx_exception_reason(raised.get()), nullptr);
  }
}

TEST(BridgeTests, SmallValuesNeedNoHeapHandleAndLargeOnesKeepTheirValue) {
  // 2^61 - 1 and -2^61 are the outermost numbers kept in the handle itself; 2^61 and the two
  // limits of the type need the heap. The caller must not notice the difference.
  const std::int64_t signedCases[] = {0, -1, (std::int64_t{1} << 61) - 1, -(std::int64_t{1} << 61),
                                      std::int64_t{1} << 61, std::numeric_limits<std::int64_t>::min(),
                                      std::numeric_limits<std::int64_t>::max()};
  for (const auto n : signedCases) {
    vx_value* handle = vx_int(n);
    EXPECT_EQ(vx_kind_of(handle), VX_INT) << n;
    EXPECT_EQ(vx_int_value(handle), n);
    // A balanced pair must leave the value readable, whether it is counted on the heap or encoded
    // and not counted at all.
    vx_release(vx_retain(handle));
    EXPECT_EQ(vx_int_value(handle), n);
    vx_release(handle);
  }
  // Unsigned numbers have all 62 bits for their magnitude, so the edge lies between 2^62 - 1 and
  // 2^62.
  const std::uint64_t unsignedCases[] = {0, (std::uint64_t{1} << 62) - 1, std::uint64_t{1} << 62,
                                         std::numeric_limits<std::uint64_t>::max()};
  for (const auto n : unsignedCases) {
    const Handle handle(vx_uint(n));
    EXPECT_EQ(vx_kind_of(handle.get()), VX_UINT) << n;
    EXPECT_EQ(vx_uint_value(handle.get()), n);
  }
  const Handle yes(vx_bool(1)), no(vx_bool(0)), nil(vx_nil());
  EXPECT_EQ(vx_kind_of(yes.get()), VX_BOOL);
  EXPECT_EQ(vx_bool_value(yes.get()), 1);
  EXPECT_EQ(vx_bool_value(no.get()), 0);
  EXPECT_TRUE(vx_identical(vx_nil(), nil.get()));
  EXPECT_FALSE(vx_identical(yes.get(), nil.get()));
  EXPECT_EQ(vx_string_value(yes.get()), nullptr);
  EXPECT_EQ(vx_count(nil.get()), 0u);
}

TEST(BridgeTests, NullListsAndKeysAnswerNil) {
  const char* protocols[] = {"NSObject"};
  const char* keys[] = {"a", nullptr};
  vx_value* vals[] = {vx_int(1), vx_int(2)};
  const Handle text(vx_string("x"));
  std::vector<std::string> calls;
  // The elements are constructed in place, which is why a type that cannot be copied can fill an
  // array. Each entry passes a missing list, key or buffer with a count or length above zero.
  const Handle answers[] = {
      Handle(vx_array(nullptr, 3)),
      Handle(vx_dictionary(keys, vals, 2)),
      Handle(vx_dictionary(nullptr, vals, 2)),
      Handle(vx_dictionary(keys, nullptr, 1)),
      Handle(vx_send(text.get(), "stringByAppendingString:", nullptr, 1, nullptr)),
      Handle(vx_data(nullptr, 16)),
      Handle(vx_foreign_object(nullptr, 2, echoCallback, &calls)),
  };
  for (const auto& answer : answers) EXPECT_EQ(vx_kind_of(answer.get()), VX_NIL);
  for (auto* v : vals) vx_release(v);
  // With a count of zero the list is not read, so the same calls give an empty array, empty data
  // and an object without protocols.
  const Handle empty(vx_array(nullptr, 0)), noBytes(vx_data(nullptr, 0)), noProtocols(vx_foreign_object(protocols, 0, echoCallback, &calls));
  EXPECT_EQ(vx_kind_of(empty.get()), VX_ARRAY);
  EXPECT_EQ(vx_kind_of(noBytes.get()), VX_DATA);
  EXPECT_EQ(vx_kind_of(noProtocols.get()), VX_OBJECT);
}

TEST(BridgeTests, IllFormedUTF8BecomesReplacementCharacters) {
  // Each byte that cannot begin or continue a character gives one U+FFFD: two for the stray bytes,
  // two for the overlong form and three for the surrogate. The cut-off sequence at the end gives a
  // single one.
  const Handle text(vx_string("ok \xff\xfe \xc0\x80 \xed\xa0\x80 \xe2\x82"));
  EXPECT_STREQ(vx_string_value(text.get()), "ok \uFFFD\uFFFD \uFFFD\uFFFD \uFFFD\uFFFD\uFFFD \uFFFD");
  const char* keys[] = {"k\xff"};
  vx_value* vals[] = {text.get()};
  const Handle dict(vx_dictionary(keys, vals, 1));
  EXPECT_STREQ(vx_key(dict.get(), 0), "k\uFFFD");
}

// Description and release recurse per level: deeper values are refused when they are made.
TEST(BridgeTests, NestingDeeperThanTheLimitIsRefusedWhereTheValueIsMade) {
  // Starts at height 1, and the loop adds 511 levels, so the result stands exactly at the limit of
  // 512.
  vx_value* nested = vx_array(nullptr, 0);
  for (int level = 1; level < 512; ++level) {
    vx_value* items[] = {nested};
    vx_value* outer = vx_array(items, 1);
    // The outer array has its own copy, which shares the nested content, so the inner handle can
    // be released at each step.
    vx_release(nested);
    nested = outer;
  }
  const Handle deepest(nested);
  EXPECT_EQ(vx_kind_of(deepest.get()), VX_ARRAY);
  vx_value* items[] = {nested};
  const char* keys[] = {"k"};
  const Handle tooDeep(vx_array(items, 1)), tooDeepDictionary(vx_dictionary(keys, items, 1));
  EXPECT_EQ(vx_kind_of(tooDeep.get()), VX_NIL);
  EXPECT_EQ(vx_kind_of(tooDeepDictionary.get()), VX_NIL);
  // A value at the limit must still be describable, since that recursion is what the limit is
  // there for.
  const Handle description(vx_send(deepest.get(), "description", nullptr, 0, nullptr));
  EXPECT_NE(vx_string_value(description.get()), nullptr);
}

TEST(BridgeTests, DatesDescribeForEveryFiniteValueAndClearlyOtherwise) {
  const struct {
    double since2001;
    const char* text;
  } cases[] = {
      {0, "2001-01-01 00:00:00 +0000"},
      {-1, "2000-12-31 23:59:59 +0000"},
      {9224841600.5, "2293-04-29 00:00:00 +0000"},  // past the nanosecond clock's end in 2262
      {-12000000000, "1620-09-26 02:40:00 +0000"},
      {3e13, "952663-02-27 05:20:00 +0000"},
      {std::numeric_limits<double>::quiet_NaN(), "(invalid date: NaN)"},
      {std::numeric_limits<double>::infinity(), "(invalid date: inf)"},
  };
  // The half second in the third case is dropped from the text, and -1 falls in the last second of
  // the year before.
  for (const auto& c : cases) {
    const Handle date(vx_date(c.since2001));
    const Handle text(vx_send(date.get(), "description", nullptr, 0, nullptr));
    EXPECT_STREQ(vx_string_value(text.get()), c.text) << c.since2001;
  }
}

TEST(BridgeTests, TheTextOfAUUIDIsSafeToTakeFromManyThreads) {
  const Handle uuid(vx_uuid("e621e1f8-c36c-495a-93fc-0c247a3e6e5f"));
  std::vector<std::thread> threads;
  std::atomic<int> matching{0};
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&] {
      // The text was made together with the handle, so the threads only read it: 8 threads of 200
      // rounds give the 1600 matches expected below.
      for (int i = 0; i < 200; ++i)
        if (std::strcmp(vx_uuid_string(uuid.get()), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F") == 0) ++matching;
    });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(matching.load(), 1600);
}

#if !defined(NDEBUG) || defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
TEST(BridgeTests, ADeadOrForeignHandleStopsTheProcess) {
  EXPECT_DEATH(
      {
        vx_value* value = vx_string("gone");  // small numbers live in the handle and never die
        vx_release(value);
        vx_release(value);
      },
      "vx_release: handle 0x[0-9a-f]+ is not live");
  // The alignment leaves the two low bits of the address clear. Otherwise the pointer would pass
  // for an encoded value and would not be looked up at all.
  alignas(16) unsigned char foreign[128] = {};
  EXPECT_DEATH(vx_kind_of(reinterpret_cast<vx_value*>(foreign)), "vx_kind_of: handle 0x[0-9a-f]+ is not live");
}
#else
TEST(BridgeTests, ADeadOrForeignHandleIsRefused) {
  EXPECT_EXIT(
      {
        vx_value* value = vx_string("gone");
        vx_release(value);
        vx_release(value);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "vx_release: handle 0x[0-9a-f]+ is not live");
  // The zero bytes do not match the mark of a live handle, so the buffer reads as nil and the
  // release leaves it alone instead of deleting memory on the stack.
  alignas(16) unsigned char foreign[128] = {};
  EXPECT_EQ(vx_kind_of(reinterpret_cast<vx_value*>(foreign)), VX_NIL);
  vx_release(reinterpret_cast<vx_value*>(foreign));
}
#endif

}  // namespace
