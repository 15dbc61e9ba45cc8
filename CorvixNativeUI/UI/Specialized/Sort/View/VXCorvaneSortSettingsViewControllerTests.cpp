/*
 * Tests the sort settings controller by really loading its view, partly through C++ calls and
 * partly through Objective-C messages, so that the registered selectors are exercised too. Static
 * initialisation registers altered interface files, which build the normal view and then change
 * its outlets; a test chooses one by name through C::make. The recording localizer answers with
 * the key itself unless told otherwise, so titles can be compared with the English texts. Fixture
 * helpers flatten pop-ups and settings records into plain vectors for comparison.
 */
#include "CorvixNativeUI/UI/Specialized/Sort/View/VXCorvaneSortSettingsViewController.h"

#include <gtest/gtest.h>

#include "Platform/AppKit/InterfaceBuilders.h"
#include "Platform/AppKit/Window.h"
#include "Platform/ObjC/Class.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/RecordingLocalizer.h"

namespace {

using C = VXCorvaneSortSettingsViewController;
using Settings = VXCorvaneSortSettings;

// Variants of the interface file: the real one changed after it was built.
objc::Ref<ns::Window> variant(const objc::Id& owner, void (*change)(C&)) {
  // The normal builder connects the outlets first, then the change alters them, all before
  // viewDidLoad fills the view. A window comes back only if the owner is the controller, which is
  // what makes the static cast below valid.
  auto window = ns::InterfaceBuilders::build(C::interfaceFileName, owner);
  if (window) change(*std::static_pointer_cast<C>(owner));
  return window;
}
// Registered during static initialisation, so the names exist before a test asks for them. The
// changes capture nothing because variant takes a plain function pointer.
const bool variants = [] {
  ns::InterfaceBuilders::add("SortViewWithItemsAndFewOutlets", [](const objc::Id& owner) {
    return variant(owner, [](C& c) {
      // These items get a title but no number, so they also show how an item without one is read.
      c.popupButtonSortCriteria1()->addItemWithTitle("Builder's own");
      c.popupButtonSortOrder2()->addItemWithTitle("Builder's order");
      // Clearing an outlet only disconnects it; the control itself stays in the window. The four
      // cleared here are optional, so loading still succeeds.
      c.setTextFieldHeader(nullptr);
      c.setTextFieldSortCriteria2Label(nullptr);
      c.setCheckBoxApplyToSubfolders(nullptr);
      c.setCheckBoxSetAsNewDefaultSortSettings(nullptr);
    });
  });
  // This variant and the two after it each lack one required outlet and serve the death test. The
  // image is checked first, in viewDidLoad, before any text is set.
  ns::InterfaceBuilders::add("SortViewWithoutHeaderImage", [](const objc::Id& owner) {
    return variant(owner, [](C& c) { c.setImageViewHeader(nullptr); });
  });
  // The third direction pop-up is the last outlet fillPopUps checks, so loading gets through the
  // others before it stops.
  ns::InterfaceBuilders::add("SortViewWithoutThirdOrder", [](const objc::Id& owner) {
    return variant(owner, [](C& c) { c.setPopupButtonSortOrder3(nullptr); });
  });
  ns::InterfaceBuilders::add("SortViewWithoutFirstCriteria", [](const objc::Id& owner) {
    return variant(owner, [](C& c) { c.setPopupButtonSortCriteria1(nullptr); });
  });
  return true;
}();

// Field 3 has a proper name and field 4 two spaces. Only an empty name counts as unnamed, so field
// 4 is expected as "Custom Field 4 (  )".
objc::Ref<VXCorvaneSortSettingsViewControllerResources> resources() {
  return VXCorvaneSortSettingsViewControllerResources::make(ns::Image::make({32, 32}),
                                                            {"", "", "Owner", "  ", "", "", "", "", "", ""});
}

// The empty string at index 6 stands for the separator, which is how titles() reports it.
const std::vector<std::string> criteriaTitles = {
    "None", "Name", "Object Type", "Date Created", "Date Modified", "Favorite", "",
    "Custom Field 1", "Custom Field 2", "Custom Field 3 (Owner)", "Custom Field 4 (  )", "Custom Field 5",
    "Custom Field 6", "Custom Field 7", "Custom Field 8", "Custom Field 9", "Custom Field 10",
};

class VXCorvaneSortSettingsViewControllerTests : public ::testing::Test {
 protected:
  // Creates the controller by alloc and init messages, as an Objective-C caller would, and unwraps
  // the result for direct C++ calls.
  objc::Ref<C> controller() {
    const objc::Value made = objc::send(objc::send(objc::Value(objc::getClass("VXCorvaneSortSettingsViewController")), "alloc"),
                                        "initWithLocalizer:resources:", keys_.object(), resources_);
    return objc::from<objc::Ref<C>>(made);
  }
  static std::vector<std::string> titles(const objc::Ref<ns::PopUpButton>& popUp) {
    std::vector<std::string> result;
    for (const auto& item : popUp->itemArray()) result.push_back(item->isSeparatorItem() ? "" : item->title());
    return result;
  }
  // Leaves separators out, so a full criteria pop-up gives 17 titles but 16 values.
  static std::vector<std::int64_t> values(const objc::Ref<ns::PopUpButton>& popUp) {
    std::vector<std::int64_t> result;
    for (const auto& item : popUp->itemArray())
      if (!item->isSeparatorItem()) result.push_back(item->representedObject().int64Value());
    return result;
  }
  // Lists criterion and direction for the three rows, then the sub-folder flag as 0 or 1. Reading
  // through messages checks the record's selectors along the way.
  static std::vector<std::int64_t> fields(const objc::Value& settings) {
    std::vector<std::int64_t> result;
    for (const char* selector : {"sortCriteria1", "sortDirection1", "sortCriteria2", "sortDirection2", "sortCriteria3",
                                 "sortDirection3", "applyToSubfolders"})
      result.push_back(objc::send(settings, selector).int64Value());
    return result;
  }

