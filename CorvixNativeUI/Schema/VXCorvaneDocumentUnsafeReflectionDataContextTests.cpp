/*
 * Exercises reads of reflection values from the context object down to the container. Generated
 * getters are called on accessors over three containers: an in-memory one that records its calls,
 * a foreign object that counts them, and one written in C. The tests pin down which selectors a
 * getter sends, which error comes back when the container, the context, the grant or the value is
 * wrong, and what a container can read from the context by selector. The C container arrives
 * through a receiver class registered here, which hands it to the test through a static slot.
 */
#include "CorvixNativeUI/Schema/VXCorvaneDocumentUnsafeReflectionDataContext.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "CorvixNativeUI/Data/VXDataPropertyAccessorErrors.h"
#include "CorvixNativeUI/Data/testdata/c_data_container.h"
#include "CorvixNativeUI/Schema/VXCorvaneDocumentDataContextType.h"
#include "CorvixNativeUI/Schema/VXCorvaneDocumentDataGenerated.h"
#include "CorvixNativeUI/Schema/VXCorvaneDocumentTemporaryDataContext.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Registration.h"
#include "testsupport/InMemoryDataContainer.h"

namespace {

namespace Accessors = VXDataPropertyAccessors::CorvaneDocument;
using Keys = Accessors::Base::UnsafeReflectionDataKeys;
using objc::Ref;

// The context most tests read under. Its authentication is a plain string, converted to a runtime
// value by the call to make.
Ref<VXCorvaneDocumentUnsafeReflectionDataContext> authorised() {
  return VXCorvaneDocumentUnsafeReflectionDataContext::make("Show the effective credential", "pass phrase");
}

// The constants carry the container's spelling: the property effectiveID has the key EffectiveID,
// with a capital first letter.
static_assert(Keys::effectiveHasPassword == "EffectiveHasPassword" && Keys::effectiveID == "EffectiveID");
// Pins the generated result kinds at compile time. The has-password value is text, not a bool,
// which is why a later test stores "yes" for it.
static_assert(std::is_same_v<decltype(std::declval<const Accessors::Base&>().effectiveHasPassword(authorised())),
                             ns::Result<std::string>>);
static_assert(std::is_same_v<decltype(std::declval<const Accessors::Base&>().effectiveKeyContent(authorised())),
                             ns::Result<ns::Data>>);
// Read only: there is no setter.
template <class A>
concept HasReflectionSetter = requires(const A& a) { a.setEffectivePassword(std::string()); };
// Terminal is checked along with the root, so a setter added further down the accessor tree would
// also stop the build.
static_assert(!HasReflectionSetter<Accessors::Base> && !HasReflectionSetter<Accessors::Connection::Terminal>);

TEST(VXCorvaneDocumentUnsafeReflectionDataContextTests, TheContextCarriesItsReasonAndAuthentication) {
  const auto authentication = InMemoryDataContainer::make();  // any object
  const auto context = VXCorvaneDocumentUnsafeReflectionDataContext::make("Export", objc::Value(authentication));
  EXPECT_EQ(context->type(), VXCorvaneDocumentDataContextType::unsafeReflection());
  EXPECT_EQ(context->localizedReason(), "Export");
  // Identity is what counts here: the context must hand back the very object it was given, not a
  // copy or a converted form.
  EXPECT_TRUE(identical(context->data(), objc::Value(authentication)));
  // An empty reason and nil authentication are accepted when the context is made; whether they
  // suffice is left to the container.
  EXPECT_TRUE(VXCorvaneDocumentUnsafeReflectionDataContext::make("", objc::Value())->data().isNil());
}

// Each getter must enter the context first and then read with the operation of its own kind. Three
// getters therefore leave six recorded calls, in pairs: for EffectiveKeyMode, withinContext and
// then int32NumberForKey.
TEST(VXCorvaneDocumentUnsafeReflectionDataContextTests, AGetterReadsUnderTheContextWithItsKind) {
  const auto container = InMemoryDataContainer::make();
  container->put("EffectiveKeyMode", 2);
  container->put("EffectiveHasPassword", "yes");
  container->put("EffectiveKeyContent", ns::Data::fromString("key"));
  // The values are read through a Terminal accessor, which shows that the getters declared on the
  // root are inherited by a nested connection type.
  const Accessors::Connection::Terminal terminal(container);
  const auto context = authorised();
  EXPECT_EQ(terminal.effectiveKeyMode(context), 2);
  EXPECT_EQ(terminal.effectiveHasPassword(context), "yes");
  EXPECT_EQ(terminal.effectiveKeyContent(context), ns::Data::fromString("key"));
  EXPECT_EQ(container->calls(), (std::vector<std::string>{
                                    "withinContext:action:error: unsafeReflection", "int32NumberForKey:error: EffectiveKeyMode",
                                    "withinContext:action:error: unsafeReflection", "stringForKey:error: EffectiveHasPassword",
                                    "withinContext:action:error: unsafeReflection", "dataForKey:error: EffectiveKeyContent"}));
  // The container received the caller's own context object, not one rebuilt from its fields.
  EXPECT_EQ(container->lastContext(), context);
}

// Covers the two early exits of a reflection getter. The foreign container counts each selector
// sent to it, so a count of zero proves that the getter gave up before asking anything.
TEST(VXCorvaneDocumentUnsafeReflectionDataContextTests, WithoutContainerOrContextNothingIsAsked) {
  int calls = 0;
  auto foreign = objc::ForeignObject::make({"VXDataContainer"}, [&](objc::Selector, std::span<const objc::Value>) {
    ++calls;
    return objc::Value();
  });
  const Accessors::Base base(objc::from<Ref<VXDataContainer>>(objc::Value(foreign)));
  // The container is still alive here, so the failure can come only from the missing context.
  const auto noContext = base.effectivePassword(nullptr);
  ASSERT_FALSE(noContext);
  ASSERT_NE(noContext.error(), nullptr);
  EXPECT_EQ(calls, 0);

  // Drops the last strong reference. The accessor does not keep its container alive, so from here
  // on it finds none.
  foreign.reset();
  EXPECT_EQ(base.effectivePassword(authorised()).error(), VXDataPropertyAccessorErrors::dataContainerNilError());
  EXPECT_EQ(base.isConnected(authorised()).error(), VXDataPropertyAccessorErrors::dataContainerNilError());
  // Container and context are both missing here; the container's error wins because the getter
  // checks it first.
  EXPECT_EQ(base.listInfoPath(nullptr).error(), VXDataPropertyAccessorErrors::dataContainerNilError());
  EXPECT_EQ(calls, 0);
}

// Walks one value through three failures: the container refuses the context, grants it without
// running the action, and runs the action on a value of the wrong kind.
TEST(VXCorvaneDocumentUnsafeReflectionDataContextTests, ARefusalOrAnUnrunActionFailsTheGetter) {
  const auto container = InMemoryDataContainer::make();
  container->put("EffectivePassword", "hunter2");
  const Accessors::Credential credential(container);

  const auto refused = vx_errorWithDescription("The authentication is not valid");
  container->refuseContexts(refused);
  // The container's own error object comes back, neither wrapped nor replaced.
  EXPECT_EQ(credential.effectivePassword(authorised()).error(), refused);
  EXPECT_EQ(credential.objectTypeHierarchy(authorised()).error(), refused);

  container->runActionWith({});  // grants, never runs the action
  // A grant alone is no success: with the action never run there is no value to return, and the
  // getter must report that instead of an empty string.
  const auto unknown = credential.effectivePassword(authorised());
  ASSERT_FALSE(unknown);
  EXPECT_EQ(unknown.error()->localizedDescription(), "Unknown Error");

  // The secret never reaches an error's text.
  container->runActionWith({container});
  // Stores bytes under a key that is read as text, so the read fails while the secret is at hand
  // and could slip into the error's description.
  container->put("EffectivePassword", ns::Data::fromString("hunter2"));
  const auto wrongKind = credential.effectivePassword(authorised());
  ASSERT_FALSE(wrongKind);
  EXPECT_EQ(wrongKind.error()->description().find("hunter2"), std::string::npos);
}

// Receives the container made in C as every native class does: as an argument of a selector.
Ref<VXDataContainer>& received() {
  // The class method's lambda captures nothing, so it and the test can meet only in static
  // storage.
  static Ref<VXDataContainer> container;
  return container;
}
// Registered at namespace scope, so the class exists by the time the test looks it up by name.
const objc::ClassRegistration receiver{{
    .name = "VXCorvaneDocumentReflectionTestReceiver",
    .classMethods = {{"takeContainer:", [](Ref<VXDataContainer> c) { received() = std::move(c); }}},
}};

// Runs the whole path against a container that knows the context only through selectors, and asks
// that container afterwards what it read for type, reason and data.
TEST(VXCorvaneDocumentUnsafeReflectionDataContextTests, AContainerWrittenInCReadsTheContextBySelector) {
  c_data_container* c = c_data_container_create();
  c_data_container_put(c, "ObjectType", vx_string("RDPConfiguration"));
  vx_value* cls = vx_class("VXCorvaneDocumentReflectionTestReceiver");
  vx_value* object = c_data_container_object(c);
  vx_release(vx_send(cls, "takeContainer:", &object, 1, nullptr));
  vx_release(cls);
  // Empties the static slot while taking the container, so the slot does not hold it beyond this
  // test.
  const Ref<VXDataContainer> container = std::exchange(received(), nullptr);
  const Accessors::Base base(container);

  const auto authentication = InMemoryDataContainer::make();
  const auto context = VXCorvaneDocumentUnsafeReflectionDataContext::make("Inspect", objc::Value(authentication));
  EXPECT_EQ(base.objectType(context), "RDPConfiguration");
  EXPECT_STREQ(vx_string_value(c_data_container_last_context(c, "type")), "unsafeReflection");
  EXPECT_STREQ(vx_string_value(c_data_container_last_context(c, "localizedReason")), "Inspect");
  vx_value* data = c_data_container_last_context(c, "data");
  ASSERT_EQ(vx_kind_of(data), VX_OBJECT);
  // The authentication object reaches C with its class intact, not flattened into text.
  EXPECT_STREQ(vx_class_name(data), "InMemoryDataContainer");

  // The temporary context reads the same way, with nil data.
  EXPECT_EQ(container->stringWithinContext("ObjectType", VXCorvaneDocumentTemporaryDataContext::shared()),
            "RDPConfiguration");
  EXPECT_STREQ(vx_string_value(c_data_container_last_context(c, "type")), "temporary");
  EXPECT_STREQ(vx_string_value(c_data_container_last_context(c, "localizedReason")), "");
  EXPECT_EQ(vx_kind_of(c_data_container_last_context(c, "data")), VX_NIL);

  vx_value* errorClass = vx_class("NSError");
  vx_value* message = vx_string("refused by the C container");
  c_data_container_refuse(c, vx_send(errorClass, "vx_errorWithDescription:", &message, 1, nullptr));
  vx_release(message);
  vx_release(errorClass);
  // An error made in C travels back through the getter with its description unchanged.
  const auto refused = base.effectiveID(context);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error()->localizedDescription(), "refused by the C container");

  c_data_container_release_object(c);
  c_data_container_destroy(c);
}

}  // namespace
