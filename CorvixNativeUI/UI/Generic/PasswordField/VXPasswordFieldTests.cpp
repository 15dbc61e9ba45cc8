/*
 * Runs the password field inside a window: simulated typing and clicks go in, and the recorded
 * drawing operations, the current cell, the field editor and the rating state are checked. The
 * fixture installs a rating function that logs each password and answers from a map, so a test
 * chooses the levels itself. Setters can rate as well, which is why tests clear the log before
 * they count ratings. Expected label widths are measured with the field's own font and paragraph
 * style instead of being written as numbers.
 */
#include "CorvixNativeUI/UI/Generic/PasswordField/VXPasswordField.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "CorvixNativeUI/UI/Generic/PasswordField/VXPasswordSecureTextFieldCell.h"
#include "CorvixNativeUI/UI/Generic/PasswordField/VXPasswordTextFieldCell.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Pasteboard.h"
#include "Platform/AppKit/StringDrawing.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/KeyedUnarchiver.h"
#include "Platform/ObjC/Block.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/UserDriver.h"

namespace {

using ns::Rect;
using objc::Value;
using Operations = std::vector<ns::GraphicsContext::Operation>;

// Widths as the field measures them.
double labelWidth(const std::string& label) {
  return ns::StringDrawing::boundingRect(label, {0, 0}, 0,
                                         {{"NSFont", Value(VXPasswordField::smallSystemFont())},
                                          {"NSParagraphStyle", Value(VXPasswordField::strengthLabelParagraphStyle())}})
      .size.width;
}

// The bare width of the longest default label, without margins. It is the base of the room kept in
// constant-width mode, to which the tests add 10 with a plate and 5 without.
double widestLabel() {
  double widest = 0;
  for (const char* label : {"Very Weak", "Weak", "So-so", "Fair", "Great"}) widest = std::max(widest, labelWidth(label));
  return widest;
}

Operations display(const objc::Ref<VXPasswordField>& field) { return field->display()->operations(); }

// Counts by kind: the bar and the plate are recorded as "fill", the label and the field's text as
// "text".
std::ptrdiff_t count(const Operations& ops, const char* kind) {
  return std::ranges::count(ops, std::string(kind), &ns::GraphicsContext::Operation::kind);
}

// Receives a field's action.
class ActionTarget final : public objc::Object {
 public:
  const objc::Class& objcClass() const override;
  int received = 0;
};

// The action travels as a selector, so the class has to be registered with submit: for a click to
// reach the counter.
const objc::ClassRegistration actionTarget{{
    .name = "TestPasswordFieldActionTarget",
    .instanceMethods = {{"submit:", [](ActionTarget& t, const Value&) { ++t.received; }}},
}};
const objc::Class& ActionTarget::objcClass() const { return actionTarget.cls(); }

// A cell whose archive cannot be written: its attributes nest deeper than a property list may.
class UnarchivableCell final : public ns::SecureTextFieldCell {
 public:
  const objc::Class& objcClass() const override;
  void encodeWithCoder(ns::KeyedArchiver& coder) const override {
    objc::Value deep = objc::Array{};
    // Each pass makes the previous value the only element of a new array, which gives 600 further
    // levels of nesting.
    for (int i = 0; i < 600; ++i) deep = objc::Array{deep};
    coder.encodeObject(deep, "deep");
  }
};

const objc::ClassRegistration unarchivableCell{{.name = "TestUnarchivableCell", .superclass = "NSSecureTextFieldCell"}};
const objc::Class& UnarchivableCell::objcClass() const { return unarchivableCell.cls(); }

// Puts two password fields into one key window, so that focus can move between them. The members
// are constructed before the constructor body runs, so the fields and the window already exist
// there.
struct VXPasswordFieldTests : testing::Test {
  VXPasswordFieldTests() {
    window->contentView()->addSubview(field);
    window->contentView()->addSubview(sibling);
    window->makeKeyAndOrderFront();
    field->setStrengthOfPassword([this](const std::string& password) {
      rated.push_back(password);
      // A password without an entry in the map rates as weak, so a test only lists the ones that
      // need another level.
      return ratings.contains(password) ? ratings.at(password) : VXPasswordStrength::weak;
    });
    // Lets every test start with an empty log, whatever installing the function has caused.
    rated.clear();
  }

