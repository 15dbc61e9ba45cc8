/*
 * Checks the identifiers of document kinds and types, using tables expanded from the same macro
 * lists that declare them. Each must be one shared object whose raw value is its name, whether
 * reached by native getter, by class method or from several threads at once. A fixture then
 * repeats this through the C interface, collecting the handles it receives and releasing them at
 * the end of each test.
 */
#include <gtest/gtest.h>

#include <thread>
#include <type_traits>
#include <vector>

#include "CorvixNativeUI/Schema/VXCorvaneDocumentDataKind.h"
#include "CorvixNativeUI/Schema/VXCorvaneDocumentDataType.h"
#include "Platform/ObjC/Send.h"
#include "Platform/ObjC/vx_bridge.h"

namespace {

static_assert(std::is_same_v<VXDataKind::corvaneDocument, VXCorvaneDocumentDataKind>);
static_assert(std::is_same_v<VXDataType::corvaneDocument, VXCorvaneDocumentDataType>);

// Pairs the spelling of an identifier with its getter. The name serves as expected raw value, as
// selector and as trace text, so one loop can check a whole list.
template <class Identifier>
struct Named {
  const char* name;
  const objc::Ref<Identifier>& (*get)();
};

#define VX_NAMED_KIND(name) {#name, &VXCorvaneDocumentDataKind::name},
#define VX_NAMED_TYPE(name) {#name, &VXCorvaneDocumentDataType::name},
// A new entry in a macro list lands in these tables by itself; only the two counts in the next
// test have to be changed by hand.
const std::vector<Named<VXDataKind>> kinds = {VX_CORVANE_DOCUMENT_DATA_KINDS(VX_NAMED_KIND)};
const std::vector<Named<VXDataType>> types = {VX_CORVANE_DOCUMENT_DATA_TYPES(VX_NAMED_TYPE)};

TEST(VXCorvaneDocumentDataIdentifiersTests, EachValueIsOneObjectWithItsNameAsRawValue) {
  ASSERT_EQ(kinds.size(), 7u);
  ASSERT_EQ(types.size(), 31u);
  const auto check = [](const char* className, const auto& values) {
    const objc::Class& cls = objc::requireClass(className);
    EXPECT_EQ(cls.superclass(), &objc::requireClass("NSObject"));
    for (const auto& value : values) {
      SCOPED_TRACE(value.name);
      const auto& native = value.get();
      ASSERT_NE(native, nullptr);
      EXPECT_EQ(native->rawValue(), value.name);
      // A second call must give the same object, not merely an equal one.
      EXPECT_EQ(native, value.get());
      // The class method named after the identifier must return the very object the native getter
      // returns, and do so again when sent twice.
      EXPECT_TRUE(identical(objc::send(&cls, value.name), objc::Value(native)));
      EXPECT_TRUE(identical(objc::send(&cls, value.name), objc::send(&cls, value.name)));
    }
  };
  check("VXCorvaneDocumentDataKind", kinds);
  check("VXCorvaneDocumentDataType", types);
  EXPECT_EQ(VXDataType::corvaneDocument::folder(), VXCorvaneDocumentDataType::folder());
  EXPECT_EQ(VXDataKind::corvaneDocument::connection(), VXCorvaneDocumentDataKind::connection());
}

// Eight threads read all the identifiers, and each must see the same addresses, which fails if two
// threads could each make their own object.
TEST(VXCorvaneDocumentDataIdentifiersTests, ConcurrentFirstReadsMakeOneObjectEach) {
  std::vector<std::vector<const void*>> seen(8);
  std::vector<std::jthread> readers;
  // Every thread appends only to its own list. The outer vector has its full size before the first
  // thread starts, so these references stay valid.
  for (auto& mine : seen)
    readers.emplace_back([&mine] {
      for (const auto& kind : kinds) mine.push_back(kind.get().get());
      for (const auto& type : types) mine.push_back(type.get().get());
    });
  // Destroying a jthread joins it, so all lists are complete before they are compared.
  readers.clear();
  for (const auto& other : seen) EXPECT_EQ(other, seen.front());
}

// As the managed program reaches them: by class name and selector through the C interface.
class VXCorvaneDocumentDataFromCTests : public ::testing::Test {
 protected:
  // Releasing in the destructor also covers a test that a failed ASSERT ends early.
  ~VXCorvaneDocumentDataFromCTests() override {
    for (vx_value* handle : handles) vx_release(handle);
  }
  vx_value* keep(vx_value* handle) {
    handles.push_back(handle);
    return handle;
  }
  // Without an argument the call passes a null array and a count of 0. The result is kept for
  // release, so sends can be nested without naming each handle.
  vx_value* send(vx_value* receiver, const char* selector, vx_value* argument = nullptr) {
    return keep(vx_send(receiver, selector, argument ? &argument : nullptr, argument ? 1 : 0, nullptr));
  }
  std::vector<vx_value*> handles;
};

TEST_F(VXCorvaneDocumentDataFromCTests, ValuesAreSharedAndCompareByRawValue) {
  vx_value* typeClass = keep(vx_class("VXCorvaneDocumentDataType"));
  vx_value* kindClass = keep(vx_class("VXCorvaneDocumentDataKind"));
  ASSERT_EQ(vx_kind_of(typeClass), VX_CLASS);
  ASSERT_EQ(vx_kind_of(kindClass), VX_CLASS);

  vx_value* server = send(typeClass, "corvaneServer");
  EXPECT_STREQ(vx_string_value(send(server, "rawValue")), "corvaneServer");
  EXPECT_STREQ(vx_class_name(server), "VXDataType");
  EXPECT_TRUE(vx_identical(server, send(typeClass, "corvaneServer")));

  vx_value* kindBase = send(kindClass, "base");
  vx_value* typeBase = send(typeClass, "base");
  // "base" is both a kind and a type. The two are separate objects of different classes, yet
  // equal, since only raw values are compared; equal objects must then also have equal hashes.
  EXPECT_FALSE(vx_identical(kindBase, typeBase));
  EXPECT_TRUE(vx_bool_value(send(kindBase, "isEqual:", typeBase)));
  EXPECT_EQ(vx_uint_value(send(kindBase, "hash")), vx_uint_value(send(typeBase, "hash")));

  vx_value* name = keep(vx_string("terminalConnection"));
  vx_value* apart = send(keep(vx_class("VXDataType")), "initWithRawValue:", name);
  vx_value* shared = send(typeClass, "terminalConnection");
  EXPECT_FALSE(vx_identical(apart, shared));
  EXPECT_TRUE(vx_bool_value(send(apart, "isEqual:", shared)));

  EXPECT_EQ(vx_kind_of(send(typeClass, "new")), VX_OBJECT);
  // none belongs to VXDataType itself and is not among the document types.
  EXPECT_FALSE(vx_responds(typeClass, "none"));
  // The groups are native only.
  EXPECT_TRUE(vx_responds(keep(vx_class("VXDataType")), "none"));
  EXPECT_FALSE(vx_responds(keep(vx_class("VXDataType")), "corvaneDocument"));
  EXPECT_FALSE(vx_responds(keep(vx_class("VXDataKind")), "corvaneDocument"));
}

// As equality ignores whether an identifier is a kind or a type, every document value is compared
// with both nones.
TEST_F(VXCorvaneDocumentDataFromCTests, NeitherNoneIsAmongTheDocumentValues) {
  vx_value* kindNone = send(keep(vx_class("VXDataKind")), "none");
  vx_value* typeNone = send(keep(vx_class("VXDataType")), "none");
  const auto check = [&](const char* className, const auto& values) {
    vx_value* cls = keep(vx_class(className));
    for (const auto& value : values) {
      SCOPED_TRACE(value.name);
      vx_value* document = send(cls, value.name);
      EXPECT_FALSE(vx_bool_value(send(document, "isEqual:", kindNone)));
      EXPECT_FALSE(vx_bool_value(send(document, "isEqual:", typeNone)));
      EXPECT_FALSE(vx_bool_value(send(document, "isEmpty")));
    }
  };
  check("VXCorvaneDocumentDataKind", kinds);
  check("VXCorvaneDocumentDataType", types);
}

}  // namespace
