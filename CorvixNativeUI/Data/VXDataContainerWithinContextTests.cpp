/*
 * Exercises typed access under a data context by scripting how the container treats the action:
 * running it with other containers, several times, later, with null, or not at all. The fixture
 * calls the operations on one container and usually grants access to a second, so a value read
 * from or written to the wrong one shows up. Failure cases run through a table of all getters and
 * setters, which makes them share one set of rules. The last test calls one container from several
 * threads.
 */
#include <gtest/gtest.h>

#include <thread>

#include "CorvixNativeUI/Data/VXDataContainer.h"
#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "testsupport/InMemoryDataContainer.h"
#include "testsupport/SimpleDataContext.h"

namespace {

using objc::Ref;
using objc::Value;

// The parse result is dereferenced at once, so the literal must be a well-formed UUID.
const ns::UUID someUUID = *ns::UUID::fromString("E621E1F8-C36C-495A-93FC-0C247A3E6E5F");

// Drops the value and keeps the error, so that results of different types can be compared in one
// loop.
template <class R>
ns::ErrorRef errorOf(const R& result) {
  return result ? nullptr : result.error();
}

// Every getter and setter under a context, reduced to the error it fails with (nullptr on success).
struct Operation {
  const char* name;
  // Takes the container and context as arguments, so one static table serves every test and
  // fixture.
  std::function<ns::ErrorRef(VXDataContainer&, const Ref<VXDataContext>&)> run;
};

// Holds a getter and a setter for each of the nine value types, 18 entries in all. They all use
// the key "k", so preparing that one key is enough to steer the whole table. A new typed operation
// needs an entry here to be covered by the failure tests.
const std::vector<Operation>& allOperations() {
  using C = VXDataContainer&;
  using X = const Ref<VXDataContext>&;
  static const std::vector<Operation> operations{
      {"string", [](C c, X x) { return errorOf(c.stringWithinContext("k", x)); }},
      {"setString", [](C c, X x) { return errorOf(c.setStringWithinContext("v", "k", x)); }},
      {"uuid", [](C c, X x) { return errorOf(c.uuidWithinContext("k", x)); }},
      {"setUUID", [](C c, X x) { return errorOf(c.setUUIDWithinContext(someUUID, "k", x)); }},
      {"date", [](C c, X x) { return errorOf(c.dateWithinContext("k", x)); }},
      {"setDate", [](C c, X x) { return errorOf(c.setDateWithinContext(ns::Date(5), "k", x)); }},
      {"stringArray", [](C c, X x) { return errorOf(c.stringArrayWithinContext("k", x)); }},
      {"setStringArray", [](C c, X x) { return errorOf(c.setStringArrayWithinContext({"a"}, "k", x)); }},
      {"data", [](C c, X x) { return errorOf(c.dataWithinContext("k", x)); }},
      {"setData", [](C c, X x) { return errorOf(c.setDataWithinContext(ns::Data::fromString("d"), "k", x)); }},
      {"bool", [](C c, X x) { return errorOf(c.boolWithinContext("k", x)); }},
      {"setBool", [](C c, X x) { return errorOf(c.setBoolWithinContext(true, "k", x)); }},
      {"int32", [](C c, X x) { return errorOf(c.int32WithinContext("k", x)); }},
      {"setInt32", [](C c, X x) { return errorOf(c.setInt32WithinContext(1, "k", x)); }},
      {"int64", [](C c, X x) { return errorOf(c.int64WithinContext("k", x)); }},
      {"setInt64", [](C c, X x) { return errorOf(c.setInt64WithinContext(1, "k", x)); }},
      {"double", [](C c, X x) { return errorOf(c.doubleWithinContext("k", x)); }},
      {"setDouble", [](C c, X x) { return errorOf(c.setDoubleWithinContext(1.5, "k", x)); }},
  };
  return operations;
}

class VXDataContainerWithinContextTests : public ::testing::Test {
 protected:
  // The operations are called on this container; the next one is what the action is given.
  const Ref<InMemoryDataContainer> receiver = InMemoryDataContainer::make();
  const Ref<InMemoryDataContainer> granted = InMemoryDataContainer::make();
  const Ref<SimpleDataContext> context = SimpleDataContext::make(VXDataContextType::make("UnsafeReflection"));
  const ns::ErrorRef denied = vx_errorWithDescription("Access denied");