  UserDriver driver;
  const objc::Ref<ns::Window> window = ns::Window::make({0, 0, 400, 200});
  const objc::Ref<VXPasswordField> field = VXPasswordField::make({10, 10, 200, 22});
  const objc::Ref<VXPasswordField> sibling = VXPasswordField::make({10, 50, 200, 22});
  std::vector<std::string> rated;
  std::map<std::string, VXPasswordStrength> ratings;
};

TEST_F(VXPasswordFieldTests, TypingRatesEveryKeystrokeOnlyWhileStrengthIsShown) {
  driver.typeKeys(field, "abc");
  // The length is still counted while strength is hidden; only the rating, its label, the room and
  // the drawing are left out.
  EXPECT_TRUE(rated.empty()) << "no rating without showStrength";
  EXPECT_FALSE(field->strength());
  EXPECT_EQ(field->strengthLabel(), "");
  EXPECT_EQ(field->length(), 3);
  EXPECT_EQ(field->adjustedCellDrawingRect({0, 0, 200, 22}), (Rect{0, 0, 200, 22}));
  EXPECT_EQ(count(display(field), "fill"), 0);

  // Ends the editing before the text is emptied, so the second round of typing starts from an
  // empty field with a new edit.
  window->makeFirstResponder(nullptr);
  field->setStringValue("");
  field->setShowStrength(true);
  // Showing strength rates the present text at once; without the clear that entry would stand
  // before "a".
  rated.clear();
  driver.typeKeys(field, "abc");
  EXPECT_EQ(rated, (std::vector<std::string>{"a", "ab", "abc"}));
  EXPECT_EQ(field->strength(), VXPasswordStrength::weak);
  EXPECT_EQ(field->strengthLabel(), "Weak");

  rated.clear();
  // All four setters receive what the field already holds, so the expected count of 4 is one
  // rating for each call.
  field->setShowStrength(true);
  field->setStrengthColors(field->strengthColors());
  field->setShowStrengthLabel(false);
  field->setUsesVariableStrengthLabelWidth(false);
  EXPECT_EQ(rated.size(), 4u) << "a setter given its current value still rates";
}

TEST_F(VXPasswordFieldTests, TheLabelRoomFollowsTheFourMarginRulesAndNeedsRoomForText) {
  field->setFrameSize({400, 22});
  field->setShowStrength(true);
  field->setShowStrengthLabel(true);
  field->setStringValue("abc");
  const double weak = labelWidth("Weak");
  struct Case {
    bool background, variable;
    double room;
  };
  // The inset counts on both sides with a plate and once without it. Constant width uses 5, giving
  // 10 or 5 beside the widest label; variable width uses 8, giving 16 or 8 beside the current one.
  for (const Case c : {Case{true, false, widestLabel() + 10}, Case{false, false, widestLabel() + 5},
                       Case{true, true, weak + 16}, Case{false, true, weak + 8}}) {
    field->setDrawsStrengthLabelBackground(c.background);
    field->setUsesVariableStrengthLabelWidth(c.variable);
    EXPECT_DOUBLE_EQ(field->adjustedCellDrawingRect({0, 0, 400, 22}).size.width, 400 - c.room)
        << c.background << c.variable;
  }

  // The widest label is measured with the margins of the moment the background setting changes.
  field->setUsesVariableStrengthLabelWidth(false);
  // The loop ends with variable width on, so that is switched off first. Turning the plate on
  // afterwards measures the labels with the constant inset of 5 on both sides, hence the 10 in
  // room.
  field->setDrawsStrengthLabelBackground(true);
  const double room = widestLabel() + 10;
  // One point short of the 30 that must remain for text. The field's own width decides, not the
  // rectangle passed in, which therefore comes back with its full 100.
  field->setFrameSize({room + 29, 22});
  EXPECT_DOUBLE_EQ(field->adjustedCellDrawingRect({0, 0, 100, 22}).size.width, 100) << "narrower than room + 30";
  const auto narrow = display(field);
  EXPECT_EQ(count(narrow, "fill"), 1) << "the bar stays, no plate";
  // The one text operation is the field's bullets.
  EXPECT_EQ(count(narrow, "text"), 1) << "no label";
  // Exactly 30 points remain, which is enough: the limit itself still gets the label.
  field->setFrameSize({room + 30, 22});
  EXPECT_DOUBLE_EQ(field->adjustedCellDrawingRect({0, 0, 100, 22}).size.width, 100 - room);

  field->setPlaceholderString("Password");
  const double placeholder =
      ns::StringDrawing::boundingRect("Password", {0, 0}, 0, {{"NSFont", Value(field->font())}}).size.width + 8;
  // The stored width includes 8 points of margin. With this placeholder set, it is what must
  // remain beside the label: one point less drops the label, the exact sum keeps it.
  EXPECT_DOUBLE_EQ(field->placeholderStringWidth(), placeholder);
  field->setFrameSize({room + placeholder - 1, 22});
  EXPECT_DOUBLE_EQ(field->adjustedCellDrawingRect({0, 0, 100, 22}).size.width, 100) << "narrower than room + placeholder";
  field->setFrameSize({room + placeholder, 22});
  EXPECT_DOUBLE_EQ(field->adjustedCellDrawingRect({0, 0, 100, 22}).size.width, 100 - room);

  auto attributed = ns::AttributedString::make("A much longer placeholder");
  // The font sits in the attributed string itself, so its width comes from size 20 and not from
  // the field's font. The plain placeholder is still set at this point.
  attributed->addAttribute("NSFont", Value(ns::Font::systemFont(20)), {0, attributed->length()});
  field->setPlaceholderAttributedString(attributed);
  EXPECT_DOUBLE_EQ(field->placeholderStringWidth(), ns::StringDrawing::boundingRect(*attributed, {0, 0}, 0).size.width + 8)
      << "the attributed placeholder wins";

  // Both placeholders are removed so that neither affects the checks that follow.
  field->setPlaceholderAttributedString(nullptr);
  field->setPlaceholderString(std::nullopt);
  field->setFrameSize({400, 22});
  field->setStringValue("");
  EXPECT_EQ(field->strengthLabel(), "");
  EXPECT_DOUBLE_EQ(field->adjustedCellDrawingRect({0, 0, 400, 22}).size.width, 400 - room)
      << "constant width keeps the room while empty";
  field->setUsesVariableStrengthLabelWidth(true);
  // With variable width the room follows the current label, and an empty text has an empty label,
  // so nothing is taken off.
  EXPECT_DOUBLE_EQ(field->adjustedCellDrawingRect({0, 0, 400, 22}).size.width, 400);
}

TEST_F(VXPasswordFieldTests, DrawingPaintsBarPlateLabelThenBullets) {
  // Entered before the text is set, because the field rates at that moment.
  ratings["secret"] = VXPasswordStrength::fair;
  field->setFrameSize({300, 22});
  field->setShowStrength(true);
  field->setShowStrengthLabel(true);
  field->setStringValue("secret");
  const auto fair = field->strengthColors()->fairColor();
  const double room = widestLabel() + 10;
  const auto ops = display(field);
  // Four operations in painting order: bar, plate, label, bullets. The later indices rely on this
  // order.
  ASSERT_EQ(ops.size(), 4u);
  EXPECT_EQ(ops[0].kind, "fill");
  // The bar lies one point inside the frame, so 300 leaves a width of 298, and it is 2 points
  // high.
  EXPECT_EQ(ops[0].rect, (Rect{1, 1, 298, 2}));
  EXPECT_EQ(ops[0].color, fair);
  EXPECT_EQ(ops[1].kind, "fill");
  // The plate fills the label's room at the right edge and is one point short at top and bottom:
  // 22 - 2 = 20.
  EXPECT_EQ(ops[1].rect, (Rect{300 - room, 1, room, 20}));
  EXPECT_EQ(ops[1].color, fair);
  EXPECT_EQ(ops[1].compositing, ns::CompositingOperation::sourceOver);
  EXPECT_EQ(ops[2].kind, "text");
  EXPECT_EQ(ops[2].detail, "Fair");
  EXPECT_EQ(ops[2].rect, (Rect{300 - room, 5, room, 22}));
  EXPECT_EQ(ops[2].color, ns::Color::white());
  EXPECT_EQ(ops[2].font, VXPasswordField::smallSystemFont());
  const auto style = std::dynamic_pointer_cast<ns::ParagraphStyle>(ops[2].paragraphStyle);
  ASSERT_TRUE(style);
  EXPECT_EQ(style->alignment(), ns::TextAlignment::center);
  EXPECT_EQ(style->lineBreakMode(), ns::ParagraphStyle::LineBreakMode::byTruncatingTail);
  EXPECT_EQ(ops[3].kind, "text");
  EXPECT_EQ(ops[3].detail, "\u2022\u2022\u2022\u2022\u2022\u2022") << "concealed text records bullets";
  EXPECT_EQ(ops[3].rect.minX(), 2);
  // The text rectangle starts 2 points in and loses 4 in width, 300 - 4 = 296, before the label's
  // room is subtracted.
  EXPECT_EQ(field->textFieldCell()->drawingRectForBounds({0, 0, 300, 22}).width(), 296 - room)
      << "the text beside the label";
  for (const auto& op : ops) EXPECT_EQ(op.detail.find("secret"), std::string::npos);

  field->setDrawsStrengthLabelBackground(false);
  const auto plain = display(field);
  // The plate is gone, so three operations remain and the label moves from index 2 to index 1.
  ASSERT_EQ(plain.size(), 3u);
  EXPECT_EQ(plain[1].kind, "text");
  EXPECT_EQ(plain[1].color, fair) << "without a plate the label takes the colour";

  field->setStringValue("");
  // The empty string has no entry in the map, so the fixture answers weak; the field stores that
  // level but paints nothing.
  EXPECT_EQ(field->strength(), VXPasswordStrength::weak) << "an empty text is still rated";
  EXPECT_TRUE(display(field).empty());
}

TEST_F(VXPasswordFieldTests, VariableWidthReplacesTheEditorKeepingItsSelection) {
  ratings["abcd"] = VXPasswordStrength::great;
  field->setFrameSize({300, 22});
  field->setShowStrength(true);
  field->setShowStrengthLabel(true);
  field->setUsesVariableStrengthLabelWidth(true);
  // Has no entry in the map and rates weak; the next key makes it "abcd", which rates great, so
  // the label and its width change in the middle of editing.
  driver.typeKeys(field, "abc");
  EXPECT_EQ(field->strengthLabel(), "Weak");
  // The plate is on by default, so the variable inset of 8 counts twice.
  EXPECT_DOUBLE_EQ(field->adjustedCellDrawingRect({0, 0, 300, 22}).size.width, 300 - labelWidth("Weak") - 16);
  driver.typeKeys(field, "d");
  EXPECT_EQ(field->strengthLabel(), "Great");
  EXPECT_DOUBLE_EQ(field->adjustedCellDrawingRect({0, 0, 300, 22}).size.width, 300 - labelWidth("Great") - 16);
  // Fetched after the typing, since the change of label width ends one edit and begins another.
  const auto editor = field->currentEditor();
  ASSERT_TRUE(editor) << "the field is focused again";
  EXPECT_EQ(editor->string(), "abcd");
  // Location 4 with length 0 is a bare caret behind the fourth character; a newly begun edit that
  // selected the whole text would give {0, 4}.
  EXPECT_EQ(editor->selectedRange(), (ns::Range{4, 0})) << "the caret stays where typing left it";
}

TEST_F(VXPasswordFieldTests, ShowingAndHidingSwapsTheCellKeepingItsAttributesAndAction) {
  const auto target = std::make_shared<ActionTarget>();
  // The attributes are set on this first cell only, so each later cell must have received them
  // through the swaps.
  const auto cell = field->textFieldCell();
  field->setFont(ns::Font::systemFont(17));
  cell->setTextColor(ns::Color::red());
  cell->setBackgroundColor(ns::Color::system("controlBackgroundColor"));
  cell->setAlignment(ns::TextAlignment::right);
  cell->setBezeled(false);
  field->setPlaceholderString("Password");
  field->setUsesSingleLineMode(true);
  field->setIsScrollable(true);
  field->setWraps(true);
  field->setTarget(target);
  field->setAction("submit:");
  field->setStringValue("hunter2");

  // Show, hide, and hide again: the last round passes the value the field already has.
  for (const bool shows : {true, false, false}) {
    // Holding the old cell keeps it alive, so a new one cannot reuse its address and pass for the
    // same object.
    const auto before = field->cell();
    field->setShowsText(shows);
    EXPECT_NE(field->cell(), before) << "a new cell, also for the same value";
    EXPECT_EQ(field->cell()->objcClass().name(), shows ? "CorvixNativeUI.VXPasswordTextFieldCell"
                                                       : "CorvixNativeUI.VXPasswordSecureTextFieldCell");
    const auto now = field->textFieldCell();
    EXPECT_EQ(now->font()->pointSize(), 17);
    EXPECT_TRUE(now->textColor()->isEqual(Value(ns::Color::red())));
    EXPECT_EQ(now->backgroundColor(), ns::Color::system("controlBackgroundColor"));
    EXPECT_EQ(now->alignment(), ns::TextAlignment::right);
    EXPECT_FALSE(now->isBezeled());
    EXPECT_EQ(now->placeholderString(), "Password");
    EXPECT_TRUE(now->usesSingleLineMode());
    EXPECT_TRUE(field->isScrollable());
    EXPECT_TRUE(field->wraps());
    EXPECT_EQ(field->stringValue(), "hunter2");
    EXPECT_EQ(field->displayedString(), shows ? "hunter2" : "\u2022\u2022\u2022\u2022\u2022\u2022\u2022");
    EXPECT_EQ(now->controlView(), field);
  }
  driver.click(field);
  // Exactly one: the click reaches the target, and none of the three swaps sent the action by
  // itself.
  EXPECT_EQ(target->received, 1) << "the action still reaches its target";
}

TEST_F(VXPasswordFieldTests, ASwapWhileEditingKeepsFocusSelectionAndTypedText) {
  driver.typeKeys(field, "pass");
  // Location 1 and length 2 select "as" in "pass", which is what the copy below must put on the
  // pasteboard.
  field->currentEditor()->setSelectedRange({1, 2});
  field->setShowsText(true);
  // The editor is asked for again after the swap, as the one from before belonged to the old cell.
  const auto editor = field->currentEditor();
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->string(), "pass");
  EXPECT_EQ(editor->selectedRange(), (ns::Range{1, 2}));
  // While editing, text() reads the field editor; the next check reads the cell's value, so the
  // two together show that both hold the typed text.
  EXPECT_EQ(field->text(), "pass");
  EXPECT_EQ(field->stringValue(), "pass") << "what was typed went into the new cell";

