/*
 * Checks the sort record, its number and label conversions, and the resources object that names
 * the custom fields. Records and resources are also built by selector through the runtime, which
 * exercises their registration as well as their C++ methods. A recording localizer returns or
 * replaces the keys it is asked for and counts the requests.
 */
#include "CorvixNativeUI/UI/Specialized/Sort/DataModel/VXCorvaneSortSettings.h"

#include <gtest/gtest.h>

#include "CorvixNativeUI/UI/Specialized/Sort/DataModel/VXCorvaneSortSettingsViewControllerResources.h"
#include "Platform/ObjC/Class.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/RecordingLocalizer.h"

namespace {

using C = VXCorvaneSortSettings;
using Criteria = C::SortCriteria;
using Direction = C::SortDirection;

// The names stand for fields 1 to 10 in order: field 2 is empty, field 4 is two blanks and field
// 10 is "Tenth", which covers each branch of the label code.
objc::Ref<VXCorvaneSortSettingsViewControllerResources> resources() {
  return VXCorvaneSortSettingsViewControllerResources::make(
      ns::Image::make({16, 16}), {"Location", "", "Owner", "  ", "", "", "", "", "", "Tenth"});
}

TEST(VXCorvaneSortSettingsTests, ARecordKeepsItsValuesAsGivenThroughTheRuntime) {
  // The third direction is 7, which no enumerator has, to show that the record does not check what
  // it stores.
  const objc::Value made = objc::send(
      objc::send(objc::Value(objc::getClass("VXCorvaneSortSettings")), "alloc"),
      "initWithSortCriteria1:sortDirection1:sortCriteria2:sortDirection2:sortCriteria3:sortDirection3:applyToSubfolders:",
      std::int32_t(5), std::int32_t(2), std::int32_t(0), std::int32_t(1), std::int32_t(0), std::int32_t(7), true);
  // The flag is compared as a number too, so true is expected as 1.
  const std::vector<std::pair<const char*, std::int64_t>> expected = {
      {"sortCriteria1", 5}, {"sortDirection1", 2}, {"sortCriteria2", 0}, {"sortDirection2", 1},
      {"sortCriteria3", 0}, {"sortDirection3", 7}, {"applyToSubfolders", 1},
  };
  for (const auto& [selector, value] : expected) EXPECT_EQ(objc::send(made, selector).int64Value(), value) << selector;
  EXPECT_EQ(C::makeSortDirection(7), std::nullopt) << "the record keeps 7, the enumeration refuses it";
}

TEST(VXCorvaneSortSettingsTests, CriteriaAndDirectionsAreTheirSixteenAndTwoNumbers) {
  std::vector<std::int32_t> accepted;
  // The range takes in negative numbers, the gap between 5 and 101, and numbers beyond 110.
  for (std::int32_t raw = -2; raw <= 200; ++raw)
    if (const auto criteria = C::makeSortCriteria(raw)) {
      EXPECT_EQ(static_cast<std::int32_t>(*criteria), raw);
      accepted.push_back(raw);
    }
  // One list serves both checks: the numbers accepted in rising order, and the order in which the
  // keys are listed.
  const std::vector<std::int32_t> all = {0, 1, 2, 3, 4, 5, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110};
  EXPECT_EQ(accepted, all);
  std::vector<std::int32_t> listed;
  for (const auto criteria : C::allSortCriteria()) listed.push_back(static_cast<std::int32_t>(criteria));
  EXPECT_EQ(listed, all) << "allCases in pop-up order";
  EXPECT_EQ(C::makeSortCriteria(6), std::nullopt);
  EXPECT_EQ(C::makeSortCriteria(100), std::nullopt);
  EXPECT_EQ(C::makeSortCriteria(110), Criteria::customField10);
  EXPECT_EQ(C::makeSortDirection(1), Direction::ascending);
  EXPECT_EQ(C::makeSortDirection(2), Direction::descending);
  EXPECT_EQ(C::makeSortDirection(0), std::nullopt);
  EXPECT_EQ(C::allSortDirections, (std::array{Direction::ascending, Direction::descending}));
}

TEST(VXCorvaneSortSettingsTests, LabelsComeFromTheLocalizerAndTheCustomFieldNames) {
  RecordingLocalizer keys;
  const auto given = resources();
  const std::vector<std::pair<Criteria, std::string>> labels = {
      {Criteria::none, "None"},
      {Criteria::objectType, "Object Type"},
      {Criteria::favorite, "Favorite"},
      {Criteria::customField1, "Custom Field 1 (Location)"},
      {Criteria::customField2, "Custom Field 2"},
      {Criteria::customField3, "Custom Field 3 (Owner)"},
      {Criteria::customField4, "Custom Field 4 (  )"},
      {Criteria::customField10, "Custom Field 10 (Tenth)"},
  };
  // The localizer is asked for "Custom Field" without the number, which is added afterwards
  // together with the name.
  for (const auto& [criteria, label] : labels) EXPECT_EQ(C::localizedLabel(criteria, *keys.localizer(), *given), label);

  // Only "Descending" is translated; other keys come back unchanged, so ascending stays
  // "Ascending".
  RecordingLocalizer german([](const std::string& key) { return key == "Descending" ? "Absteigend" : key; });
  EXPECT_EQ(C::localizedLabel(Direction::descending, *german.localizer()), "Absteigend");
  EXPECT_EQ(C::localizedLabel(Direction::descending, *german.localizer()), "Absteigend");
  EXPECT_EQ(C::localizedLabel(Direction::ascending, *german.localizer()), "Ascending");
  // Two descending labels were made, so a label kept from the first call would leave this count at
  // 1.
  EXPECT_EQ(german.count("Descending"), 2u) << "asked on every call";
}

TEST(VXCorvaneSortSettingsTests, ResourcesNameTheTenFieldsAndNothingElse) {
  const auto given = resources();
  // Fields are numbered from 1, so 0 and 11 lie just outside the ten.
  EXPECT_EQ(given->customFieldName(0), std::nullopt);
  EXPECT_EQ(given->customFieldName(11), std::nullopt);
  EXPECT_EQ(given->customFieldName(-1), std::nullopt);
  EXPECT_EQ(given->customFieldName(10), "Tenth");
  // The empty name is returned as such; it is localizedLabel that leaves it out.
  EXPECT_EQ(given->customFieldName(2), "") << "an empty name is a name";

  // From the bridge: nil names read as empty, a nil image is refused.
  const objc::Value cls(objc::getClass("VXCorvaneSortSettingsViewControllerResources"));
  const char* selector =
      "initWithHeaderImage:customField1Name:customField2Name:customField3Name:customField4Name:customField5Name:"
      "customField6Name:customField7Name:customField8Name:customField9Name:customField10Name:";
  const objc::Value image(ns::Image::make({8, 8}));
  // The second name is passed as nil and must read back as an empty string below.
  const objc::Value made = objc::send(objc::send(cls, "alloc"), selector, image, "One", objc::Value(), "Three", "", "",
                                      "", "", "", "", "Ten");
  // The string is tested before it is read, so a missing name fails the comparison as "?" instead
  // of dereferencing nothing.
  EXPECT_EQ(objc::send(made, "customField1Name").string() ? *objc::send(made, "customField1Name").string() : "?", "One");
  EXPECT_EQ(*objc::send(made, "customField2Name").string(), "");
  EXPECT_EQ(*objc::send(made, "customField10Name").string(), "Ten");
  // Compares object identity: the very image passed in must come back, not an equal copy.
  EXPECT_EQ(objc::send(made, "headerImage").object()->get(), image.object()->get());
  // The ten names are valid here, which leaves the nil image as the cause of the exception.
  EXPECT_THROW(objc::send(objc::send(cls, "alloc"), selector, objc::Value(), "", "", "", "", "", "", "", "", "", ""),
               ns::Exception);
}

TEST(VXCorvaneSortSettingsDeathTests, PlainInitStopsTheProgram) {
  // The threadsafe style starts the test program anew for the dying child instead of relying on a
  // bare fork, which is unreliable once other threads run.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The last argument is a pattern for the child's error output, so the program must stop with a
  // message that contains "init".
  EXPECT_DEATH(objc::send(objc::Value(objc::getClass("VXCorvaneSortSettings")), "init"), "init");
  EXPECT_DEATH(objc::send(objc::Value(objc::getClass("VXCorvaneSortSettingsViewControllerResources")), "init"), "init");
}

}  // namespace
