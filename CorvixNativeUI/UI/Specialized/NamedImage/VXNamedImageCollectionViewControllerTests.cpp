/*
 * Runs the icon library's controller inside a window, with simulated menu picks, clicks and keys,
 * and checks which icons pass the filters, what the grid selects and what the delegate hears. The
 * fixture hands the controller the same image objects the tests hold, so a selected flag set on
 * either side is visible to the other. Two filters work together: the style picked in the menu and
 * the search text, which the delegate matches. The last tests do without the fixture, because they
 * need a controller that nothing else refers to or one that must not be made.
 */
#include "CorvixNativeUI/UI/Specialized/NamedImage/VXNamedImageCollectionViewController.h"

#include <gtest/gtest.h>

#include "CorvixNativeUI/UI/Specialized/NamedImage/VXNamedImageCollectionView.h"
#include "CorvixNativeUI/UI/Specialized/NamedImage/VXNamedImageCollectionViewItem.h"
#include "Platform/AppKit/Window.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/RecordingLocalizer.h"
#include "testsupport/UserDriver.h"

namespace {

using objc::Ref;
using Names = std::vector<std::string>;

// Records every call; a search matches the titles that hold the text without its outer spaces.
class RecordingLibraryDelegate final : public objc::Object, public VXNamedImageCollectionViewControllerDelegate {
 public:
  void namedImageCollectionViewControllerDidSelectNamedImage(const Ref<VXNamedImageCollectionViewController>&,
                                                             const Ref<VXNamedImage>& named) override {
    selected.push_back(named->name());
  }
  void namedImageCollectionViewControllerResetImage(const Ref<VXNamedImageCollectionViewController>&) override { ++resets; }
  void namedImageCollectionViewControllerBrowseFileSystem(const Ref<VXNamedImageCollectionViewController>&) override {
    ++browses;
  }
  bool namedImageCollectionViewControllerNamedImageMatchesSearchString(const Ref<VXNamedImageCollectionViewController>&,
                                                                       const Ref<VXNamedImage>& named,
                                                                       const std::string& text) override {
    // Stored before trimming, so a test can see the exact text the controller passed on.
    searches.push_back(text);
    const auto first = text.find_first_not_of(" \t");
    // The end position is inclusive, hence the + 1: in " Scr " the first and last letters are at 1
    // and 3, and 3 - 1 + 1 keeps "Scr". Text of blanks alone becomes empty, which is found in
    // every title.
    const auto trimmed = first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(" \t") - first + 1);
    return named->title().find(trimmed) != std::string::npos;
  }
  Names selected;
  Names searches;
  int resets = 0;
  int browses = 0;
};

// The tests refer to the icons by position: 0 server and 1 laptop have the style "Flat", 2 cloud
// and 3 screen have "Line". Googletest builds a new fixture for each test, so filters and
// selection do not carry over.
class VXNamedImageCollectionViewControllerTests : public ::testing::Test {
 protected:
  VXNamedImageCollectionViewControllerTests() {
    // Only the first entry spells out std::tuple; the list takes its element type from it and the
    // other entries convert to that.
    for (const auto& [name, title, style] : {std::tuple{"server", "Server", "Flat"}, {"laptop", "Laptop", "Flat"},
                                             {"cloud", "Cloud", "Line"}, {"screen", "Screen", "Line"}})
      images.push_back(VXNamedImage::make(name, title, style, ns::Image::make({16, 16})));
    // The delegate is set before the view is loaded and the images are shown, so a report made
    // during either step would already be recorded.
    controller = VXNamedImageCollectionViewController::make(localizer.localizer(), {"Flat", "Line"}, images);
    controller->setDelegate(delegate);
    window->setContentView(controller->view());
    window->makeKeyAndOrderFront();
    controller->updateNamedImages();
  }