  EXPECT_TRUE(editor->copy()) << "shown, the text can be copied";
  EXPECT_EQ(ns::Pasteboard::general()->stringForType(ns::PasteboardTypeString), "as");
  field->setShowsText(false);
  const auto concealed = field->currentEditor();
  ASSERT_TRUE(concealed);
  // Removes the "as" copied above, so that anything found afterwards could only come from the
  // concealed editor.
  ns::Pasteboard::general()->clearContents();
  objc::send(Value(concealed), "copy:", Value());
  objc::send(Value(concealed), "cut:", Value());
  EXPECT_EQ(ns::Pasteboard::general()->stringForType(ns::PasteboardTypeString), std::nullopt);
  EXPECT_EQ(concealed->string(), "pass") << "cutting concealed text removes nothing";
}

TEST_F(VXPasswordFieldTests, TogglingBesideAnEditedSiblingTakesTheFocusOnlyWhenAsked) {
  driver.typeKeys(sibling, "x");
  // With the setting off, the swap leaves the focus with the sibling, although that is a password
  // field too.
  field->setBecomesFirstResponderWhenToggled(false);
  field->setShowsText(true);
  EXPECT_TRUE(sibling->currentEditor());
  field->setBecomesFirstResponderWhenToggled(true);
  field->setShowsText(false);
  EXPECT_TRUE(field->currentEditor()) << "the toggled field takes the focus from its sibling";

  // An ordinary text field is focused this time. The setting is still on, so the class of the
  // focused field is what makes the difference.
  const auto plain = ns::TextField::make({10, 90, 100, 22});
  window->contentView()->addSubview(plain);
  window->makeFirstResponder(plain);
  field->setShowsText(true);
  EXPECT_TRUE(plain->currentEditor()) << "a field of another class keeps the focus";
}

