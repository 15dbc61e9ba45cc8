/*
 * Runs a page group through the runtime with a page implemented as a foreign object, then reads
 * everything back through the C++ interface.
 */
#include "CorvixNativeUI/Data/UIDataPage/VXUIDataPageGroup.h"

#include <gtest/gtest.h>

#include "CorvixNativeUI/Data/UIDataPage/VXUIDataPagesContainer.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/InMemoryDataContainer.h"

namespace {

using objc::Ref;

TEST(VXUIDataPageGroupTests, AGroupHoldsPagesOfTheManagedProgramByName) {
  const auto bindings = VXUIDataBindingsContainer::make({});
  const ns::UUID id = ns::UUID::random();
  // The lambda answers each selector sent to the page; it captures by reference, so id and
  // bindings must outlive the calls below.
  const auto page = objc::ForeignObject::make({"VXUIDataPage"}, [&](objc::Selector s, std::span<const objc::Value> args) {
    const std::string name = s.name();
    if (name == "id") return objc::Value(id);
    // Reading "General" later proves that the container argument arrived and was not nil.
    if (name == "nameForDataContainer:") return objc::Value(args[0].isNil() ? "none" : "General");
    if (name == "bindingsContainer") return objc::Value(bindings);
    // Selectors not handled above, such as view, answer nil, which reads back as a null reference.
    return objc::Value();
  });
  const auto group = objc::send(objc::getClass("VXUIDataPageGroup"), "initWithName:dataPages:", "Connection",
                                objc::Array{objc::Value(page)});
  EXPECT_EQ(objc::send<std::string>(group, "name"), "Connection");
  const auto pages = objc::send<std::vector<Ref<VXUIDataPage>>>(group, "dataPages");
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0]->id(), id);
  EXPECT_EQ(pages[0]->nameForDataContainer(InMemoryDataContainer::make()), "General");
  EXPECT_EQ(pages[0]->bindingsContainer(), bindings);
  EXPECT_EQ(pages[0]->view(), nullptr);
  EXPECT_NE(objc::getProtocol("VXUIDataPagesContainer"), nullptr);
  // The death check runs in a child process, so the abort doesn't end this test.
  EXPECT_DEATH(objc::send(objc::getClass("VXUIDataPageGroup"), "init"),
               "VXUIDataPageGroup: init\\(\\) has not been implemented");
}

}  // namespace
