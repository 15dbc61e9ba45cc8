/*
 * Tests the SSH algorithm list from three sides: Objective-C messages as the managed program sends
 * them, simulated mouse input on the rows, and direct calls to the outline callbacks and actions.
 * The fixture puts a loaded list into a key window, and a test then hands it categories through
 * show(). Edits land in place on those category and algorithm objects, so the tests check the
 * objects as well as the cells. Changes made to the objects behind the list's back need a
 * reloadData() before the rows show them. The end of the file covers broken cell prototypes, which
 * end the process, and cell reuse.
 */
#include "CorvixNativeUI/UI/Specialized/SSHCipherConfig/VXSSHCipherConfigViewController.h"

#include <gtest/gtest.h>

#include "CorvixNativeUI/UI/Specialized/SSHCipherConfig/VXSSHCipherCategoryTableCellView.h"
#include "CorvixNativeUI/UI/Specialized/SSHCipherConfig/VXSSHCipherTableCellView.h"
#include "Platform/AppKit/InterfaceBuilders.h"
#include "Platform/AppKit/PasteboardItem.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/TableCellView.h"
#include "Platform/ObjC/Class.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/UserDriver.h"

namespace {

using C = VXSSHCipherConfigViewController;
using Cipher = objc::Ref<VXSSHCipher>;
using Category = objc::Ref<VXSSHCipherCategory>;

// The list's interface file with one cell prototype replaced.
bool addVariant(const char* name, const char* identifier, ns::TableView::ViewMaker maker) {
  // The regular interface file is built first because that is what gives the owner its outline;
  // the maker is then registered under the same identifier and takes the place of the prototype
  // there. The owner must be the list's controller, since the cast is unchecked.
  return ns::InterfaceBuilders::addView(name, [identifier, maker](const objc::Id& owner) {
    auto view = ns::InterfaceBuilders::buildView(C::interfaceFileName, owner);
    std::static_pointer_cast<C>(owner)->outlineView()->registerViewPrototype(identifier, maker);
    return view;
  });
}

// Filled during static initialization, so the four names are known before a test asks for them.
// For both cell identifiers there is one maker that yields nil and one that yields a cell of the
// wrong class, matching the two messages checked in the death tests.
const bool variants = [] {
  addVariant("CiphersWithoutCategoryCell", C::categoryCellIdentifier, [] { return objc::Ref<ns::View>(); });
  addVariant("CiphersWithPlainCategoryCell", C::categoryCellIdentifier, [] { return ns::TableCellView::make(); });
  addVariant("CiphersWithoutCipherCell", C::cipherCellIdentifier, [] { return objc::Ref<ns::View>(); });
  addVariant("CiphersWithPlainCipherCell", C::cipherCellIdentifier, [] { return ns::TableCellView::make(); });
  return true;
}();

// The managed program's delegate: every refused uncheck it hears.
struct Delegate {
  // Holds the sender, the algorithm and the category of a refusal, in that order.
  std::vector<std::array<objc::Value, 3>> heard;
  // The handler captures this, so a Delegate must stay where it was constructed; the fixture keeps
  // it as a member for that reason.
  objc::Ref<objc::ForeignObject> object = objc::ForeignObject::make(
      {"VXSSHCipherConfigViewControllerDelegate"}, [this](objc::Selector selector, std::span<const objc::Value> args) {
        // A message other than the one in the protocol fails the test that caused it.
        EXPECT_EQ(selector.name(), "cipherConfigViewController:didPreventDisableOfCipher:inCategory:");
        heard.push_back({args[0], args[1], args[2]});
        return objc::Value();
      });
};

class VXSSHCipherConfigViewControllerTests : public ::testing::Test {
 protected:
  // The list is created by class name through the runtime, so the class registration and the
  // bridged setters are exercised too. Asking for view() loads the interface, which means the
  // outline exists before a test body runs. Recorded drag sessions outlive a single test and are
  // cleared here.
  void SetUp() override {
    window_->makeKeyAndOrderFront();
    list_ = objc::send(objc::Value(objc::getClass("VXSSHCipherConfigViewController")), "new");
    controller_ = objc::from<objc::Ref<C>>(list_);
    window_->contentView()->addSubview(controller_->view());
    objc::send(list_, "setDelegate:", delegate_.object);
    ns::DraggingSession::forgetBegun();
  }