TEST_F(VXPasswordFieldTests, ArchivesHoldNoPasswordAndAnUnreadableOneStillSwaps) {
  // Both kinds of cell are archived, the one showing clear text and the one showing bullets.
  for (const objc::Ref<ns::TextFieldCell>& cell :
       {objc::Ref<ns::TextFieldCell>(VXPasswordTextFieldCell::make()), objc::Ref<ns::TextFieldCell>(VXPasswordSecureTextFieldCell::make())}) {
    cell->setStringValue("hunter2-secret");
    const auto archiver = ns::KeyedArchiver::make();
    archiver->encodeObject(Value(cell), "cell");
    archiver->finishEncoding();
    const auto& data = archiver->encodedData();
    const std::string bytes(reinterpret_cast<const char*>(data.data()), data.size());
    // An empty archive would make the search below succeed without proving anything.
    EXPECT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.find("hunter2"), std::string::npos) << cell->objcClass().name();
  }

  // Shows the text first and then installs a cell that cannot be archived, so that hiding has to
  // leave the clear state without the old cell's attributes.
  field->setShowsText(true);
  field->setCell(std::make_shared<UnarchivableCell>());
  field->setStringValue("hunter2");
  field->setShowsText(false);
  EXPECT_EQ(field->cell()->objcClass().name(), "CorvixNativeUI.VXPasswordSecureTextFieldCell")
      << "hidden means bullets even without an archive";
  EXPECT_EQ(field->displayedString(), "\u2022\u2022\u2022\u2022\u2022\u2022\u2022");
  EXPECT_FALSE(field->showsText());
}