  // Reads the controller's filtered list, not the grid; tests that care about the cells ask the
  // grid separately.
  Names shown() const {
    Names names;
    for (const auto& named : controller->filteredNamedImages()) names.push_back(named->name());
    return names;
  }
  Ref<ns::CollectionView> grid() const { return controller->collectionView(); }
  // Null when the grid has no item at that index or the item is of another class. The index counts
  // the filtered icons, not the entries of `images`.
  Ref<VXNamedImageCollectionViewItem> cell(std::int64_t index) const {
    return std::dynamic_pointer_cast<VXNamedImageCollectionViewItem>(grid()->itemAtIndex(index));
  }
  // Setting the text in code does not send the field's action as typing would, so the action is
  // sent by hand.
  void search(const std::string& text) {
    controller->searchField()->setStringValue(text);
    objc::send(objc::Value(controller), "searchField_action:", objc::Value(controller->searchField()));
  }
  // The titles of the "Actions" menu as it opens, a separator as "-".
  Names openMenu(const std::function<void(const Ref<ns::Menu>&)>& then = UserDriver::dismissMenu) {
    Names titles;
    // The handler must be in place before the click, because the menu opens and closes within
    // performClick. `titles` is captured by reference and is filled by the time it is returned.
    driver.whenMenuOpens([&](const Ref<ns::Menu>& menu) {
      for (const auto& item : menu->items()) titles.push_back(item->isSeparatorItem() ? "-" : item->title());
      // The callback has to end the menu itself, by choosing an item or dismissing it. The titles
      // are taken first, so they show the menu as it was before any choice.
      then(menu);
    });
    controller->popupButtonActions()->performClick();
    return titles;
  }
  void pickStyle(const std::string& title) {
    openMenu([&](const Ref<ns::Menu>& menu) { UserDriver::chooseMenuItem(menu, title); });
  }

  UserDriver driver;
  // Wraps each key in guillemets, so an expected string shows whether it went through the
  // localizer: "«All»" did, the style name "Flat" did not.
  RecordingLocalizer localizer{[](const std::string& key) { return "«" + key + "»"; }};
  std::vector<Ref<VXNamedImage>> images;
  std::shared_ptr<RecordingLibraryDelegate> delegate = std::make_shared<RecordingLibraryDelegate>();
  Ref<VXNamedImageCollectionViewController> controller;
  // Declared last, so this reference is released first, before that of the controller whose view
  // the window holds.
  Ref<ns::Window> window = ns::Window::make({0, 0, 360, 320});
};

TEST_F(VXNamedImageCollectionViewControllerTests, TheInterfaceFileConnectsTheOutletsAndTheGrid) {
  ASSERT_TRUE(std::dynamic_pointer_cast<VXNamedImageCollectionView>(grid()));
  ASSERT_TRUE(controller->popupButtonActions());
  ASSERT_TRUE(controller->searchField());
  EXPECT_EQ(grid()->delegate(), controller);
  // Asserted rather than expected, since the next line reads element 0.
  ASSERT_EQ(grid()->backgroundColors().size(), 1u);
  EXPECT_EQ(grid()->backgroundColors()[0], ns::Color::clear());
  EXPECT_EQ(controller->popupButtonActions()->toolTip(), "«Actions»");
  EXPECT_TRUE(grid()->isSelectable());
  EXPECT_EQ(grid()->objcClass().name(), "CorvixNativeUI.VXNamedImageCollectionView");
  EXPECT_EQ(cell(0)->objcClass().name(), "CorvixNativeUI.VXNamedImageCollectionViewItem");
  ASSERT_TRUE(cell(0));
  // The picture and the tooltip reach the cell through its represented object, so these two lines
  // also show that the grid handed over the first icon.
  EXPECT_EQ(cell(0)->imageView()->image(), images[0]->image());
  EXPECT_EQ(cell(0)->view()->toolTip(), "Server");
}

