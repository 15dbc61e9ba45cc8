/*
 * Drives a container written in C through the native interface, to show that typed access, context
 * access and weak references work across that boundary. Each test puts values in on the C side and
 * reads them through the adapted container, or writes natively and looks at the C side. Handles
 * become native references by being sent as arguments to a small registered class, which parks
 * them in static slots until take() empties the slot.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "CorvixNativeUI/Data/VXDataContainer.h"
#include "CorvixNativeUI/Data/testdata/c_data_container.h"
#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "testsupport/SimpleDataContext.h"

namespace {

using objc::Ref;

// Receives objects made in C the way every native class does: as arguments of a selector.
struct TestDataReceiver {
  // The slot is static because the class methods below capture nothing and have no other place to
  // leave what they received.
  static Ref<VXDataContainer>& container() {
    static Ref<VXDataContainer> received;
    return received;
  }
  static ns::ErrorRef& error() {
    static ns::ErrorRef received;
    return received;
  }
};

// Registration happens during static initialization, so the class can be looked up by name once a
// test runs.
const objc::ClassRegistration receiver{{
    .name = "TestDataReceiver",
    .classMethods = {{"takeContainer:", [](Ref<VXDataContainer> c) { TestDataReceiver::container() = std::move(c); }},
                     {"takeError:", [](ns::ErrorRef e) { TestDataReceiver::error() = std::move(e); }}},
}};

class VXDataContainerFromCTests : public ::testing::Test {
 protected:
  // The C container is destroyed after the test body has ended, when the body's own native
  // references are already gone.
  ~VXDataContainerFromCTests() override { c_data_container_destroy(c); }

  template <class T>
  static T take(const char* selector, vx_value* handle, T& slot) {
    // The class handle and the result of the send are released here; the argument handle is left
    // alone. Exchanging the slot with nullptr matters too: a reference left behind in the static
    // would keep the object alive into later tests and defeat the weak reference test.
    vx_value* cls = vx_class("TestDataReceiver");
    vx_release(vx_send(cls, selector, &handle, 1, nullptr));
    vx_release(cls);
    return std::exchange(slot, nullptr);
  }
  Ref<VXDataContainer> container() const {
    return take("takeContainer:", c_data_container_object(c), TestDataReceiver::container());
  }
  static ns::ErrorRef error(vx_value* handle) { return take("takeError:", handle, TestDataReceiver::error()); }

  c_data_container* const c = c_data_container_create();
  const Ref<SimpleDataContext> context = SimpleDataContext::make(VXDataContextType::make("Temporary"));
};

TEST_F(VXDataContainerFromCTests, TypedGettersAndSettersReachAContainerWrittenInC) {
  // Both numbers are stored as another kind than they are read as: 2 reads as true, and 3.9 loses
  // its fraction and reads as 3.
  c_data_container_put(c, "Flag", vx_int(2));
  c_data_container_put(c, "Port", vx_double(3.9));
  const auto native = container();
  ASSERT_NE(native, nullptr);
  EXPECT_EQ(native->boolValue("Flag"), true);
  EXPECT_EQ(native->int32Value("Port"), 3);
  EXPECT_EQ(native->dataKind(), VXDataKind::none());

  ASSERT_TRUE(native->setString("Server", "Name"));
  EXPECT_STREQ(vx_string_value(c_data_container_get(c, "Name")), "Server");
  EXPECT_EQ(native->string("Name"), "Server");

  const ns::ErrorRef missing = error(c_data_container_missing_error(c));
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(native->int32Value("Absent").error(), missing);  // the C side's own error object
  EXPECT_EQ(native->string("Absent").error(), missing);
}

TEST_F(VXDataContainerFromCTests, OperationsWithinAContextReachAContainerWrittenInC) {
  c_data_container_put(c, "Name", vx_string("Server"));
  const auto native = container();
  EXPECT_EQ(native->stringWithinContext("Name", context), "Server");
  ASSERT_TRUE(native->setInt64WithinContext(7, "Size", context));
  EXPECT_EQ(vx_int_value(c_data_container_get(c, "Size")), 7);
  EXPECT_EQ(native->int64WithinContext("Size", context), 7);

  vx_value* cls = vx_class("NSError");
  vx_value* message = vx_string("refused by C");
  vx_value* refusal = vx_send(cls, "vx_errorWithDescription:", &message, 1, nullptr);
  vx_release(message);
  vx_release(cls);
  // The native reference is taken before the handle goes to the C container, so the test can
  // compare identity afterwards.
  const ns::ErrorRef refused = error(refusal);
  c_data_container_refuse(c, refusal);
  EXPECT_EQ(native->stringWithinContext("Name", context).error(), refused);
  EXPECT_EQ(native->setStringWithinContext("x", "Name", context).error(), refused);
  // A refused write must leave the earlier value in place.
  EXPECT_STREQ(vx_string_value(c_data_container_get(c, "Name")), "Server");
}

TEST_F(VXDataContainerFromCTests, AWeakReferenceLapsesWhenTheCObjectIsReleased) {
  // The strong reference from container() is a temporary that ends with this statement, so only
  // the C side keeps the object alive.
  const objc::Weak<VXDataContainer> weak = container();
  EXPECT_FALSE(weak.expired());
  c_data_container_release_object(c);
  EXPECT_TRUE(weak.expired());
}

}  // namespace