TEST_F(VXPasswordFieldTests, AFieldDecodedFromAPlainTextFieldStartsConcealedWithItsAttributes) {
  const auto plain = ns::TextField::make({5, 6, 150, 24});
  plain->setFont(ns::Font::systemFont(15));
  plain->setPlaceholderString("Secret");
  plain->textFieldCell()->setAlignment(ns::TextAlignment::center);
  const auto archiver = ns::KeyedArchiver::make();
  // The plain field writes its own keys straight into the archiver, and the password field's
  // initWithCoder: reads them, so the class changes between writing and reading.
  plain->encodeWithCoder(*archiver);
  archiver->finishEncoding();
  const auto unarchiver = ns::KeyedUnarchiver::make(archiver->encodedData());
  ASSERT_TRUE(unarchiver);
  const auto decoded = objc::send(Value(objc::getClass("VXPasswordField")), "initWithCoder:", Value(*unarchiver));
  const auto restored = objc::from<objc::Ref<VXPasswordField>>(decoded);
  ASSERT_TRUE(restored);
  EXPECT_EQ(restored->frame(), (Rect{5, 6, 150, 24}));
  EXPECT_EQ(restored->cell()->objcClass().name(), "CorvixNativeUI.VXPasswordSecureTextFieldCell");
  EXPECT_EQ(restored->font()->pointSize(), 15);
  EXPECT_EQ(restored->placeholderString(), "Secret");
  EXPECT_EQ(restored->textFieldCell()->alignment(), ns::TextAlignment::center);
  // A nil coder yields nil instead of an object or an exception.
  EXPECT_TRUE(objc::send(Value(objc::getClass("VXPasswordField")), "initWithCoder:", Value()).isNil());

  const auto fresh = VXPasswordField::make();
  EXPECT_FALSE(fresh->strength());
  EXPECT_EQ(fresh->strengthLabel(), "");
  EXPECT_EQ(fresh->length(), 0);
  EXPECT_FALSE(fresh->showsText());
  EXPECT_TRUE(fresh->becomesFirstResponderWhenToggled());
  // The plate is on and the width constant by default, so the inset of 5 counts on both sides.
  EXPECT_DOUBLE_EQ(fresh->maxStrengthLabelWidth(), widestLabel() + 10) << "the default labels are measured at once";
  // Seven code points form two user-perceived characters: an e with a combining accent, and three
  // people held together by two zero-width joiners.
  fresh->setStringValue("e\u0301\U0001F468\u200D\U0001F469\u200D\U0001F467");
  EXPECT_EQ(fresh->length(), 2) << "one accented letter and one family";
  EXPECT_EQ(VXPasswordField::smallSystemFont()->pointSize(), 10);
}

