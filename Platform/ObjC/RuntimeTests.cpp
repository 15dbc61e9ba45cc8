/*
 * Exercises the runtime by sending messages to a small family of classes registered just for these
 * tests. The registrations are namespace-scope constants, initialised in the order they are
 * written, so TestShape is defined before its subclasses and its category. Many cases start from
 * makeSquare and compare answers converted back to C++ types. Misuse shows in two ways: unknown
 * selectors and wrong initialisation order raise an ns::Exception that the test catches, while
 * wrong argument types or counts stop the program and need death tests.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Platform/ObjC/Error.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace objc {
namespace {

// Base of the test family. Its members differ in signature on purpose, so that registering them
// covers a void initializer, an optional, a converted collection, a function and a Result.
class TestShape : public Object {
 public:
  const Class& objcClass() const override;
  // Returns void, yet sending it answers the instance: for an initializer selector the thunk
  // returns the receiver in place of nil.
  void initWithName(std::string name) { name_ = std::move(name); }
  const std::string& name() const { return name_; }
  // Registered once, for TestShape. The call goes through a member pointer and stays virtual, so a
  // TestSquare answers with its own area without a table entry.
  virtual double area() const { return 0; }
  // Nil arrives as an empty optional, which gives "hello nobody".
  std::string greet(const std::optional<std::string>& who) const { return "hello " + who.value_or("nobody"); }
  std::int64_t sum(std::vector<std::int64_t> values) const {
    std::int64_t total = 0;
    for (auto v : values) total += v;
    return total;
  }
  std::string apply(std::function<std::string(std::string)> transform) const { return transform(name_); }
  // A failure reaches the sender as nil, with the error in the slot if one was passed; "abc"
  // succeeds with 3, its length.
  ns::Result<std::int64_t> parse(const std::string& text) const {
    if (text.empty()) return ns::failure(ns::Error::make("Test", 7));
    return static_cast<std::int64_t>(text.size());
  }

 private:
  std::string name_;
};

class TestSquare final : public TestShape {
 public:
  const Class& objcClass() const override;
  void setSide(double side) { side_ = side; }
  double area() const override { return side_ * side_; }

 private:
  double side_ = 0;
};

// The runtime can allocate this class; what it lacks is a plain init, which its registration
// replaces with one that stops the program.
class TestNeedsArguments final : public TestShape {
 public:
  const Class& objcClass() const override;
};

const ProtocolRegistration drawing{{.name = "TestDrawing", .selectors = {"area"}}};
// Declares no selectors of its own. The explicit list replaces the default parent, so NSObject is
// reached through TestDrawing.
const ProtocolRegistration filling{{.name = "TestFilling", .inherited = {"TestDrawing"}}};

// Lambda entries take the receiver as their first parameter, which the arity check leaves out: the
// one for "label:" has two parameters for one argument.
const ClassRegistration shape{{
    .name = "TestShape",
    .alloc = allocate<TestShape>,
    .protocols = {"TestDrawing"},
    .instanceMethods =
        {
            {"initWithName:", &TestShape::initWithName},
            {"name", &TestShape::name},
            {"area", &TestShape::area},
            {"greet:", &TestShape::greet},
            {"sum:", &TestShape::sum},
            {"apply:", &TestShape::apply},
            {"parse:error:", &TestShape::parse},
            {"label", [](const TestShape&) { return std::string("without colon"); }},
            {"label:", [](const TestShape&, const std::string& suffix) { return "with colon " + suffix; }},
            // A convenience initializer handing over to the designated one.
            {"initWithFirstName:lastName:",
             [](const Value& self, const std::string& first, const std::string& last) {
               // This runs while the outer initializer is still in progress, so the runtime must
               // accept a nested init on the same object. Returning its answer hands the instance
               // back to the sender.
               return send(self, "initWithName:", first + " " + last);
             }},
        },
    .classMethods = {{"shapeCount", [] { return 42; }}},
}};

const ClassRegistration square{{
    .name = "TestSquare",
    .alloc = allocate<TestSquare>,
    .superclass = "TestShape",
    .protocols = {"TestFilling"},
    .instanceMethods = {{"setSide:", &TestSquare::setSide}},
}};

const ClassRegistration sealed{{
    .name = "TestNeedsArguments",
    .alloc = allocate<TestNeedsArguments>,
    .superclass = "TestShape",
    .instanceMethods = {unavailableInit()},
}};

// Each override reads the class stored by its registration, so it may be called only after that
// constant has been initialised.
const Class& TestShape::objcClass() const { return shape.cls(); }
const Class& TestSquare::objcClass() const { return square.cls(); }
const Class& TestNeedsArguments::objcClass() const { return sealed.cls(); }

// Looks its class up by name, so subclasses gain the method too: a TestSquare answers "shout" by
// inheritance.
const CategoryRegistration extra{{
    .className = "TestShape",
    .instanceMethods = {{"shout", [](const TestShape& self) { return self.name() + "!"; }}},
}};

// Sends the initializer to the class itself, which allocates and initialises in one step. The
// result is named "sq"; a side of 3 gives an area of 9.
Value makeSquare(double side) {
  const Value s = send(getClass("TestSquare"), "initWithName:", "sq");
  send(s, "setSide:", side);
  return s;
}

TEST(RuntimeTests, ClassesAreFoundByNameWithTheirSuperclasses) {
  ASSERT_NE(getClass("TestSquare"), nullptr);
  EXPECT_EQ(getClass("TestSquare")->superclass(), getClass("TestShape"));
  EXPECT_EQ(getClass("TestShape")->superclass(), getClass("NSObject"));
  // A lookup of an unknown name answers null; requireClass is the form that stops the program.
  EXPECT_EQ(getClass("NoSuchClass"), nullptr);
}

TEST(RuntimeTests, InitOnAClassAllocatesAnInstanceOfThatClass) {
  const Value s = makeSquare(3);
  EXPECT_EQ(classOf(s)->name(), "TestSquare");
  EXPECT_EQ(send<std::string>(s, "name"), "sq");
  EXPECT_DOUBLE_EQ(send<double>(s, "area"), 9.0);  // overridden in C++, found through the superclass
  EXPECT_EQ(classOf(send(getClass("TestShape"), "new"))->name(), "TestShape");
  const Value allocated = send(getClass("TestSquare"), "alloc");
  EXPECT_EQ(send<std::string>(send(allocated, "initWithName:", "two steps"), "name"), "two steps");
}

// Follows one object through its lifecycle: after alloc it refuses ordinary messages, takes one
// initializer, then refuses any further one.
TEST(RuntimeTests, AnInstanceIsInitialisedOnceBeforeItAnswersAnythingElse) {
  // Inside this lambda, send is the callback and hides the runtime's function. The fallback text
  // makes a missing exception show up as a failed comparison.
  auto raisedName = [](auto&& send) -> std::string {
    try {
      send();
    } catch (const ns::Exception& e) {
      return e.name();
    }
    return "nothing raised";
  };
  const Value allocated = send(getClass("TestSquare"), "alloc");
  EXPECT_EQ(raisedName([&] { send(allocated, "area"); }), "NSInternalInconsistencyException");
  EXPECT_EQ(raisedName([&] { send(allocated, "setSide:", 2.0); }), "NSInternalInconsistencyException");
  EXPECT_TRUE(send<bool>(allocated, "isKindOfClass:", getClass("TestShape")));  // the root's own methods answer
  send(allocated, "initWithName:", "first");
  EXPECT_EQ(raisedName([&] { send(allocated, "initWithName:", "second"); }), "NSInternalInconsistencyException");
  // The refused second init must not have run its body, or the name would now be "second".
  EXPECT_EQ(send<std::string>(allocated, "name"), "first");

  // The convenience initializer sends a second init to the same object before it returns. That
  // nesting is allowed, but once the outer call is done both initializers are refused.
  const Value chained = send(send(getClass("TestSquare"), "alloc"), "initWithFirstName:lastName:", "Ada", "Lovelace");
  EXPECT_EQ(send<std::string>(chained, "name"), "Ada Lovelace");
  EXPECT_EQ(raisedName([&] { send(chained, "initWithName:", "again"); }), "NSInternalInconsistencyException");
  EXPECT_EQ(raisedName([&] { send(chained, "initWithFirstName:lastName:", "B", "C"); }),
            "NSInternalInconsistencyException");

  const Value made = makeSquare(2);  // made in one step: initialised, so a second init is refused too
  EXPECT_EQ(raisedName([&] { send(made, "initWithName:", "again"); }), "NSInternalInconsistencyException");
  EXPECT_EQ(send<std::string>(made, "name"), "sq");
}

TEST(RuntimeTests, ArgumentsAndResultsConvertToTheirTypes) {
  const Value s = makeSquare(1);
  EXPECT_EQ(send<std::string>(s, "greet:", "you"), "hello you");
  EXPECT_EQ(send<std::string>(s, "greet:", Value()), "hello nobody");
  // Elements convert one by one, and the floating 3.0 is accepted as the integer 3, so the sum is
  // 6.
  EXPECT_EQ(send<std::int64_t>(s, "sum:", Array{1, 2, 3.0}), 6);
  const std::function<std::string(std::string)> twice = [](std::string x) { return x + x; };
  EXPECT_EQ(send<std::string>(s, "apply:", twice), "sqsq");
  // The class method is registered on TestShape and found from TestSquare through its superclass.
  EXPECT_EQ(send<int>(getClass("TestSquare"), "shapeCount"), 42);
}

// In these cases a name counts when, after an optional prefix, it starts with init and then ends
// or goes on with a capital. "initialize" fails on the small letter that follows, "vx_init_" on
// the underscore.
TEST(RuntimeTests, InitializersAreKnownByTheirNameAPrefixAside) {
  const std::pair<const char*, bool> cases[] = {
      {"init", true},           {"initWithTitle:", true},         {"vx_initWithBase64String:", true},
      {"initWithVx_named:isTemplate:", true}, {"initialize", false}, {"vx_init_", false},
      {"_vx_highlightItem:", false}, {"vx_imageWithNamed:bundle:", false}, {"reinit", false},
  };
  for (const auto& [name, initializer] : cases) EXPECT_EQ(Selector(name).isInitializer(), initializer) << name;
}

TEST(RuntimeTests, ATrailingColonMakesADifferentSelector) {
  const Value s = makeSquare(1);
  EXPECT_EQ(send<std::string>(s, "label"), "without colon");
  EXPECT_EQ(send<std::string>(s, "label:", "x"), "with colon x");
  EXPECT_NE(Selector("label"), Selector("label:"));
}

// The same slot serves both calls: success leaves it null, and the empty text then fills it.
TEST(RuntimeTests, ErrorSelectorsReturnNilAndFillTheErrorSlot) {
  const Value s = makeSquare(1);
  ns::ErrorRef error;
  EXPECT_EQ(sendWithError<std::int64_t>(s, "parse:error:", error, "abc"), 3);
  EXPECT_EQ(error, nullptr);
  EXPECT_TRUE(sendWithError(s, "parse:error:", error, "").isNil());
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->domain(), "Test");
  EXPECT_EQ(error->code(), 7);
  EXPECT_TRUE(send(s, "parse:error:", "").isNil());  // no slot given: the error is dropped
}

// The count leaves out the error slot: "parse:error:" has two colons but one argument. An ending
// in "Error:" is not enough, since "presentError:" and the didFail callbacks take the error as an
// ordinary argument.
TEST(RuntimeTests, WhichSelectorsEndInAnErrorOutArgument) {
  struct Case {
    const char* name;
    std::size_t arguments;
    bool error;
  };
  for (const Case& c : {Case{"parse:error:", 1, true}, Case{"error:", 0, true}, Case{"parentWithError:", 0, true},
                        Case{"sender:didFailWithError:", 2, false}, Case{"presentError:", 1, false},
                        Case{"mirror:", 1, false}, Case{"loadAtURL:withError:", 1, true},
                        Case{"loadName:alsoTry:atURL:withError:", 3, true},
                        Case{"webView:didFailNavigation:withError:", 3, false}}) {
    EXPECT_EQ(Selector(c.name).argumentCount(), c.arguments) << c.name;
    EXPECT_EQ(Selector(c.name).hasErrorArgument(), c.error) << c.name;
  }
}

TEST(RuntimeTests, IntrospectionWalksClassesAndProtocols) {
  const Value s = makeSquare(1);
  EXPECT_TRUE(respondsToSelector(s, "name"));
  EXPECT_TRUE(respondsToSelector(s, "shout"));  // added by a category
  EXPECT_FALSE(respondsToSelector(s, "name:"));
  EXPECT_TRUE(respondsToSelector(getClass("TestSquare"), "shapeCount"));
  EXPECT_TRUE(conformsToProtocol(s, "TestFilling"));
  EXPECT_TRUE(conformsToProtocol(s, "TestDrawing"));  // inherited protocol and adopted by the superclass
  EXPECT_TRUE(conformsToProtocol(s, "NSObject"));
  // Adoption passes down to subclasses, not up: TestFilling belongs to TestSquare alone.
  EXPECT_FALSE(conformsToProtocol(send(getClass("TestShape"), "new"), "TestFilling"));
  EXPECT_TRUE(isKindOfClass(s, *getClass("TestShape")));
  EXPECT_FALSE(isKindOfClass(send(getClass("TestShape"), "new"), *getClass("TestSquare")));
  EXPECT_TRUE(send<bool>(s, "isKindOfClass:", getClass("NSObject")));
  EXPECT_TRUE(send<bool>(s, "respondsToSelector:", "setSide:"));
}

TEST(RuntimeTests, ValueTypesHaveRuntimeClasses) {
  EXPECT_EQ(classOf(Value("x"))->name(), "NSString");
  EXPECT_EQ(classOf(Value(1))->name(), "NSNumber");
  EXPECT_EQ(classOf(Value(Array{}))->name(), "NSArray");
  // The text has two characters but three UTF-8 bytes, so the length is not a byte count.
  EXPECT_EQ(send<std::uint64_t>(Value("h\u00e9"), "length"), 2u);
  // One side has a single accented letter, the other a plain e followed by a combining accent;
  // equality must treat the two spellings as the same text.
  EXPECT_TRUE(send<bool>(Value("caf\u00e9"), "isEqual:", "cafe\u0301"));
  EXPECT_FALSE(send<bool>(Value("1"), "isEqual:", 1));
  EXPECT_EQ(send(Value(Dictionary{{"k", 5}}), "objectForKey:", "k").int64Value(), 5);
  EXPECT_THROW(send(Value(Array{}), "objectAtIndex:", 0), ns::Exception);
  EXPECT_TRUE(send(Value(), "anything:", 1).isNil());  // messages to nil answer nil
}

TEST(RuntimeTests, ObjectsDescribeThemselvesByDefault) {
  EXPECT_EQ(description(Value("plain")), "plain");
  EXPECT_EQ(description(Value(12)), "12");
  EXPECT_EQ(description(Value(ns::Data::fromString("abc"))), "{length = 3, bytes = 0x616263}");
  // 365 days after the start of 1970 is 1 January 1971, and the remaining 3661 seconds are one
  // hour, one minute and one second.
  EXPECT_EQ(description(Value(ns::Date::fromUnixTime(86400 * 365 + 3661))), "1971-01-01 01:01:01 +0000");
  EXPECT_EQ(description(Value(Array{1, "a"})), "(1, a)");
  EXPECT_EQ(description(Value(Dictionary{{"k", 2}})), "{k = 2; }");
  EXPECT_EQ(send<std::string>(Value(Array{}), "description"), "()");
  // The address changes from run to run, so only the text before it is compared.
  EXPECT_TRUE(description(send(getClass("TestShape"), "new")).starts_with("<TestShape: 0x"));
  EXPECT_EQ(send<std::string>(getClass("TestShape"), "description"), "TestShape");
}

TEST(RuntimeTests, AnUnknownSelectorRaisesInvalidArgumentWithThePlatformsReason) {
  const Value s = makeSquare(1);
  const Value cls = getClass("TestSquare");
  struct Case {
    Value receiver;
    const char* selector;
    std::string reason;
  };
  const auto address = [](const void* p) { return fmt::format("{}", p); };
  // A minus marks an instance and a plus a class. The string is held in a value with no object
  // address to predict, so its expected reason stops short and the pattern below checks that an
  // address follows.
  for (const Case& c : {Case{s, "fly", "-[TestSquare fly]: unrecognized selector sent to instance " + address(s.object()->get())},
                        Case{cls, "fly:", "+[TestSquare fly:]: unrecognized selector sent to class " + address(cls.cls())},
                        Case{Value("text"), "fly", "-[NSString fly]: unrecognized selector sent to instance "}}) {
    EXPECT_FALSE(respondsToSelector(c.receiver, c.selector));  // callers that ask first get an answer
    try {
      // Passes as many arguments as the selector takes, none for "fly" and one for "fly:", so that
      // the failure concerns the unknown selector and not the count.
      sendv(c.receiver, c.selector, std::vector<Value>(Selector(c.selector).argumentCount(), Value(1)));
      ADD_FAILURE() << c.selector << " was answered";
    } catch (const ns::Exception& e) {
      EXPECT_EQ(e.name(), "NSInvalidArgumentException");
      EXPECT_TRUE(e.reason().starts_with(c.reason)) << e.reason();
      EXPECT_THAT(e.reason(), ::testing::MatchesRegex(".* 0x[0-9a-f]+"));
    }
  }
  EXPECT_EQ(send<std::string>(s, "name"), "sq");  // and the runtime goes on
}

// Releasing an old value may set values of its own on the same object.
class ReleaseProbe final : public Object {
 public:
  // The owner is held weakly because it holds this probe as an associated value; a strong pointer
  // back would keep both alive for good.
  ReleaseProbe(std::weak_ptr<Object> owner, const void* key) : owner_(std::move(owner)), key_(key) {}
  // Calls back into the owner while the owner is dropping this probe. When the owner itself is
  // being destroyed, the lock yields null and nothing is set.
  ~ReleaseProbe() override {
    if (const auto owner = owner_.lock()) owner->setAssociatedValue(key_, "set while released");
  }

 private:
  std::weak_ptr<Object> owner_;
  const void* key_;
};

TEST(RuntimeTests, AssociatedValuesLiveWithTheirObjectUnderTheirOwnKeys) {
  // Only the addresses matter: two separate variables give two distinct keys although their
  // contents are equal.
  static const char first = 0, second = 0;
  auto owner = std::make_shared<Object>();
  EXPECT_TRUE(owner->associatedValue(&first).isNil());
  owner->setAssociatedValue(&first, "one");
  owner->setAssociatedValue(&second, 2);
  EXPECT_EQ(*owner->associatedValue(&first).string(), "one");
  EXPECT_EQ(owner->associatedValue(&second).int64Value(), 2);
  owner->setAssociatedValue(&second, Value());
  EXPECT_TRUE(owner->associatedValue(&second).isNil());

  // Replacing the probe destroys it, and its destructor sets the second key during that same call.
  // The test passes only if setAssociatedValue can be entered again while the old value is
  // released.
  owner->setAssociatedValue(&first, Id(std::make_shared<ReleaseProbe>(owner, &second)));
  owner->setAssociatedValue(&first, "replaced");
  EXPECT_EQ(*owner->associatedValue(&second).string(), "set while released");

  const auto held = std::make_shared<Object>();
  const std::weak_ptr<Object> watched = held;
  owner->setAssociatedValue(&first, Id(held));
  // Two owners: the local pointer and the association. Destroying the owner must drop the second,
  // which leaves a count of one.
  EXPECT_EQ(watched.use_count(), 2);
  owner.reset();
  EXPECT_EQ(watched.use_count(), 1);
}

using RuntimeDeathTests = ::testing::Test;

// EXPECT_DEATH runs its statement in a child process, so each stop is observed without ending the
// test. The expected texts are patterns, hence the escaped brackets.
TEST(RuntimeDeathTests, ProgrammingErrorsStopTheProgramNamingClassAndSelector) {
  const Value s = makeSquare(1);
  EXPECT_DEATH(send(s, "greet:", 3), "-\\[TestSquare greet:\\]: argument 1: expected a string, got a signed integer");
  EXPECT_DEATH(send(getClass("TestNeedsArguments"), "init"), "TestNeedsArguments: init\\(\\) has not been implemented");
  EXPECT_DEATH(requireClass("Missing"), "no class named Missing");
  EXPECT_DEATH(sendv(s, "greet:", {}), "sent with 0 arguments, takes 1");
  // The method itself succeeds; the stop comes from reading its string answer as an integer, so
  // the message says "result" where the first case names an argument.
  EXPECT_DEATH(send<int>(s, "name"), "-\\[TestSquare name\\]: result: expected an integer, got a string");
}

}  // namespace
}  // namespace objc
