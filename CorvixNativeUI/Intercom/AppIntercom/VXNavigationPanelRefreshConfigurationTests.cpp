/*
 * Tests the refresh configuration through the Objective-C runtime, and the two enum makers by
 * direct call. Messages go by selector string to the class found by name, so the registration is
 * checked along with the C++ code behind it. fieldsOf reads an object back into a plain Fields
 * value, which lets a test compare all five fields in one equality check.
 */
#include "CorvixNativeUI/Intercom/AppIntercom/VXNavigationPanelRefreshConfiguration.h"

#include <gtest/gtest.h>

#include "CorvixNativeUI/Intercom/AppIntercom/VXConnectionStatus.h"
#include "CorvixNativeUI/Intercom/AppIntercom/VXObjectSelectionUIKind.h"
#include "Platform/ObjC/Send.h"

namespace {

// The member order follows the initializer's arguments, so expected values can be written as brace
// lists; the defaulted operator== compares every member.
struct Fields {
  std::string filter;
  bool userInitiated, keepFilter, keepSelection, reloadDocumentContent;
  friend bool operator==(const Fields&, const Fields&) = default;
};

Fields fieldsOf(const objc::Value& configuration) {
  return {objc::send<std::string>(configuration, "filter"), objc::send<bool>(configuration, "userInitiated"),
          objc::send<bool>(configuration, "keepFilter"), objc::send<bool>(configuration, "keepSelection"),
          objc::send<bool>(configuration, "reloadDocumentContent")};
}

const objc::Class* configurationClass() { return objc::getClass("VXNavigationPanelRefreshConfiguration"); }

TEST(VXNavigationPanelRefreshConfigurationTests, PresetsAreSharedAndHoldTheirValues) {
  const struct {
    const char* preset;
    Fields fields;
  } cases[] = {
      {"defaultConfiguration", {"", false, false, false, false}},
      {"configurationForKeepingFilterAndSelection", {"", false, true, true, false}},
      {"userInitiatedConfiguration", {"", true, false, false, false}},
      {"userInitiatedForcedRefreshConfiguration", {"", true, false, false, true}},
  };
  for (const auto& c : cases) {
    const objc::Value first = objc::send(configurationClass(), c.preset);
    // Two sends must give the very same object; equal fields alone would also hold for a preset
    // rebuilt on each call. The streamed name tells which row failed.
    EXPECT_TRUE(objc::identical(first, objc::send(configurationClass(), c.preset))) << c.preset;
    EXPECT_EQ(fieldsOf(first), c.fields) << c.preset;
  }
}

TEST(VXNavigationPanelRefreshConfigurationTests, FactoriesMakeANewObjectOnEveryCall) {
  const objc::Value a = objc::send(configurationClass(), "configurationWithFilter:", "web");
  const objc::Value b = objc::send(configurationClass(), "configurationWithFilter:", "web");
  EXPECT_FALSE(objc::identical(a, b));
  EXPECT_EQ(fieldsOf(a), fieldsOf(b));
  EXPECT_EQ(fieldsOf(a), (Fields{"web", false, false, false, false}));
  // An empty filter gives the same fields as the default preset, though in a separate object.
  EXPECT_EQ(fieldsOf(objc::send(configurationClass(), "configurationWithFilter:", "")),
            fieldsOf(objc::send(configurationClass(), "defaultConfiguration")));
  EXPECT_EQ(fieldsOf(objc::send(configurationClass(), "configurationWithUserInitiatedFilter:", "db")),
            (Fields{"db", true, false, false, false}));
  // The mixed flags false, true, false, true would expose two neighbouring arguments being
  // swapped.
  EXPECT_EQ(fieldsOf(objc::send(configurationClass(),
                                "initWithFilter:userInitiated:keepFilter:keepSelection:reloadDocumentContent:", "x",
                                false, true, false, true)),
            (Fields{"x", false, true, false, true}));
}

TEST(VXNavigationPanelRefreshConfigurationDeathTests, ThePlainInitializerIsNotAvailable) {
  // The pattern is a regular expression, hence the escaped parentheses.
  EXPECT_DEATH(objc::send(configurationClass(), "init"),
               "VXNavigationPanelRefreshConfiguration: init\\(\\) has not been implemented");
}

TEST(VXIntercomEnumerationTests, RawValuesOutsideTheCasesMakeNothing) {
  EXPECT_EQ(makeVXObjectSelectionUIKind(0), VXObjectSelectionUIKind::unspecified);
  EXPECT_EQ(makeVXObjectSelectionUIKind(2), VXObjectSelectionUIKind::navigationPanel);
  // Values just past the ends are tried: 3 and -1 for the signed kind, 4 for the unsigned status.
  EXPECT_EQ(makeVXObjectSelectionUIKind(3), std::nullopt);
  EXPECT_EQ(makeVXObjectSelectionUIKind(-1), std::nullopt);
  EXPECT_EQ(makeVXConnectionStatus(3), VXConnectionStatus::status3);
  EXPECT_EQ(makeVXConnectionStatus(4), std::nullopt);
}

}  // namespace
