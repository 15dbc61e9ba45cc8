/*
 * Checks the container interface from both sides: native containers called through runtime
 * selectors, and foreign objects called through the native interface. InMemoryDataContainer stands
 * on the native side and records its calls; ForeignContainer wraps an object whose single handler
 * answers each selector from a script or from stored values. Errors are mostly compared by object
 * identity, because callers must receive the container's own error and not a copy. Further tests
 * cover stores, contexts, the lifetime of adapters, and properties whose answers are so wrong that
 * the program stops.
 */
#include "CorvixNativeUI/Data/VXDataContainer.h"

#include <gtest/gtest.h>

#include <map>

#include "CorvixNativeUI/Data/VXDataStoreErrors.h"
#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/InMemoryDataStore.h"
#include "testsupport/SimpleDataContext.h"

namespace {

using objc::Ref;
using objc::Value;

TEST(VXDataContainerTests, TypedGettersReadNumbersAsTheNumberObjectsDo) {
  const auto container = InMemoryDataContainer::make();
  container->put("two", 2);
  container->put("fraction", 3.9);
  container->put("negative", -7);
  container->put("no", false);
  // The value needs more than 32 bits, so a getter that passed through a 32-bit integer would lose
  // it.
  container->put("big", std::int64_t{1} << 40);

  EXPECT_EQ(container->boolValue("two"), true);
  EXPECT_EQ(container->boolValue("fraction"), true);
  EXPECT_EQ(container->boolValue("no"), false);
  EXPECT_EQ(container->int32Value("fraction"), 3);
  EXPECT_EQ(container->int32Value("negative"), -7);
  EXPECT_EQ(container->int32Value("no"), 0);
  EXPECT_EQ(container->int64Value("big"), std::int64_t{1} << 40);
  EXPECT_EQ(container->int64Value("fraction"), 3);
  EXPECT_EQ(container->doubleValue("fraction"), 3.9);
  EXPECT_EQ(container->doubleValue("two"), 2.0);
  // The log proves that each typed getter asks once, with the number selector of its own type, and
  // that the conversion happens on the number that comes back.
  EXPECT_EQ(container->calls(), (std::vector<std::string>{
                                    "boolNumberForKey:error: two", "boolNumberForKey:error: fraction",
                                    "boolNumberForKey:error: no", "int32NumberForKey:error: fraction",
                                    "int32NumberForKey:error: negative", "int32NumberForKey:error: no",
                                    "int64NumberForKey:error: big", "int64NumberForKey:error: fraction",
                                    "doubleNumberForKey:error: fraction", "doubleNumberForKey:error: two"}));
}

TEST(VXDataContainerTests, TypedGettersPassTheContainersErrorOnUnchanged) {
  const auto container = InMemoryDataContainer::make();
  const auto refused = vx_errorWithDescription("Access denied");
  // The text value below is present but is no number, which separates a failed conversion from an
  // absent key.
  container->failKey("secret", refused);
  container->put("text", "abc");

  EXPECT_EQ(container->int32Value("secret").error(), refused);
  EXPECT_EQ(container->boolValue("secret").error(), refused);
  EXPECT_EQ(container->int64Value("absent").error(), VXDataContainerErrors::valueNilError());
  EXPECT_EQ(container->doubleValue("text").error(), VXDataContainerErrors::valueConversionError());
}

TEST(VXDataContainerTests, ANativeContainerAnswersTheProtocolsSelectors) {
  const auto container = InMemoryDataContainer::make();
  // Wrapping the container as a Value makes the following calls go through selectors instead of
  // C++ virtual calls.
  const Value object(container);
  EXPECT_TRUE(objc::conformsToProtocol(object, "VXDataContainer"));

  // One slot serves the whole test: it must still be null after the successful calls and hold the
  // shared conversion error after the failed one.
  ns::ErrorRef error;
  EXPECT_TRUE(objc::sendWithError<bool>(object, "setString:forKey:error:", error, "Server", "Name"));
  EXPECT_EQ(objc::sendWithError<std::string>(object, "stringForKey:error:", error, "Name"), "Server");
  EXPECT_EQ(error, nullptr);
  // The stored text "Server" is not a UUID, so the answer is nil and the slot says why.
  EXPECT_TRUE(objc::sendWithError(object, "uuidForKey:error:", error, "Name").isNil());
  EXPECT_EQ(error, VXDataContainerErrors::valueConversionError());

  EXPECT_TRUE(objc::sendWithError<bool>(object, "setInt32:forKey:error:", error, 12, "Port"));
  // The stored 12 is asked for as a 32-bit number object and then unpacked as a 64-bit integer,
  // which a number object allows.
  EXPECT_EQ(objc::sendWithError<std::int64_t>(object, "int32NumberForKey:error:", error, "Port"), 12);
  EXPECT_TRUE(identical(objc::send(object, "dataKind"), Value(VXDataKind::none())));
  EXPECT_EQ(objc::send<ns::UUID>(object, "id"), container->id());

  // The action block reaches the native container through the runtime, as the managed program calls it.
  std::string seen;
  // The action writes to a local by reference, which is sound here because the container runs it
  // before the send returns.
  const VXDataContainer::Action action = [&](const Ref<VXDataContainer>& c) { seen = c->string("Name").value(); };
  const auto context = SimpleDataContext::make(VXDataContextType::make("Temporary"));
  EXPECT_TRUE(objc::sendWithError<bool>(object, "withinContext:action:error:", error, Ref<VXDataContext>(context),
                                        action));
  EXPECT_EQ(seen, "Server");
  EXPECT_EQ(container->lastContext(), context);
}

// Only the root is added to the store, so finding the child, and the child knowing its store, both
// depend on the tree below the root being followed.
TEST(VXDataContainerTests, AStoreFindsItsContainersByIdentifier) {
  const auto store = InMemoryDataStore::make();
  const auto root = InMemoryDataContainer::make();
  const auto child = InMemoryDataContainer::make();
  root->addChild(child);
  store->addRoot(root);

  EXPECT_EQ(store->dataContainer(child->id()).value(), child);
  EXPECT_EQ(child->dataStore(), store);
  EXPECT_EQ(child->parent().value(), root);
  EXPECT_EQ(child->root().value(), root);
  // A root has no parent, and the interface reports that as a failed result instead of a null
  // container.
  EXPECT_FALSE(root->parent().has_value());
  EXPECT_EQ(store->dataContainer(ns::UUID::random()).error(), VXDataStoreErrors::dataContainerNotFoundError());

  ns::ErrorRef error;
  const Value found = objc::sendWithError(Value(store), "dataContainerWithID:error:", error, root->id());
  // Asked through the runtime, the store must answer with the root object itself.
  EXPECT_TRUE(identical(found, Value(root)));
  const auto roots = objc::sendWithError<objc::Array>(Value(store), "rootDataContainersWithError:", error);
  ASSERT_EQ(roots.size(), 1u);
  EXPECT_TRUE(identical(roots[0], Value(root)));
}

// A container implemented outside C++: its values, and what it answers for each selector.
struct ForeignContainer {
  std::map<std::string, Value, std::less<>> values;
  std::map<std::string, Value, std::less<>> answers;  // scripted answers by selector, before the values
  std::vector<std::string> calls;
  Ref<objc::ForeignObject> object;