TEST_F(VXPasswordFieldTests, PasswordCellsElsewhereBehaveAsTheirBases) {
  const auto plain = ns::TextField::make({0, 0, 120, 22});
  // Puts the password cell into a field that is no password field; it must then draw just like a
  // standard cell.
  plain->setCell(VXPasswordTextFieldCell::make());
  plain->setStringValue("visible");
  const auto base = ns::TextField::make({0, 0, 120, 22});
  base->setStringValue("visible");
  // Reduces the drawing to comparable values. Fonts are compared by description, so two font
  // objects may differ as long as they describe the same font.
  const auto seen = [](const objc::Ref<ns::TextField>& f) {
    std::vector<std::tuple<std::string, Rect, std::string, objc::Id, std::string>> drawn;
    const auto context = f->display();
    for (const auto& o : context->operations()) drawn.emplace_back(o.kind, o.rect, o.detail, o.color, o.font->description());
    return drawn;
  };
  EXPECT_EQ(seen(plain), seen(base));
  EXPECT_EQ(seen(plain).size(), 1u);
  // This cell belongs to no field at all, so there is no label room to subtract.
  const auto loose = VXPasswordSecureTextFieldCell::make();
  EXPECT_EQ(loose->drawingRectForBounds({0, 0, 100, 20}), ns::SecureTextFieldCell::make()->drawingRectForBounds({0, 0, 100, 20}));
}