  // Goes through the bridged setter with an Objective-C array, so the conversion to typed
  // categories is part of what is tested. The view is loaded by now, so the rows appear at once.
  void show(std::vector<Category> categories) {
    objc::Array array;
    for (const auto& category : categories) array.push_back(objc::Value(category));
    objc::send(list_, "setCiphers:", array);
  }
  objc::Ref<ns::OutlineView> outline() const { return controller_->outlineView(); }
  // The false asks for the cell that is already there instead of having one made, so a test sees
  // what the list last built and not a fresh reading of the model.
  objc::Ref<ns::View> cellOf(const objc::Value& item) const {
    return outline()->viewAtColumn(0, outline()->rowForItem(item), false);
  }
  // Null when the algorithm has no row or its cell has another class, which lets tests assert on
  // the box before using it.
  objc::Ref<ns::Button> boxOf(const Cipher& cipher) const {
    const auto cell = std::dynamic_pointer_cast<VXSSHCipherTableCellView>(cellOf(objc::Value(cipher)));
    return cell ? cell->checkBox() : nullptr;
  }
  objc::Ref<VXSSHCipherCategoryTableCellView> cellOf(const Category& category) const {
    return std::dynamic_pointer_cast<VXSSHCipherCategoryTableCellView>(cellOf(objc::Value(category)));
  }
  // Converting to a null view gives window coordinates, which the driver's mouse events expect.
  static ns::Point centreInWindow(const objc::Ref<ns::View>& view) {
    const auto bounds = view->bounds();
    return view->convertPointToView({bounds.midX(), bounds.midY()}, nullptr);
  }
  // A press on the view, moved 20 points along: the drag pasteboard when a drag began.
  objc::Ref<ns::Pasteboard> dragFrom(const objc::Ref<ns::View>& view) {
    // Sessions from an earlier drag are dropped first, otherwise a press that starts no drag would
    // return the old pasteboard.
    ns::DraggingSession::forgetBegun();
    const auto start = centreInWindow(view);
    // The two moves are queued before the press so that they are already waiting when the press is
    // tracked.
    driver_.queueDragAt(window_, start);
    driver_.queueDragAt(window_, {start.x + 20, start.y});
    driver_.pressAt(window_, start);
    driver_.releaseAt(start);
    const auto sessions = ns::DraggingSession::begun();
    if (sessions.empty()) return nullptr;
    // The drop callbacks accept a drag from their own outline alone, so the session has to name
    // that outline as its source.
    EXPECT_EQ(sessions.back()->source(), objc::Id(outline()));
    return sessions.back()->draggingPasteboard();
  }
  void clickBox(const Cipher& cipher) {
    const auto box = boxOf(cipher);
    // A failed ASSERT leaves this helper and not the calling test, which carries on with its next
    // line.
    ASSERT_TRUE(box);
    const auto at = centreInWindow(box);
    // The release is queued ahead of the press, because the button tracks the mouse inside the
    // press and needs the release to finish.
    driver_.queueReleaseAt(window_, at);
    driver_.pressAt(window_, at);
  }
  // Builds the drop information by hand, so validateDrop and acceptDrop can be called with
  // pasteboards and sources that a real drag would not produce.
  static objc::Ref<ns::DraggingInfo> infoFor(const objc::Ref<ns::Pasteboard>& board, const objc::Id& source) {
    ns::DraggingInfo::Fields fields;
    fields.pasteboard = board;
    fields.source = source;
    return ns::DraggingInfo::make(std::move(fields));
  }
  // Writes the text unchecked as a single item of a single type. The list's own format is the
  // category's position, a semicolon and the algorithm's position, such as "0;1".
  static objc::Ref<ns::Pasteboard> payload(const std::string& type, const std::string& text) {
    auto board = ns::Pasteboard::make();
    board->clearContents();
    const auto item = ns::PasteboardItem::make();
    item->setString(text, type);
    board->writeObjects({objc::Value(item)});
    return board;
  }
  std::vector<std::string> order(const Category& category) const {
    std::vector<std::string> names;
    for (const auto& cipher : category->ciphers()) names.push_back(cipher->name());
    return names;
  }

