/*
 * Exercises foreign objects from both sides: native code calling them through a protocol
 * interface, and the runtime sending to them directly. A small greeter protocol, its adapter and a
 * native class that takes a greeter are set up first. The tests then cover adapter identity and
 * lifetime, introspection, refusal of objects with the wrong protocol, and errors returned as
 * answers.
 */
#include "Platform/ObjC/ForeignObject.h"

#include <gtest/gtest.h>

#include "Platform/ObjC/Error.h"
#include "Platform/ObjC/Protocol.h"

namespace objc {
namespace {

#define TEST_GREETER_PROTOCOL(X, C) X(C, std::string, greet, "greet:", , const std::string&)

class TestGreeter {
 public:
  virtual ~TestGreeter() = default;
  OBJC_PROTOCOL_MEMBERS(TEST_GREETER_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(TestGreeter, TEST_GREETER_PROTOCOL)

}  // namespace

OBJC_PROTOCOL(TestGreeter, TEST_GREETER_PROTOCOL, ForeignAnswers);

namespace {

// Receives a greeter the way native classes receive protocol-typed arguments.
class TestGreeterUser final : public Object {
 public:
  const Class& objcClass() const override;
  std::string useGreeter(const Ref<TestGreeter>& greeter) { return greeter ? greeter->greet("native") : "none"; }
};

const ClassRegistration user{{
    .name = "TestGreeterUser",
    .alloc = allocate<TestGreeterUser>,
    .instanceMethods = {{"useGreeter:", &TestGreeterUser::useGreeter}},
}};
// Defined after the registration because it reads from it.
const Class& TestGreeterUser::objcClass() const { return user.cls(); }

// The handler keeps the raw seen pointer, so a vector passed in must outlive the object. Selectors
// other than greet: are answered with nil.
Ref<ForeignObject> makeGreeter(std::vector<std::string>* seen = nullptr) {
  return ForeignObject::make({"TestGreeter"}, [seen](Selector selector, std::span<const Value> args) -> Value {
    if (seen) seen->push_back(selector.name());
    if (selector == Selector("greet:")) return "hi " + from<std::string>(args[0]);
    return Value();
  });
}

TEST(ForeignObjectTests, NativeCodeCallsAForeignObjectThroughItsInterface) {
  std::vector<std::string> seen;
  const auto greeter = makeGreeter(&seen);
  const Value native = send(getClass("TestGreeterUser"), "new");
  // The argument is converted to Ref<TestGreeter>, which yields the adapter; its greet sends
  // greet: with "native" to the handler, and the answer returns as a string.
  EXPECT_EQ(send<std::string>(native, "useGreeter:", Value(greeter)), "hi native");
  EXPECT_EQ(seen, std::vector<std::string>{"greet:"});
}

TEST(ForeignObjectTests, OneAdapterPerObjectThatLivesAsLongAsTheObject) {
  Weak<TestGreeter> weak;
  {
    auto greeter = makeGreeter();
    const auto first = from<Ref<TestGreeter>>(Value(greeter));
    // The second conversion must find the adapter stored by the first, so the two references
    // compare equal.
    EXPECT_EQ(first, from<Ref<TestGreeter>>(Value(greeter)));
    weak = first;
    EXPECT_FALSE(weak.expired());  // the object still lives, so does its adapter
    EXPECT_TRUE(identical(to(first), Value(greeter)));  // going back gives the foreign object itself
  }
  // Both strong references ended with the block. The adapter refers to its object by plain
  // reference, so it adds no count that would keep the pair alive.
  EXPECT_TRUE(weak.expired());
}

TEST(ForeignObjectTests, IntrospectionUsesTheDeclaredProtocols) {
  const auto greeter = makeGreeter();
  EXPECT_TRUE(respondsToSelector(Value(greeter), "greet:"));
  EXPECT_TRUE(respondsToSelector(Value(greeter), "description"));
  // The handler would answer this selector with nil, yet the reply is no, because only declared
  // selectors and root class methods count.
  EXPECT_FALSE(respondsToSelector(Value(greeter), "wave"));
  EXPECT_TRUE(conformsToProtocol(Value(greeter), "TestGreeter"));
  EXPECT_TRUE(conformsToProtocol(Value(greeter), "NSObject"));
  EXPECT_FALSE(conformsToProtocol(Value(greeter), "TestDrawing"));
  // A direct send needs no adapter; the selector and its argument go to the handler as they are.
  EXPECT_EQ(send<std::string>(Value(greeter), "greet:", "you"), "hi you");
}

TEST(ForeignObjectTests, TheRuntimeAnswersTheRootProtocolItself) {
  std::vector<std::string> seen;
  const auto greeter = makeGreeter(&seen);
  EXPECT_TRUE(send<bool>(Value(greeter), "isEqual:", Value(greeter)));
  EXPECT_TRUE(send<bool>(Value(greeter), "respondsToSelector:", "greet:"));
  EXPECT_TRUE(description(Value(greeter)).starts_with("<VXForeignObject: "));
  // The empty list shows that none of the sends above reached the handler.
  EXPECT_TRUE(seen.empty());
}

TEST(ForeignObjectTests, AnObjectOfAnotherProtocolIsNotAdapted) {
  // TestGreeter does have a registered adapter, but this object names only NSObject, so the
  // conformance check gives null and the argument conversion fails.
  const auto stranger = ForeignObject::make({"NSObject"}, [](Selector, std::span<const Value>) { return Value(); });
  const Value native = send(getClass("TestGreeterUser"), "new");
  EXPECT_DEATH(send(native, "useGreeter:", Value(stranger)), "-\\[TestGreeterUser useGreeter:\\]: argument 1: expected an object");
}

TEST(ForeignObjectTests, AnErrorAnsweredForAnErrorSelectorFillsTheCallersSlot) {
  const auto failure = ns::Error::make("Test", 3);
  // The lambda captures failure by reference, so failure has to outlive every send to the object.
  const auto object = ForeignObject::make({"NSObject"}, [&](Selector, std::span<const Value>) -> Value { return failure; });
  ns::ErrorRef error;
  // The error moves into the slot and the call itself answers nil, so a caller sees either a
  // result or an error.
  EXPECT_TRUE(sendWithError(Value(object), "loadWithError:", error).isNil());
  EXPECT_EQ(error, failure);
  EXPECT_TRUE(send(Value(object), "loadWithError:").isNil());  // no slot given: the error is dropped
  // Elsewhere an error object is an ordinary answer.
  EXPECT_TRUE(identical(send(Value(object), "lastError"), Value(failure)));
}

}  // namespace
}  // namespace objc