  void grantThroughOtherContainer() {
    // The list holds one container per run of the action, so this asks for a single run with the
    // other container.
    receiver->runActionWith({granted});
    // Covers "k" from the table and the nine keys of the getter and setter tests, so touching the
    // receiver by mistake gives an error instead of passing unnoticed.
    for (const char* key : {"k", "Name", "Id", "When", "Tags", "Blob", "Flag", "Port", "Size", "Zoom"})
      receiver->failKey(key, denied);  // outside the context the receiver refuses every key
  }
};

TEST_F(VXDataContainerWithinContextTests, GettersReadFromTheContainerGivenToTheAction) {
  grantThroughOtherContainer();
  granted->put("Name", "Server");
  granted->put("Id", someUUID);
  granted->put("When", ns::Date(100));
  granted->put("Tags", objc::Array{"a", "b"});
  granted->put("Blob", ns::Data::fromString("xy"));
  // Flag and Port are stored as other kinds of number than they are read as, so 2 must become true
  // and 3.9 must become 3 under a context too.
  granted->put("Flag", 2);
  granted->put("Port", 3.9);
  granted->put("Size", std::int64_t{1} << 40);
  granted->put("Zoom", 1.25);

  EXPECT_EQ(receiver->stringWithinContext("Name", context), "Server");
  EXPECT_EQ(receiver->uuidWithinContext("Id", context), someUUID);
  EXPECT_EQ(receiver->dateWithinContext("When", context), ns::Date(100));
  EXPECT_EQ(receiver->stringArrayWithinContext("Tags", context), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(receiver->dataWithinContext("Blob", context), ns::Data::fromString("xy"));
  EXPECT_EQ(receiver->boolWithinContext("Flag", context), true);
  EXPECT_EQ(receiver->int32WithinContext("Port", context), 3);
  EXPECT_EQ(receiver->int64WithinContext("Size", context), std::int64_t{1} << 40);
  EXPECT_EQ(receiver->doubleWithinContext("Zoom", context), 1.25);

  EXPECT_EQ(receiver->lastContext(), context);
  // The log entry carries the type of the context, which shows that it was passed through.
  EXPECT_EQ(receiver->calls().front(), "withinContext:action:error: UnsafeReflection");
  // Nine getters give nine entries, one context request each; a read on the receiver would have
  // added more.
  EXPECT_EQ(receiver->calls().size(), 9u);  // the receiver itself is never read
}

TEST_F(VXDataContainerWithinContextTests, SettersWriteIntoTheContainerGivenToTheAction) {
  grantThroughOtherContainer();
  ASSERT_TRUE(receiver->setStringWithinContext("Server", "Name", context));
  ASSERT_TRUE(receiver->setUUIDWithinContext(someUUID, "Id", context));
  ASSERT_TRUE(receiver->setDateWithinContext(ns::Date(100), "When", context));
  ASSERT_TRUE(receiver->setStringArrayWithinContext({"a"}, "Tags", context));
  ASSERT_TRUE(receiver->setDataWithinContext(ns::Data::fromString("xy"), "Blob", context));
  ASSERT_TRUE(receiver->setBoolWithinContext(true, "Flag", context));
  // A negative number and, below, one wider than 32 bits would expose a lost sign or a narrowed
  // value.
  ASSERT_TRUE(receiver->setInt32WithinContext(-3, "Port", context));
  ASSERT_TRUE(receiver->setInt64WithinContext(std::int64_t{1} << 40, "Size", context));
  ASSERT_TRUE(receiver->setDoubleWithinContext(1.25, "Zoom", context));

  // Tags is left out of the table because it is stored as an array and is compared after
  // conversion at the end.
  const std::vector<std::pair<const char*, Value>> expected{
      {"Name", "Server"}, {"Id", someUUID}, {"When", ns::Date(100)}, {"Blob", ns::Data::fromString("xy")},
      {"Flag", true},     {"Port", -3},     {"Size", std::int64_t{1} << 40}, {"Zoom", 1.25}};
  for (const auto& [key, value] : expected) {
    SCOPED_TRACE(key);
    const auto stored = granted->stored(key);
    ASSERT_TRUE(stored.has_value());
    // Comparing with identical() checks the stored value itself and not just what a getter would
    // make of it.
    EXPECT_TRUE(identical(*stored, value));
    // The receiver must stay empty: the write belongs in the granted container alone.
    EXPECT_FALSE(receiver->stored(key).has_value());
  }
  EXPECT_EQ(objc::from<std::vector<std::string>>(granted->stored("Tags").value()), std::vector<std::string>{"a"});
}

TEST_F(VXDataContainerWithinContextTests, ARefusedContextFailsEveryOperationWithTheContainersOwnError) {
  receiver->refuseContexts(denied);
  // Comparing with the denied object proves that the refusal is handed on as it is, for reads and
  // writes alike.
  for (const auto& operation : allOperations()) EXPECT_EQ(operation.run(*receiver, context), denied) << operation.name;

  receiver->refuseContexts(nullptr);  // refused without an error object: still a failure
  for (const auto& operation : allOperations()) EXPECT_NE(operation.run(*receiver, context), nullptr) << operation.name;
  // None of the setters in the table may have left a value behind after being refused.
  EXPECT_FALSE(receiver->stored("k").has_value());
}

TEST_F(VXDataContainerWithinContextTests, AnActionThatNeverRanFailsWithAFreshUnknownError) {
  // With an empty list the context is granted, yet the action is not called. A getter then has no
  // value and a setter has written nothing, so both must fail.
  receiver->runActionWith({});
  for (const auto& operation : allOperations()) {
    SCOPED_TRACE(operation.name);
    const ns::ErrorRef first = operation.run(*receiver, context);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->localizedDescription(), "Unknown Error");
    EXPECT_EQ(first->code(), 0);
    EXPECT_EQ(first->domain(), vx_frameworkErrorDomain());
    // The first error is still held here, so its address cannot be reused and a different pointer
    // really means a different object.
    EXPECT_NE(operation.run(*receiver, context), first);  // a new object every time
  }
}

TEST_F(VXDataContainerWithinContextTests, AStepThatFailsInsideTheActionFailsTheOperation) {
  grantThroughOtherContainer();
  const auto locked = vx_errorWithDescription("Locked");
  // The context is granted this time and only the key fails, so the error comes from inside the
  // action.
  granted->failKey("k", locked);
  for (const auto& operation : allOperations()) EXPECT_EQ(operation.run(*receiver, context), locked) << operation.name;

  // An empty container gives the error for an absent value; once it holds text, asking for an
  // integer gives the conversion error instead. Both are the shared objects, so they pass through
  // the action unchanged.
  const auto otherKey = InMemoryDataContainer::make();
  receiver->runActionWith({otherKey});
  EXPECT_EQ(receiver->stringWithinContext("k", context).error(), VXDataContainerErrors::valueNilError());
  otherKey->put("k", "text");
  EXPECT_EQ(receiver->int32WithinContext("k", context).error(), VXDataContainerErrors::valueConversionError());
}

TEST_F(VXDataContainerWithinContextTests, WhenTheActionRunsSeveralTimesTheLastValueAndAnyErrorWin) {
  const auto one = InMemoryDataContainer::make();
  const auto two = InMemoryDataContainer::make();
  const auto failing = InMemoryDataContainer::make();
  one->put("k", "one");
  two->put("k", "two");
  const auto locked = vx_errorWithDescription("Locked");
  failing->failKey("k", locked);

  // Both runs succeed, and the value of the second replaces that of the first.
  receiver->runActionWith({one, two});
  EXPECT_EQ(receiver->stringWithinContext("k", context), "two");
  // A success after a failure must not hide it, and the next case puts the failure between two
  // successes to show that its position does not matter.
  receiver->runActionWith({failing, two});
  EXPECT_EQ(receiver->stringWithinContext("k", context).error(), locked);
  receiver->runActionWith({two, failing, one});
  EXPECT_EQ(receiver->stringWithinContext("k", context).error(), locked);

  // The setter reports the failure of the first run, but the write of the second run has still
  // taken place. Nothing is rolled back, so a failed result does not mean that no container
  // changed.
  receiver->runActionWith({failing, one});
  EXPECT_EQ(receiver->setStringWithinContext("new", "k", context).error(), locked);
  EXPECT_EQ(one->stored("k")->string() ? *one->stored("k")->string() : "", "new");
}

TEST_F(VXDataContainerWithinContextTests, AnActionRunAfterTheCallReturnedChangesNothingOfTheCall) {
  receiver->put("k", "before");
  // From now on the container accepts an action and returns without running it, so to the caller
  // it looks like one that was never run.
  receiver->deferActions();
  const auto read = receiver->stringWithinContext("k", context);
  const auto written = receiver->setStringWithinContext("late", "k", context);
  ASSERT_FALSE(read);
  ASSERT_FALSE(written);
  EXPECT_EQ(read.error()->localizedDescription(), "Unknown Error");
  EXPECT_EQ(written.error()->localizedDescription(), "Unknown Error");

  receiver->runDeferredActions();  // the finished calls' slots outlive them
  // The result was settled when the call returned, and the late read cannot alter it.
  EXPECT_EQ(read.error()->localizedDescription(), "Unknown Error");
  // The deferred write does reach the container although its caller was told that it failed,
  // because the action carries its own copies of the value and the key.
  EXPECT_EQ(*receiver->stored("k")->string(), "late");
}

TEST_F(VXDataContainerWithinContextTests, AnActionGivenNoContainerFails) {
  // The action does run here, but with a null container. The error therefore has to differ from
  // the one for an action that never ran.
  receiver->runActionWith({nullptr});
  for (const auto& operation : allOperations()) {
    const ns::ErrorRef error = operation.run(*receiver, context);
    ASSERT_NE(error, nullptr) << operation.name;
    EXPECT_NE(error->localizedDescription(), "Unknown Error") << operation.name;
  }
}

// Each call must keep its result in storage of its own; anything shared through the container
// would let one thread return the number of another.
TEST_F(VXDataContainerWithinContextTests, ConcurrentCallsOnOneContainerKeepTheirOwnValues) {
  constexpr int threads = 4, rounds = 200;
  // Every thread gets a key whose value is its own index, all stored before the first thread
  // starts.
  for (int t = 0; t < threads; ++t) receiver->put("k" + std::to_string(t), t);
  // One counter per thread, so the increments need no lock.
  std::vector<int> wrong(threads, 0);
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t)
    workers.emplace_back([&, t] {
      for (int i = 0; i < rounds; ++i)
        if (receiver->int32WithinContext("k" + std::to_string(t), context) != t) ++wrong[t];
    });
  for (auto& worker : workers) worker.join();
  // The counters are read only after all threads have been joined, and comparing the whole vector
  // shows which thread went wrong.
  EXPECT_EQ(wrong, std::vector<int>(threads, 0));
}

}  // namespace