  // The handler captures this, so the struct has to stay where it was built; copying or moving it
  // would leave the handler pointing at the old one.
  ForeignContainer() {
    object = objc::ForeignObject::make({"VXDataContainer"}, [this](objc::Selector selector,
                                                                   std::span<const Value> args) -> Value {
      const std::string& name = selector.name();
      calls.push_back(name);
      // Scripted answers come first, which lets a test override a stored value or make a setter
      // fail. The call is logged before that, so scripted calls are counted as well.
      if (const auto it = answers.find(name); it != answers.end()) return it->second;
      // Setters arrive with the value first and the key second; the error parameter is not among
      // the arguments. For setString("Server", "Name") that gives args[0] = "Server" and args[1] =
      // "Name".
      if (name.starts_with("set") && args.size() == 2) {
        values.insert_or_assign(objc::from<std::string>(args[1]), args[0]);
        return true;
      }
      // The capital F matters: "stringForKey:error:" matches, while "setString:forKey:error:" does
      // not. A key without a value answers nil and no error object.
      if (name.ends_with("ForKey:error:")) {
        const auto it = values.find(objc::from<std::string>(args[0]));
        return it == values.end() ? Value() : it->second;
      }
      // Every other selector without a script answers nil.
      return Value();
    });
  }
  // Goes through the same conversion as an object arriving from the runtime.
  Ref<VXDataContainer> adapted() const { return objc::from<Ref<VXDataContainer>>(Value(object)); }
};

TEST(VXDataContainerTests, AForeignContainerIsUsedThroughTheInterface) {
  ForeignContainer foreign;
  const auto container = foreign.adapted();
  ASSERT_NE(container, nullptr);
  EXPECT_EQ(container, foreign.adapted());  // one adapter per foreign object
  // Converting back must give the foreign object itself, not a wrapper around its adapter.
  EXPECT_TRUE(identical(objc::to(container), Value(foreign.object)));

  // Each value makes a round trip through the foreign map, so this checks the conversion in both
  // directions.
  ASSERT_TRUE(container->setString("Server", "Name"));
  ASSERT_TRUE(container->setStringArray({"a", "b"}, "Tags"));
  ASSERT_TRUE(container->setBool(true, "Enabled"));
  ASSERT_TRUE(container->setInt64(-4, "Offset"));
  ASSERT_TRUE(container->setData(ns::Data::fromString("xy"), "Blob"));
  EXPECT_EQ(container->string("Name"), "Server");
  EXPECT_EQ(container->stringArray("Tags"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(container->boolValue("Enabled"), true);
  EXPECT_EQ(container->int64Value("Offset"), -4);
  EXPECT_EQ(container->data("Blob"), ns::Data::fromString("xy"));
  // Being first in the log also shows that making the adapter sent no selector to the object.
  EXPECT_EQ(foreign.calls[0], "setString:forKey:error:");

  // From here the properties are scripted one by one, since the stored values answer key selectors
  // only.
  const auto kind = VXDataKind::make("Connection");
  foreign.answers["dataKind"] = kind;
  foreign.answers["dataType"] = VXDataType::none();
  foreign.answers["id"] = ns::UUID::random();
  foreign.answers["canHaveChildren"] = true;
  EXPECT_EQ(container->dataKind(), kind);
  EXPECT_EQ(container->dataType(), VXDataType::none());
  EXPECT_EQ(container->id(), *foreign.answers["id"].uuid());
  EXPECT_TRUE(container->canHaveChildren());
  // Nothing is scripted for the store yet, and for this property nil is a valid answer that
  // becomes a null reference.
  EXPECT_EQ(container->dataStore(), nullptr);

  const auto store = InMemoryDataStore::make();
  const auto parent = InMemoryDataContainer::make();
  foreign.answers["dataStore"] = store;
  foreign.answers["parentWithError:"] = parent;
  // The list mixes a native container with the foreign object itself. The native one must come
  // back unwrapped and the foreign one as the adapter already in use, or the comparison below
  // fails.
  foreign.answers["childrenWithError:"] = objc::Array{Value(parent), Value(foreign.object)};
  EXPECT_EQ(container->dataStore(), store);
  EXPECT_EQ(container->parent().value(), parent);
  EXPECT_EQ(container->children().value(), (std::vector<Ref<VXDataContainer>>{parent, container}));
}

TEST(VXDataContainerTests, AForeignContainersFailuresArriveAsErrors) {
  ForeignContainer foreign;
  const auto container = foreign.adapted();
  const auto denied = vx_errorWithDescription("Access denied");

  // Answering with an error object is how the handler reports failure; the adapter must turn it
  // into a failed result.
  foreign.answers["int32NumberForKey:error:"] = denied;
  foreign.answers["setString:forKey:error:"] = denied;
  EXPECT_EQ(container->int32Value("Port").error(), denied);  // the very object, not a copy
  EXPECT_EQ(container->setString("x", "Name").error(), denied);

  // nil or NO without an error object is still a failure, with the generic error.
  const auto absent = container->string("Missing");
  ASSERT_FALSE(absent);
  EXPECT_NE(absent.error(), nullptr);
  // The scripted false stands for NO from a setter, so the value is not stored either.
  foreign.answers["setDouble:forKey:error:"] = false;
  ASSERT_FALSE(container->setDouble(1.5, "Zoom"));
  EXPECT_NE(container->setDouble(1.5, "Zoom").error(), nullptr);
  foreign.answers["rootWithError:"] = Value();
  EXPECT_FALSE(container->root());

  // A value of another kind than asked for is a conversion failure.
  foreign.values["Name"] = 5;
  foreign.values["Port"] = "eighty";
  // The script is consulted before the values, so the denial must go or "eighty" would never be
  // reached.
  foreign.answers.erase("int32NumberForKey:error:");
  EXPECT_EQ(container->string("Name").error(), VXDataContainerErrors::valueConversionError());
  EXPECT_EQ(container->int32Value("Port").error(), VXDataContainerErrors::valueConversionError());
}

// These properties return plain values with no room for an error, so a wrong answer ends the
// program with a message naming the property. EXPECT_DEATH runs the statement in a child process,
// which is why the test can carry on with the next one.
TEST(VXDataContainerTests, AForeignContainerBreakingAPropertyStopsTheProgram) {
  ForeignContainer foreign;
  const auto container = foreign.adapted();
  foreign.answers["id"] = "not a UUID";
  EXPECT_DEATH(container->id(), "VXDataContainer id: expected a UUID");
  foreign.answers["dataKind"] = Value();
  EXPECT_DEATH(container->dataKind(), "VXDataContainer dataKind: answered nil");
  foreign.answers["dataType"] = "terminalConnection";
  EXPECT_DEATH(container->dataType(), "VXDataContainer dataType: ");
}

// Nil is accepted here and read as the none type, unlike a nil dataKind, which stops the program.
TEST(VXDataContainerTests, AForeignContainerThatNamesNoDataTypeHasNone) {
  ForeignContainer foreign;
  const auto container = foreign.adapted();
  foreign.answers["dataType"] = Value();
  EXPECT_EQ(container->dataType(), VXDataType::none());
}

TEST(VXDataContainerTests, AForeignAdapterLivesExactlyAsLongAsItsObject) {
  objc::Weak<VXDataContainer> weak;
  {
    // The inner block ends the life of the foreign object, and the adapter must end with it.
    ForeignContainer foreign;
    weak = foreign.adapted();  // the temporary reference is gone at once
    EXPECT_FALSE(weak.expired());
    // Locking the weak reference and writing shows that the adapter still works, not merely that
    // it exists.
    EXPECT_TRUE(weak.lock()->setString("still here", "Name"));
  }
  EXPECT_TRUE(weak.expired());
}

TEST(VXDataContainerTests, ForeignStoresAndContextsAreUsedThroughTheirInterfaces) {
  const auto child = InMemoryDataContainer::make();
  const auto missing = vx_errorWithDescription("No such container");
  // The handler refers to child and missing by reference; both are declared earlier and so outlive
  // the object.
  const auto storeObject = objc::ForeignObject::make({"VXDataStore"}, [&](objc::Selector selector,
                                                                         std::span<const Value> args) -> Value {
    if (selector.name() == "rootDataContainersWithError:") return objc::Array{Value(child)};
    // The argument is read only after the roots selector has been dealt with, because that one
    // carries no identifier.
    if (objc::from<ns::UUID>(args[0]) == child->id()) return child;
    return missing;
  });
  const auto store = objc::from<Ref<VXDataStore>>(Value(storeObject));
  EXPECT_EQ(store->rootDataContainers().value(), (std::vector<Ref<VXDataContainer>>{child}));
  EXPECT_EQ(store->dataContainer(child->id()).value(), child);
  EXPECT_EQ(store->dataContainer(ns::UUID::random()).error(), missing);

  const auto type = VXDataContextType::make("UnsafeReflection");
  const auto contextObject = objc::ForeignObject::make({"VXDataContext"}, [&](objc::Selector selector,
                                                                             std::span<const Value>) -> Value {
    if (selector.name() == "type") return type;
    if (selector.name() == "localizedReason") return "To show the password";
    // Whatever else is asked, which here is data, answers 42, and the context must pass it on
    // unchanged.
    return 42;
  });
  const auto context = objc::from<Ref<VXDataContext>>(Value(contextObject));
  EXPECT_EQ(context->type(), type);
  EXPECT_EQ(context->localizedReason(), "To show the password");
  EXPECT_TRUE(identical(context->data(), Value(42)));

  // A foreign context reaches a native container as the same object.
  ASSERT_TRUE(child->withinContext(context, [](const Ref<VXDataContainer>&) {}));
  EXPECT_EQ(child->lastContext(), context);
  EXPECT_EQ(child->calls().back(), "withinContext:action:error: UnsafeReflection");
}

}  // namespace