TEST_F(VXPasswordFieldTests, BrokenRatingsReadAsVeryWeakAndMissingObjectsAreRefused) {
  field->setShowStrength(true);
  // One answer above the levels 0 to 4, one below, a string, nil and a fraction.
  std::vector<Value> answers{Value(std::uint64_t{5}), Value(std::int64_t{-1}), Value("great"), Value(), Value(3.5)};
  for (const auto& answer : answers) {
    const auto block = objc::Block::make([answer](std::span<const Value>) { return answer; });
    objc::send(Value(field), "setStrengthOfPassword:", Value(block));
    field->setStringValue("abc");
    EXPECT_EQ(field->strength(), VXPasswordStrength::veryWeak) << objc::kindName(answer.kind());
    EXPECT_EQ(field->strengthLabel(), "Very Weak");
  }
  // The C++ setter bypasses the conversion of block answers, so this checks that a native
  // function's result is normalised too. The text is still "abc" and is rated by the setter
  // itself.
  field->setStrengthOfPassword([](const std::string&) { return static_cast<VXPasswordStrength>(9); });
  EXPECT_EQ(field->strength(), VXPasswordStrength::veryWeak);
  const auto getter = objc::send(Value(field), "strengthOfPassword");
  ASSERT_TRUE(getter.block());
  const Value password[] = {Value("abc")};
  // The installed function answers 9, yet the block from the getter gives 0, the raw value of very
  // weak.
  EXPECT_EQ((**getter.block())(password).uint64Value(), 0u) << "the getter answers what the field uses";

  const auto colors = field->strengthColors();
  const auto labels = field->strengthLabels();
  for (const char* setter : {"setStrengthColors:", "setStrengthLabels:", "setStrengthOfPassword:"}) {
    try {
      objc::send(Value(field), setter, Value());
      ADD_FAILURE() << setter << " took nil";
    } catch (const ns::Exception& e) {
      EXPECT_EQ(e.name(), "NSInvalidArgumentException") << setter;
    }
  }
  // The refused calls must leave the previous objects and the rating function in place.
  EXPECT_EQ(field->strengthColors(), colors);
  EXPECT_EQ(field->strengthLabels(), labels);
  EXPECT_TRUE(field->strengthOfPassword());
  // A nil string is no error here, unlike the three setters above; it reads as an empty text.
  objc::send(Value(field), "setStringValue:", Value());
  EXPECT_EQ(objc::send<std::string>(Value(field), "stringValue"), "");
}

TEST(VXPasswordFieldDeathTests, RatingBeforeTheEstimatorHasDataStops) {
  // The child starts the binary anew for this test, so estimator data loaded by another test in
  // the parent is not carried over.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // No rating function is installed, so the default estimator is used. Setting the text rates
  // nothing while strength is hidden; showing it triggers the first rating, which stops the
  // program.
  EXPECT_DEATH(
      {
        const auto field = VXPasswordField::make({0, 0, 100, 22});
        field->setStringValue("password");
        field->setShowStrength(true);
      },
      "has not been loaded yet");
}

}  // namespace