  UserDriver driver_;
  objc::Ref<ns::Window> window_ = ns::Window::make({0, 0, 420, 300});
  Delegate delegate_;
  // list_ and controller_ are the same object, once as a bridged value for sending messages and
  // once typed for direct calls.
  objc::Value list_;
  objc::Ref<C> controller_;
  // The algorithms are declared before the categories because the categories' initializers use
  // them. The two flags are secure and supported; a_ to d_ have both and start switched on, while
  // x_ has neither and starts switched off.
  Cipher a_ = VXSSHCipher::make("a-1", "A", true, true);
  Cipher b_ = VXSSHCipher::make("b-1", "B", true, true);
  Cipher c_ = VXSSHCipher::make("c-1", "C", true, true);
  Cipher d_ = VXSSHCipher::make("d-1", "D", true, true);
  Cipher x_ = VXSSHCipher::make("x-1", "X", false, false);
  Category first_ = VXSSHCipherCategory::make("enc", "Encryption", {a_, b_, c_, d_});
  Category second_ = VXSSHCipherCategory::make("mac", "MAC", {x_});
};

TEST_F(VXSSHCipherConfigViewControllerTests, TheLoadedViewTakesOnlyThePrivateTypeAndStartsEmpty) {
  EXPECT_EQ(outline()->registeredDraggedTypes(), std::vector<std::string>{C::pasteboardTypeSSHCipher});
  // Zero is AppKit's regular feedback style, which can mark both a row and the gap between rows.
  EXPECT_EQ(outline()->draggingDestinationFeedbackStyle(), 0);
  EXPECT_EQ(outline()->numberOfRows(), 0);
  EXPECT_EQ(objc::send<std::string>(list_, "suffixTextForInsecureCiphers"), " \u26A0\uFE0F");
  // The size counts UTF-8 bytes: one for the space and three for each of the two code points.
  EXPECT_EQ(controller_->suffixTextForInsecureCiphers().size(), 7u);
  EXPECT_EQ(objc::send<std::string>(list_, "resetButtonText"), "Reset");
  EXPECT_TRUE(objc::send<bool>(list_, "enabled"));
}

TEST_F(VXSSHCipherConfigViewControllerTests, RowsShowEveryCategoryExpandedWithItsAlgorithmsInOrder) {
  objc::send(list_, "setResetButtonText:", "Zurücksetzen");
  show({first_, second_});
  // Two category rows plus four and one algorithm rows make seven, which also shows that both
  // categories are expanded.
  ASSERT_EQ(outline()->numberOfRows(), 7);
  const std::vector<objc::Value> rows = {objc::Value(first_), objc::Value(a_), objc::Value(b_), objc::Value(c_),
                                         objc::Value(d_),     objc::Value(second_), objc::Value(x_)};
  // Compares identity, since the outline's items must be the very objects handed over for
  // rowForItem and the in-place edits to work.
  for (std::size_t row = 0; row < rows.size(); ++row)
    EXPECT_TRUE(identical(outline()->itemAtRow(static_cast<std::int64_t>(row)), rows[row])) << row;
  EXPECT_TRUE(outline()->isItemExpanded(objc::Value(first_)));
  EXPECT_TRUE(outline()->isGroupRow(0));
  EXPECT_FALSE(outline()->isGroupRow(1));
  const auto header = cellOf(second_);
  ASSERT_TRUE(header);
  EXPECT_EQ(header->textField()->stringValue(), "MAC");
  EXPECT_EQ(header->buttonReset()->title(), "Zurücksetzen");
  EXPECT_EQ(boxOf(a_)->title(), "A");
  EXPECT_EQ(boxOf(a_)->state(), ns::ControlState::on);
  EXPECT_EQ(boxOf(x_)->title(), "X \u26A0\uFE0F");
  EXPECT_EQ(boxOf(x_)->state(), ns::ControlState::off);

  // Neither the new button text nor the new name reaches cells that are already built; both are
  // read when reloadData() builds the rows again.
  objc::send(list_, "setResetButtonText:", "Reset");
  x_->setName("Y");
  EXPECT_EQ(boxOf(x_)->title(), "X \u26A0\uFE0F");
  outline()->reloadData();
  EXPECT_EQ(boxOf(x_)->title(), "Y \u26A0\uFE0F");
  EXPECT_EQ(cellOf(second_)->buttonReset()->title(), "Reset");
}

TEST_F(VXSSHCipherConfigViewControllerTests, TooltipsCarryTheWarningsAsAskedFor) {
  struct Case {
    const char* name;
    bool secure;
    bool supported;
    bool showsServerWarning;
    std::string tooltip;
  };
  // The suffix follows the secure flag alone, so the unsupported but secure cases have a plain
  // title. In the tooltip the title comes first, then the identifier, then the warnings after
  // blank lines, the server warning ahead of the insecure one.
  const std::string suffix = " \u26A0\uFE0F";
  const std::vector<Case> cases = {
      {"secure and supported", true, true, true, "X\nx-1"},
      {"insecure, server flag off", false, false, false, "X" + suffix + "\nx-1\n\nWarning: Insecure!"},
      {"insecure and unsupported, flag on", false, false, true,
       "X" + suffix + "\nx-1\n\nWarning: Not supported by Corvane Server!\n\nWarning: Insecure!"},
      {"unsupported, flag off", true, false, false, "X\nx-1"},
      {"unsupported, flag on", true, false, true, "X\nx-1\n\nWarning: Not supported by Corvane Server!"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    const auto x = VXSSHCipher::make("x-1", "X", test.secure, test.supported);
    // Set before show(), because the flag is read while the rows are being built.
    objc::send(list_, "setShowsNotSupportedByCorvaneServerWarning:", test.showsServerWarning);
    show({VXSSHCipherCategory::make("kex", "Kex", {x})});
    EXPECT_EQ(boxOf(x)->toolTip(), test.tooltip);
  }
}

TEST_F(VXSSHCipherConfigViewControllerTests, TheLastEnabledAlgorithmCannotBeUnchecked) {
  show({first_, second_});
  // Switching off C and D directly leaves A and B on. Unchecking A is then allowed, and B becomes
  // the last enabled one, whose uncheck is refused.
  c_->setEnabled(false);
  d_->setEnabled(false);
  outline()->reloadData();
  clickBox(a_);
  EXPECT_FALSE(a_->enabled());
  EXPECT_TRUE(delegate_.heard.empty());
  clickBox(b_);
  EXPECT_TRUE(b_->enabled());
  // The click has already flipped the box by the time the action runs, so the list must put it
  // back to on to match the algorithm.
  EXPECT_EQ(boxOf(b_)->state(), ns::ControlState::on);
  ASSERT_EQ(delegate_.heard.size(), 1u);
  EXPECT_TRUE(identical(delegate_.heard[0][0], list_));
  EXPECT_TRUE(identical(delegate_.heard[0][1], objc::Value(b_)));
  EXPECT_TRUE(identical(delegate_.heard[0][2], objc::Value(first_)));
  // Switching an algorithm on is not subject to the rule, so the number of refusals heard stays at
  // one.
  clickBox(c_);
  EXPECT_TRUE(c_->enabled());
  EXPECT_EQ(delegate_.heard.size(), 1u);

  // Without a delegate the refusal still holds.
  objc::send(list_, "setDelegate:", objc::Value());
  // X is alone in its category, so once it is on it is also the last enabled one.
  x_->setEnabled(true);
  outline()->reloadData();
  clickBox(x_);
  EXPECT_TRUE(x_->enabled());
  EXPECT_EQ(boxOf(x_)->state(), ns::ControlState::on);
}

TEST_F(VXSSHCipherConfigViewControllerTests, ResetPutsTheDefaultsBackAndShowsThemAtOnce) {
  show({first_, second_});
  const auto e = VXSSHCipher::make("e-1", "E", true, true);
  // Inserting E at 0 gives E, A, B, C, D, and removing index 1 takes out A. Together with B
  // switched off, the reset has an extra, a missing and a changed algorithm to put right.
  first_->insertCipher(e, 0);
  first_->removeCipherAt(1);
  b_->setEnabled(false);
  outline()->reloadData();
  const auto reset = cellOf(first_)->buttonReset();
  driver_.click(reset);
  EXPECT_EQ(order(first_), (std::vector<std::string>{"A", "B", "C", "D"}));
  EXPECT_TRUE(b_->enabled());
  // A row of -1 means the outline no longer knows E; A is back at row 1, directly below its
  // category's row.
  EXPECT_EQ(outline()->rowForItem(objc::Value(e)), -1);
  EXPECT_EQ(outline()->rowForItem(objc::Value(a_)), 1);
  EXPECT_EQ(boxOf(b_)->state(), ns::ControlState::on);
  EXPECT_TRUE(delegate_.heard.empty());
}

TEST_F(VXSSHCipherConfigViewControllerTests, DraggedByTheCheckBoxAnAlgorithmMovesWithinItsCategory) {
  struct Case {
    const char* name;
    bool ontoLastRow;
    std::int64_t childIndex;
    std::vector<std::string> result;
  };
  // A child index names a gap counted while B is still at index 1. Gap 3 therefore becomes index 2
  // once B is taken out, giving A, C, B, D, and gap 4 becomes 3. Gaps 1 and 2 both touch B itself,
  // so nothing would change and the drop is refused.
  const std::vector<Case> cases = {
      {"into the gap before D", false, 3, {"A", "C", "B", "D"}},
      {"after D", false, 4, {"A", "C", "D", "B"}},
      {"onto D's row", true, ns::OutlineView::dropOnItemIndex, {"A", "C", "D", "B"}},
      {"just before B", false, 1, {"A", "B", "C", "D"}},
      {"just after B", false, 2, {"A", "B", "C", "D"}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    // Moves are made on the shared category object, so the order left by the previous case has to
    // be undone first.
    first_->resetToDefaults();
    show({first_, second_});
    const auto board = dragFrom(boxOf(b_));
    ASSERT_TRUE(board);
    ASSERT_EQ(board->pasteboardItems().size(), 1u);
    // B's category is at position 0 and B at position 1 within it.
    EXPECT_EQ(board->pasteboardItems()[0]->stringForType(C::pasteboardTypeSSHCipher), "0;1");
    EXPECT_EQ(b_->enabled(), true) << "the drag toggled the box";
    const objc::Value item = test.ontoLastRow ? objc::Value(d_) : objc::Value(first_);
    const bool moved = driver_.dropOnOutline(board, outline(), outline(), item, test.childIndex);
    const std::vector<std::string> unchanged = {"A", "B", "C", "D"};
    EXPECT_EQ(moved, test.result != unchanged);
    EXPECT_EQ(order(first_), test.result);
    if (test.ontoLastRow) {
      // A drop onto the last algorithm's row is redirected to the category, where it counts as the
      // gap after that row.
      EXPECT_TRUE(identical(outline()->dropItem(), objc::Value(first_)));
    }
    // Row 0 is the category, so its fourth algorithm must be at row 4; this shows that the outline
    // followed the move.
    EXPECT_EQ(outline()->rowForItem(objc::Value(first_->ciphers()[3])), 4);
    // Reordering must leave the defaults alone, or a later reset would have nothing to go back to.
    EXPECT_EQ(first_->cipherDefaults().size(), 4u);
  }
}

TEST_F(VXSSHCipherConfigViewControllerTests, DropsElsewhereAndCategoryRowsAreRefused) {
  show({first_, second_});
  // Pressing a category's title or the middle of its cell starts no drag, since category rows are
  // not written to a pasteboard.
  EXPECT_EQ(dragFrom(cellOf(first_)->textField()), nullptr);
  EXPECT_EQ(dragFrom(cellOf(second_)), nullptr);
  const auto board = dragFrom(boxOf(b_));
  ASSERT_TRUE(board);
  // B's payload is valid here, so the refusals come from the target alone. C's row is refused
  // although D's would be taken, because just the last row stands for the end of the category.
  const std::vector<std::pair<objc::Value, std::int64_t>> refused = {
      {objc::Value(c_), ns::OutlineView::dropOnItemIndex},       // another algorithm row
      {objc::Value(first_), ns::OutlineView::dropOnItemIndex},   // the category row
      {objc::Value(), 1},                                        // between categories
      {objc::Value(second_), 0},                                 // into another category
      {objc::Value(x_), ns::OutlineView::dropOnItemIndex},       // onto another category's last row
  };
  for (const auto& [item, index] : refused) {
    EXPECT_FALSE(driver_.dropOnOutline(board, outline(), outline(), item, index)) << index;
    // acceptDrop is also called without a validation before it, so it has to make the same checks
    // itself.
    EXPECT_FALSE(controller_->acceptDrop(infoFor(board, outline()), item, index));
  }
  EXPECT_EQ(order(first_), (std::vector<std::string>{"A", "B", "C", "D"}));
  EXPECT_EQ(order(second_), std::vector<std::string>{"X"});
}

TEST_F(VXSSHCipherConfigViewControllerTests, HostilePayloadsAreRefusedInValidationAndInAccepting) {
  show({first_, second_});
  const std::string type = C::pasteboardTypeSSHCipher;
  struct Case {
    const char* name;
    objc::Ref<ns::Pasteboard> board;
    bool fromOutline;
  };
  const auto empty = ns::Pasteboard::make();
  // The categories have four algorithms and one, so "1;1" is just past the end. The number beyond
  // 64 bits is 2 to the 64th plus 1, which would wrap round to the valid index 1 if overflow went
  // unnoticed. Signs, blanks and fractions are there because lenient number parsing would accept
  // them or stop early with a usable value.
  const std::vector<Case> cases = {
      {"category out of range", payload(type, "2;0"), true},
      {"algorithm out of range", payload(type, "0;99"), true},
      {"algorithm past the second category", payload(type, "1;1"), true},
      {"negative", payload(type, "0;-1"), true},
      {"a sign", payload(type, "+0;1"), true},
      {"a fraction", payload(type, "0;1.5"), true},
      {"blanks", payload(type, " 0;1"), true},
      {"three parts", payload(type, "0;1;2"), true},
      {"empty", payload(type, ""), true},
      {"not numbers", payload(type, "a;b"), true},
      {"beyond 64 bits", payload(type, "0;18446744073709551617"), true},
      {"only another type", payload("public.utf8-plain-text", "0;1"), true},
      {"no item", empty, true},
      {"no pasteboard", nullptr, true},
      {"another source", payload(type, "0;1"), false},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    // The other source is an outline too, so it is the identity of the source that decides and not
    // its class.
    const auto source = test.fromOutline ? objc::Id(outline()) : objc::Id(ns::OutlineView::make());
    const auto info = infoFor(test.board, source);
    // For B at index 1 these three gaps would all be real moves, so a refusal cannot be mistaken
    // for a drop that changes nothing.
    for (const std::int64_t index : {std::int64_t{0}, std::int64_t{3}, std::int64_t{4}}) {
      EXPECT_EQ(controller_->validateDrop(info, objc::Value(first_), index), ns::DragOperation::none);
      EXPECT_FALSE(controller_->acceptDrop(info, objc::Value(first_), index));
    }
    EXPECT_EQ(controller_->validateDrop(info, objc::Value(d_), ns::OutlineView::dropOnItemIndex), ns::DragOperation::none);
    EXPECT_EQ(order(first_), (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_EQ(order(second_), std::vector<std::string>{"X"});
  }
  // The same payload from this outline moves.
  const auto info = infoFor(payload(type, "0;1"), outline());
  EXPECT_EQ(controller_->validateDrop(info, objc::Value(first_), 4), ns::DragOperation::move);
  EXPECT_TRUE(controller_->acceptDrop(info, objc::Value(first_), 4));
  EXPECT_EQ(order(first_), (std::vector<std::string>{"A", "C", "D", "B"}));
}

TEST_F(VXSSHCipherConfigViewControllerTests, ReadOnlyDisablesEverythingUntilEnabledAgain) {
  show({first_, second_});
  objc::send(list_, "setEnabled:", false);
  EXPECT_FALSE(outline()->isEnabled());
  EXPECT_FALSE(cellOf(first_)->textField()->isEnabled());
  EXPECT_FALSE(cellOf(first_)->buttonReset()->isEnabled());
  EXPECT_FALSE(boxOf(a_)->isEnabled());
  // With B off and D removed, a reset that slipped through would show, as it would bring D back.
  b_->setEnabled(false);
  first_->removeCipherAt(3);
  // Called directly because a disabled control would not send its action; the actions must check
  // the enabled state themselves.
  controller_->checkBoxCipherEnabledAction(objc::Value(boxOf(a_)));
  controller_->buttonResetCipherCategoryAction(objc::Value(cellOf(first_)->buttonReset()));
  clickBox(c_);
  EXPECT_TRUE(a_->enabled() && c_->enabled());
  EXPECT_EQ(order(first_), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(dragFrom(boxOf(a_)), nullptr);
  EXPECT_FALSE(controller_->writeItems(objc::Array{objc::Value(a_)}, ns::Pasteboard::make()));
  // Moving A from index 0 to gap 3, behind C, is a proper move. The same drop is validated again
  // at the end of the test, so the refusal here is due to the disabled state.
  const auto info = infoFor(payload(C::pasteboardTypeSSHCipher, "0;0"), outline());
  EXPECT_EQ(controller_->validateDrop(info, objc::Value(first_), 3), ns::DragOperation::none);
  EXPECT_FALSE(controller_->acceptDrop(info, objc::Value(first_), 3));

  // Enabling again reaches the existing rows without the categories being handed over a second
  // time.
  objc::send(list_, "setEnabled:", true);
  EXPECT_TRUE(outline()->isEnabled());
  EXPECT_TRUE(cellOf(first_)->buttonReset()->isEnabled());
  EXPECT_TRUE(boxOf(a_)->isEnabled());
  EXPECT_EQ(controller_->validateDrop(info, objc::Value(first_), 3), ns::DragOperation::move);
}

TEST_F(VXSSHCipherConfigViewControllerTests, NoRowIsEverSelected) {
  show({first_, second_});
  for (std::int64_t row = 0; row < outline()->numberOfRows(); ++row) {
    driver_.clickRow(outline(), row);
    // A selected row of -1 means no selection; category rows are clicked as well as algorithm
    // rows.
    EXPECT_EQ(outline()->selectedRow(), -1) << row;
  }
}

TEST_F(VXSSHCipherConfigViewControllerTests, SettingsBeforeTheViewLoadsApplyWhenItLoads) {
  const auto early = C::make();
  early->setEnabled(false);
  early->setCiphers({first_});
  // Neither setter may load the view; both values are kept until it loads.
  EXPECT_FALSE(early->isViewLoaded());
  early->view();
  // One category row and its four algorithms.
  EXPECT_EQ(early->outlineView()->numberOfRows(), 5);
  EXPECT_FALSE(early->outlineView()->isEnabled());
}

TEST_F(VXSSHCipherConfigViewControllerTests, BadInputFromTheBridgeChangesNothing) {
  show({first_});
  // Passes when the message raises the invalid argument exception, and fails when the call returns
  // normally.
  const auto expectInvalid = [&](const char* selector, const objc::Value& value) {
    try {
      objc::send(list_, selector, value);
      ADD_FAILURE() << selector << " took it";
    } catch (const ns::Exception& e) {
      EXPECT_EQ(e.name(), "NSInvalidArgumentException") << selector;
    }
  };
  expectInvalid("setCiphers:", objc::Value());
  // One wrong element refuses the whole array; the valid category in front of it is not taken
  // over.
  expectInvalid("setCiphers:", objc::Array{objc::Value(first_), objc::Value(a_)});
  expectInvalid("setCiphers:", objc::Array{"Encryption"});
  for (const char* selector : {"setSuffixTextForInsecureCiphers:", "setInsecureCipherTooltipText:",
                               "setNotSupportedByCorvaneServerCipherTooltipText:", "setResetButtonText:"})
    expectInvalid(selector, objc::Value());
  // After all the refused calls the list still has the categories and the text from before, in the
  // controller as well as in the outline.
  EXPECT_EQ(controller_->ciphers(), std::vector<Category>{first_});
  EXPECT_EQ(outline()->numberOfRows(), 5);
  EXPECT_EQ(controller_->resetButtonText(), "Reset");
  const objc::Value read = objc::send(list_, "ciphers");
  ASSERT_EQ(read.array()->size(), 1u);
  EXPECT_TRUE(identical(read.array()->at(0), objc::Value(first_)));
  // Actions from anything but a row's control do nothing.
  controller_->checkBoxCipherEnabledAction(objc::Value());
  // This button belongs to no row of the outline, so no algorithm can be found for it.
  controller_->checkBoxCipherEnabledAction(objc::Value(ns::Button::make()));
  controller_->buttonResetCipherCategoryAction(objc::Value("Reset"));
  // Writing a drag needs an array with exactly one algorithm, so a category, two algorithms and a
  // plain string are refused.
  EXPECT_FALSE(controller_->writeItems(objc::Array{objc::Value(first_)}, ns::Pasteboard::make()));
  EXPECT_FALSE(controller_->writeItems(objc::Array{objc::Value(a_), objc::Value(b_)}, ns::Pasteboard::make()));
  EXPECT_FALSE(controller_->writeItems(objc::Value("A"), ns::Pasteboard::make()));
  EXPECT_EQ(order(first_), (std::vector<std::string>{"A", "B", "C", "D"}));
}

TEST(VXSSHCipherConfigViewControllerDeathTests, AMissingOrWrongCellPrototypeStopsTheProgram) {
  // This style runs the test program again for each death check instead of just forking, so the
  // variants are registered anew in the child by their static initializer.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto cipher = VXSSHCipher::make("a", "A", true, true);
  const auto category = VXSSHCipherCategory::make("enc", "Encryption", {cipher});
  const auto load = [&](const char* file) {
    const auto controller = C::make(file);
    controller->view();
    // The view is loaded first, so the rows are built inside this call and the missing or wrong
    // cell is met here.
    controller->setCiphers({category});
  };
  EXPECT_DEATH(load("CiphersWithoutCategoryCell"),
               "VXSSHCipherConfigViewController: outlineView.makeView for 'CipherCategoryCell' did not return any "
               "view \\(nil\\)");
  EXPECT_DEATH(load("CiphersWithPlainCategoryCell"),
               "VXSSHCipherConfigViewController: outlineView.makeView for 'CipherCategoryCell' did not return view of "
               "type 'VXSSHCipherCategoryTableCellView'");
  // The category cell is intact in this variant, so the category's row is built and the failure
  // comes from the algorithm's row.
  EXPECT_DEATH(load("CiphersWithoutCipherCell"),
               "VXSSHCipherConfigViewController: outlineView.makeView for 'CipherCell' did not return any view \\(nil\\)");
  EXPECT_DEATH(load("CiphersWithPlainCipherCell"),
               "VXSSHCipherConfigViewController: outlineView.makeView for 'CipherCell' did not return view of type "
               "'VXSSHCipherTableCellView'");
}

TEST(VXSSHCipherTableCellViewTests, AMadeAwokenOrReusedCellHasAClearedBox) {
  const auto box = ns::Button::make();
  box->setButtonType(ns::ButtonType::switchButton);
  const auto cell = VXSSHCipherTableCellView::make({0, 0, 200, 22}, box);
  for (const char* selector : {"prepareForReuse", "awakeFromNib"}) {
    // Target, action and state are set again for each selector, so the second one cannot pass on
    // what the first one cleared. A cell reused with its old wiring or check mark would show or
    // change the wrong algorithm.
    box->setTarget(cell);
    box->setAction("checkBoxCipherEnabled_action:");
    box->setState(ns::ControlState::on);
    objc::send(objc::Value(cell), selector);
    EXPECT_EQ(box->target(), nullptr) << selector;
    EXPECT_EQ(box->action(), std::nullopt) << selector;
    EXPECT_EQ(box->state(), ns::ControlState::off) << selector;
  }
}

}  // namespace