TEST_F(VXNamedImageCollectionViewControllerTests, FiltersByStyleExactlyAndBySearchThroughTheDelegate) {
  EXPECT_EQ(shown(), (Names{"server", "laptop", "cloud", "screen"}));
  search(" \t ");
  EXPECT_EQ(shown(), (Names{"server", "laptop", "cloud", "screen"}));
  EXPECT_TRUE(delegate->searches.empty()) << "white space is no search";

  search(" Scr ");
  EXPECT_EQ(shown(), (Names{"screen"}));
  // Four equal entries mean one question for each of the four icons; asking twice or stopping at
  // the first match would change the count.
  EXPECT_EQ(delegate->searches, Names(4, " Scr ")) << "every icon, with the text as typed";

  // An icon has to pass both filters. "Flat" leaves server and laptop, and neither title holds
  // "Scr", so nothing is shown until the search is emptied.
  pickStyle("Flat");
  EXPECT_EQ(shown(), Names{}) << "the search stays";
  search("");
  EXPECT_EQ(shown(), (Names{"server", "laptop"}));
  pickStyle("«All»");
  EXPECT_EQ(shown(), (Names{"server", "laptop", "cloud", "screen"}));
  EXPECT_EQ(grid()->lastRectScrolledToVisible(), ns::Rect{}) << "back to the top";

  // Matching text is left to the delegate, so a search without one hides even "Cloud", whose title
  // is the text itself.
  controller->setDelegate(nullptr);
  search("Cloud");
  EXPECT_EQ(shown(), Names{}) << "without a delegate nothing matches";
  EXPECT_EQ(grid()->numberOfItemsInSection(0), 0);
}

TEST_F(VXNamedImageCollectionViewControllerTests, TheMenuIsRebuiltOnEachOpeningWithTheStylesChecked) {
  // Entry 0 is the face of the pull-down button and entry 1 a heading that cannot be chosen; the
  // styles follow in the order given to the controller.
  const Names expected = {"«Actions»", "«Styles»", "«All»", "Flat", "Line", "-", "«Browse File System»\u2026", "«Reset»"};
  Names checked;
  const auto record = [&](const Ref<ns::Menu>& menu) {
    // The same callback serves two openings, so the marks of the previous one are dropped first.
    checked.clear();
    for (const auto& item : menu->items())
      if (item->state() == 1) checked.push_back(item->title());
    const auto& face = menu->itemAtIndex(0);
    EXPECT_TRUE(face->isHidden());
    EXPECT_TRUE(face->isEnabled());
    EXPECT_FALSE(face->action());
    EXPECT_TRUE(face->image());
    EXPECT_FALSE(menu->itemAtIndex(1)->isEnabled());
    // Only items with an action can be chosen, so the face, the heading and the separator are left
    // out of this check.
    for (const auto& item : menu->items())
      if (item->action()) {
        EXPECT_EQ(item->target(), controller) << item->title();
        EXPECT_TRUE(item->isEnabled()) << item->title();
      }
    UserDriver::dismissMenu(menu);
  };
  EXPECT_EQ(openMenu(record), expected);
  EXPECT_EQ(checked, Names{"«All»"});
  pickStyle("Line");
  // A choice must not move the pull-down's selection away from entry 0, which is what the button
  // displays.
  EXPECT_EQ(controller->popupButtonActions()->indexOfSelectedItem(), 0);
  EXPECT_EQ(openMenu(record), expected);
  EXPECT_EQ(checked, Names{"Line"});
  // The controller is handed a menu that is not its own; its button must keep the eight entries of
  // `expected`.
  controller->menuNeedsUpdate(ns::Menu::make());
  EXPECT_EQ(controller->popupButtonActions()->numberOfItems(), 8) << "another menu is left alone";
}

TEST_F(VXNamedImageCollectionViewControllerTests, BrowseAndResetGoToTheDelegate) {
  // Gives the grid a selection first, so the counts below can tell the two commands apart:
  // browsing keeps it, resetting empties it.
  controller->selectNamedImageAndClearFiltersIfNecessary(images[2]);
  openMenu([](const Ref<ns::Menu>& menu) { UserDriver::chooseMenuItem(menu, "«Browse File System»\u2026"); });
  EXPECT_EQ(delegate->browses, 1);
  EXPECT_EQ(grid()->selectionIndexes()->count(), 1u);
  openMenu([](const Ref<ns::Menu>& menu) { UserDriver::chooseMenuItem(menu, "«Reset»"); });
  EXPECT_EQ(delegate->resets, 1);
  EXPECT_EQ(grid()->selectionIndexes()->count(), 0u);
  EXPECT_EQ(grid()->lastRectScrolledToVisible(), ns::Rect{});
}