  RecordingLocalizer keys_;
  objc::Ref<VXCorvaneSortSettingsViewControllerResources> resources_ = resources();
};

TEST_F(VXCorvaneSortSettingsViewControllerTests, LoadingFillsTheTextsAndPopUps) {
  const auto sort = controller();
  EXPECT_FALSE(sort->isViewLoaded());
  // Asking for the view is what triggers loading, and with it viewDidLoad.
  sort->view();
  EXPECT_EQ(sort->imageViewHeader()->image(), resources_->headerImage());
  EXPECT_TRUE(sort->textFieldHeader()->stringValue().starts_with("Specify up to 3 sort criteria"));
  EXPECT_EQ(sort->textFieldSortCriteria1Label()->stringValue(), "Sort Criteria 1:");
  EXPECT_EQ(sort->textFieldSortCriteria2Label()->stringValue(), "Sort Criteria 2:");
  EXPECT_EQ(sort->textFieldSortCriteria3Label()->stringValue(), "Sort Criteria 3:");
  EXPECT_EQ(keys_.count("Sort Criteria"), 1u) << "fetched once for the three rows";
  EXPECT_EQ(sort->checkBoxApplyToSubfolders()->title(), "Apply to sub-folders");
  EXPECT_EQ(sort->checkBoxSetAsNewDefaultSortSettings()->title(), "Set as new default sort setting");
  // The fixed criteria run from 0 to 5 and the custom fields from 101 to 110; the separator stands
  // in the gap between them.
  const std::vector<std::int64_t> criteriaValues = {0, 1, 2, 3, 4, 5, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110};
  for (const auto& popUp : {sort->popupButtonSortCriteria1(), sort->popupButtonSortCriteria2(), sort->popupButtonSortCriteria3()}) {
    EXPECT_EQ(titles(popUp), criteriaTitles);
    EXPECT_EQ(values(popUp), criteriaValues);
    EXPECT_EQ(popUp->itemArray()[0]->representedObject().kind(), objc::Kind::integer);
  }
  for (const auto& popUp : {sort->popupButtonSortOrder1(), sort->popupButtonSortOrder2(), sort->popupButtonSortOrder3()}) {
    EXPECT_EQ(titles(popUp), (std::vector<std::string>{"Ascending", "Descending"}));
    EXPECT_EQ(values(popUp), (std::vector<std::int64_t>{1, 2}));
  }
  // A direct second call must stop at the didLoad_ guard; otherwise the count below would be 34.
  sort->viewDidLoad();
  EXPECT_EQ(sort->popupButtonSortCriteria1()->numberOfItems(), 17) << "loading runs once";
}

TEST_F(VXCorvaneSortSettingsViewControllerTests, BlankLabelsAreLeftOutAndBuilderItemsStayFirst) {
  // Covers both kinds of blank label: one of spaces and a tab, and one that is empty. Either must
  // drop its item.
  RecordingLocalizer blanking([](const std::string& key) { return key == "Favorite" ? " \t " : key == "Descending" ? "" : key; });
  const auto sort = C::make(blanking.localizer(), resources_, "SortViewWithItemsAndFewOutlets");
  sort->view();
  auto expected = criteriaTitles;
  // Removes "Favorite" at index 5. This has to come before the insertion at the front, which would
  // move it to index 6. The separator stays in the list even though the item before it is gone.
  expected.erase(expected.begin() + 5);
  expected.insert(expected.begin(), "Builder's own");
  EXPECT_EQ(titles(sort->popupButtonSortCriteria1()), expected);
  EXPECT_EQ(titles(sort->popupButtonSortOrder2()), (std::vector<std::string>{"Builder's order", "Ascending"}));
  EXPECT_EQ(sort->popupButtonSortCriteria1()->indexOfSelectedItem(), 0);
  // The missing outlets are skipped, and the settings read around them.
  EXPECT_EQ(sort->textFieldSortCriteria1Label()->stringValue(), "Sort Criteria 1:");
  EXPECT_TRUE(sort->showSetAsNewDefaultSortSetting());
  EXPECT_FALSE(sort->setAsNewDefaultSortSetting());
  // With the check box missing, neither setter has anything to change, so the getter goes on
  // answering true.
  sort->setShowSetAsNewDefaultSortSetting(false);
  sort->setSetAsNewDefaultSortSetting(true);
  EXPECT_TRUE(sort->showSetAsNewDefaultSortSetting());
  EXPECT_EQ(fields(objc::Value(sort->sortSettings())), (std::vector<std::int64_t>{0, 1, 0, 1, 0, 1, 0}))
      << "an item without a number reads as none, ascending";
}

TEST_F(VXCorvaneSortSettingsViewControllerTests, SettingsSetBeforeLoadingShowOnceLoaded) {
  const auto sort = controller();
  // Uses custom fields 3 and 10 and criterion 5, so that items on both sides of the separator have
  // to be found.
  const objc::Value settings(Settings::make(103, 2, 110, 1, 5, 2, true));
  objc::send(objc::Value(sort), "setSortSettings:", settings);
  EXPECT_EQ(fields(objc::send(objc::Value(sort), "sortSettings")), (std::vector<std::int64_t>{0, 1, 0, 1, 0, 1, 0}))
      << "the controls are not there yet";
  EXPECT_FALSE(objc::send<bool>(objc::Value(sort), "setAsNewDefaultSortSetting"));
  EXPECT_TRUE(objc::send<bool>(objc::Value(sort), "showSetAsNewDefaultSortSetting"));
  // Sent before loading on purpose: the expectations after view() show that neither call is
  // remembered.
  objc::send(objc::Value(sort), "setShowSetAsNewDefaultSortSetting:", false);
  objc::send(objc::Value(sort), "setSetAsNewDefaultSortSetting:", true);
  sort->view();
  EXPECT_EQ(fields(objc::send(objc::Value(sort), "sortSettings")), (std::vector<std::int64_t>{103, 2, 110, 1, 5, 2, 1}));
  EXPECT_EQ(sort->popupButtonSortCriteria1()->titleOfSelectedItem(), "Custom Field 3 (Owner)");
  EXPECT_FALSE(sort->checkBoxSetAsNewDefaultSortSettings()->isHidden()) << "as the interface file has it";
  EXPECT_EQ(sort->checkBoxSetAsNewDefaultSortSettings()->state(), ns::ControlState::off);

  const objc::Value first = objc::send(objc::Value(sort), "sortSettings");
  const objc::Value second = objc::send(objc::Value(sort), "sortSettings");
  // Compares the object pointers: two reads must give separate records with equal contents.
  EXPECT_NE(first.object()->get(), second.object()->get());
  EXPECT_EQ(fields(first), fields(second));
  EXPECT_THROW(objc::send(objc::Value(sort), "setSortSettings:", objc::Value()), ns::Exception);
}

TEST_F(VXCorvaneSortSettingsViewControllerTests, ShownSettingsKeepUnmatchedSelectionsAndMixedBoxesReadYes) {
  const auto sort = controller();
  sort->view();
  // Sets a known starting selection that differs from the defaults, so that values left over from
  // it can be recognised below.
  sort->setSortSettings(Settings::make(4, 2, 2, 2, 1, 1, false));
  // Criterion 6 and directions 0 and 7 have no item: those selections stay.
  sort->setSortSettings(Settings::make(6, 0, 101, 2, 1, 7, false));
  // Row 1 keeps 4 and 2 because neither 6 nor 0 has an item. Row 2 changes to 101 and keeps
  // direction 2. Row 3 stays at 1, and its direction 7 leaves 1 selected.
  EXPECT_EQ(fields(objc::Value(sort->sortSettings())), (std::vector<std::int64_t>{4, 2, 101, 2, 1, 1, 0}));

  sort->setShowSetAsNewDefaultSortSetting(false);
  EXPECT_TRUE(sort->checkBoxSetAsNewDefaultSortSettings()->isHidden());
  EXPECT_FALSE(sort->showSetAsNewDefaultSortSetting());
  sort->setShowSetAsNewDefaultSortSetting(true);
  EXPECT_TRUE(sort->showSetAsNewDefaultSortSetting());
  for (const auto& box : {sort->checkBoxApplyToSubfolders(), sort->checkBoxSetAsNewDefaultSortSettings()}) {
    // AppKit check boxes have two states by default, so the mixed state has to be allowed before
    // it is set.
    box->setAllowsMixedState(true);
    box->setState(ns::ControlState::mixed);
  }
  EXPECT_TRUE(sort->setAsNewDefaultSortSetting());
  EXPECT_EQ(sort->sortSettings()->applyToSubfolders(), true);
  sort->setSetAsNewDefaultSortSetting(false);
  EXPECT_FALSE(sort->setAsNewDefaultSortSetting());

  // A number that is no criterion, or a number too wide for 32 bits, reads as none.
  sort->popupButtonSortCriteria2()->selectedItem()->setRepresentedObject(objc::Value(std::int64_t(7)));
  // Cut down to 32 bits this number would be 1, a valid criterion, so only the range check makes
  // it read as none.
  sort->popupButtonSortCriteria3()->selectedItem()->setRepresentedObject(objc::Value(std::int64_t(1) << 32 | 1));
  // The two changed criteria read 0 while their directions 2 and 1 are untouched. The last 1 comes
  // from the sub-folder box, still mixed.
  EXPECT_EQ(fields(objc::Value(sort->sortSettings())), (std::vector<std::int64_t>{4, 2, 0, 2, 0, 1, 1}));
}

TEST_F(VXCorvaneSortSettingsViewControllerTests, TheFirstCriteriaPopUpAnswersForFirstResponder) {
  const auto sort = controller();
  EXPECT_FALSE(objc::send<bool>(objc::Value(sort), "becomeFirstResponder")) << "no pop-up before loading";
  sort->view();
  EXPECT_TRUE(objc::send<bool>(objc::Value(sort), "becomeFirstResponder"));
  EXPECT_THROW(objc::send(objc::send(objc::Value(objc::getClass("VXCorvaneSortSettingsViewController")), "alloc"),
                          "initWithLocalizer:resources:", keys_.object(), objc::Value()),
               ns::Exception);
}

TEST(VXCorvaneSortSettingsViewControllerDeathTests, MissingRequiredOutletsAndRefusedInitialisersStopTheProgram) {
  // The threadsafe style runs the test binary afresh for each death check instead of carrying on
  // from a bare fork, which is more dependable if other threads exist.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  RecordingLocalizer keys;
  // Each statement runs in a child process, so its fatal stop does not end the loop. The pattern
  // matches the ending shared by the messages, and the file name tells a failing case apart.
  for (const char* file : {"SortViewWithoutHeaderImage", "SortViewWithoutThirdOrder", "SortViewWithoutFirstCriteria"})
    EXPECT_DEATH(C::make(keys.localizer(), resources(), file)->view(), "is not connected") << file;
  const objc::Value cls(objc::getClass("VXCorvaneSortSettingsViewController"));
  // The initialisers that would leave the controller without localizer and resources must end the
  // program, not return a half-made object.
  EXPECT_DEATH(objc::send(objc::send(cls, "alloc"), "initWithCoder:", objc::Value()), "init\\(coder:\\) has not been implemented");
  EXPECT_DEATH(objc::send(objc::send(cls, "alloc"), "initWithNibName:bundle:", objc::Value(), objc::Value()),
               "has not been implemented");
  EXPECT_DEATH(objc::send(cls, "init"), "init");
}

}  // namespace