TEST_F(VXNamedImageCollectionViewControllerTests, AClickSelectsTheCellReportsOnceAndMovesTheBorder) {
  const auto clickCell = [&](std::int64_t index) {
    // Clicks the middle of the cell, found from the grid's own layout, so the test does not depend
    // on cell sizes or spacing.
    const auto frame = grid()->frameForItemAtIndex(index);
    driver.click(grid(), 0, {frame.midX(), frame.midY()});
  };
  clickCell(1);
  // Comparing the whole list also proves that the click was reported once. The report travels from
  // the cell to the grid's delegate, the controller, and from there to this delegate.
  EXPECT_EQ(delegate->selected, Names{"laptop"});
  EXPECT_TRUE(images[1]->isSelected());
  const auto& layer = cell(1)->view()->layer();
  ASSERT_TRUE(layer);
  EXPECT_EQ(layer->borderWidth(), 2.0);
  EXPECT_EQ(layer->cornerRadius(), 4.0);
  EXPECT_TRUE(layer->borderColor()->isEqual(objc::Value(ns::Color::system("controlAccentColor")->resolved())));

  clickCell(3);
  // The list grows by "screen" alone: the laptop cell losing its selection in the same click adds
  // no entry.
  EXPECT_EQ(delegate->selected, (Names{"laptop", "screen"}));
  EXPECT_FALSE(images[1]->isSelected());
  EXPECT_TRUE(images[3]->isSelected());
  EXPECT_EQ(cell(1)->view()->layer()->borderWidth(), 0.0);
  EXPECT_EQ(cell(1)->view()->layer()->cornerRadius(), 0.0);
  EXPECT_FALSE(cell(1)->view()->layer()->borderColor());
  EXPECT_EQ(grid()->selectionIndexes()->indexes(), (std::set<std::int64_t>{3}));
}

TEST_F(VXNamedImageCollectionViewControllerTests, SelectingInCodeClearsFiltersOnlyWhenTheIconIsHidden) {
  pickStyle("Flat");
  search("Lap");
  controller->selectNamedImageAndClearFiltersIfNecessary(images[1]);
  EXPECT_EQ(shown(), Names{"laptop"}) << "shown already: filters stay";
  // Index 0, although the icon is images[1]: with "Flat" and "Lap" in force laptop is the only one
  // shown, and the grid counts shown icons.
  EXPECT_EQ(grid()->selectionIndexes()->firstIndex(), 0);

  // Screen fails both filters, being of style "Line" and without "Lap" in its title. Both are
  // cleared, and its grid index becomes 3, its place in the full list.
  controller->selectNamedImageAndClearFiltersIfNecessary(images[3]);
  EXPECT_EQ(shown(), (Names{"server", "laptop", "cloud", "screen"}));
  EXPECT_EQ(controller->searchField()->stringValue(), "");
  EXPECT_EQ(controller->selectedStyleName(), "");
  EXPECT_EQ(grid()->selectionIndexes()->firstIndex(), 3);
  EXPECT_EQ(delegate->selected.back(), "screen");
  controller->scrollToSelected();
  EXPECT_EQ(grid()->lastRectScrolledToVisible(), grid()->frameForItemAtIndex(3));

  controller->selectNamedImageAndClearFiltersIfNecessary(VXNamedImage::make("stranger", "", "", nullptr));
  EXPECT_EQ(grid()->selectionIndexes()->firstIndex(), 3) << "not in the library: nothing";
  // Null is a request to select nothing and empties the selection, unlike the unknown icon above,
  // which leaves it at 3.
  controller->selectNamedImageAndClearFiltersIfNecessary(nullptr);
  EXPECT_EQ(grid()->selectionIndexes()->count(), 0u);
}

TEST_F(VXNamedImageCollectionViewControllerTests, AnIconMarkedSelectedSelectsItsCellWhenShown) {
  // Only the flag is set here; the update below shows the icons again, and the cell picks the flag
  // up when it receives its image.
  images[2]->setIsSelected(true);
  controller->updateNamedImages();
  ASSERT_TRUE(cell(2));
  EXPECT_TRUE(cell(2)->isSelected());
  EXPECT_EQ(grid()->selectionIndexes()->indexes(), (std::set<std::int64_t>{2}));
  // Selection that comes from the flag is reported like a click, and once.
  EXPECT_EQ(delegate->selected, Names{"cloud"});
}

TEST_F(VXNamedImageCollectionViewControllerTests, CommandFMovesTheFocusToTheSearchFieldOtherKeysGoOn) {
  const auto key = [&](const std::string& characters, std::uint64_t flags) {
    // Puts the focus back on the grid before each key, so every case starts from the same place.
    window->makeFirstResponder(grid());
    ns::Event::Fields fields;
    fields.type = ns::Event::Type::keyDown;
    fields.window = window;
    fields.characters = characters;
    fields.modifierFlags = flags;
    grid()->keyDown(ns::Event::make(std::move(fields)));
  };
  key("f", 0);
  EXPECT_EQ(window->firstResponder(), grid());
  key("g", ns::Event::command);
  EXPECT_EQ(window->firstResponder(), grid());
  key("f", ns::Event::command);
  const auto focus = window->firstResponder();
  const auto& field = controller->searchField();
  // While a text field is being edited the first responder is usually its field editor and not the
  // field, so either counts as focus.
  EXPECT_TRUE(focus == field || (field->currentEditor() && focus == field->currentEditor()));
}

TEST_F(VXNamedImageCollectionViewControllerTests, FromTheRuntimeOddEntriesCountAsAbsentAndANilLocalizerRaises) {
  const objc::Value cls(objc::getClass("VXNamedImageCollectionViewController"));
  // Of each three-entry array only the entry of the right type survives: the number and the nil go
  // from the styles, the string and the number from the images.
  const auto made = objc::send<Ref<VXNamedImageCollectionViewController>>(
      cls, "initWithLocalizer:styleNames:namedImages:", localizer.object(), objc::Array{"Flat", std::int64_t{4}, objc::Value()},
      objc::Array{objc::Value(images[0]), "not an image", std::int64_t{1}});
  ASSERT_TRUE(made);
  EXPECT_EQ(made->styleNames(), Names{"Flat"});
  EXPECT_EQ(made->namedImages().size(), 1u);
  const auto empty = objc::send<Ref<VXNamedImageCollectionViewController>>(
      cls, "initWithLocalizer:styleNames:namedImages:", localizer.object(), objc::Value(), objc::Value());
  EXPECT_TRUE(empty->namedImages().empty());
  // Both arrays are valid though empty, so the missing localizer is the only cause left for the
  // exception.
  EXPECT_THROW(objc::send(cls, "initWithLocalizer:styleNames:namedImages:", objc::Value(), objc::Array{}, objc::Array{}),
               ns::Exception);
}

TEST(VXNamedImageCollectionViewControllerLifetimeTests, AControllerThatGoesLeavesTheGridWithoutADelegate) {
  RecordingLocalizer localizer;
  auto controller = VXNamedImageCollectionViewController::make(localizer.localizer(), {}, {});
  // Called for its effect: it loads the interface, without which there is no grid to ask for.
  controller->view();
  const auto collection = controller->collectionView();
  ASSERT_EQ(collection->delegate(), controller);
  // This must be the last strong reference. If the grid or the view held the controller strongly,
  // the delegate would still be there below.
  controller.reset();
  EXPECT_FALSE(collection->delegate());
}

TEST(VXNamedImageCollectionViewControllerDeathTest, ThePlainInitializersStopTheProgram) {
  const objc::Value cls(objc::getClass("VXNamedImageCollectionViewController"));
  // The second argument is a regular expression matched against the error output, hence the
  // escaped parentheses. The statement runs in a child process, so the test itself goes on.
  EXPECT_DEATH(objc::send(cls, "initWithNibName:bundle:", objc::Value(), objc::Value()), "init\\(nibName:bundle:\\)");
  EXPECT_DEATH(objc::send(cls, "initWithCoder:", objc::Value()), "init\\(coder:\\) has not been implemented");
  EXPECT_DEATH(objc::send(cls, "init"), "init\\(\\)");
}

}  // namespace
