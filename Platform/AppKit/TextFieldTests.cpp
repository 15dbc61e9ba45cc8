/*
 * Exercises text fields, their cells and the field editor through both the C++ members and
 * Objective-C message sends. The editing tests share a fixture with two fields in one window and
 * drive the whole cycle: focus a field, change the editor, then end the edit and compare the
 * field's text with the messages a recording delegate received. The remaining tests cover labels,
 * secure fields, plain text views, attributed text and truncation. Tests that open a window reset
 * the shared application before they finish.
 */
#include "Platform/AppKit/TextField.h"

#include <gtest/gtest.h>

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/SecureTextField.h"
#include "Platform/AppKit/TextLayout.h"
#include "Platform/AppKit/TextView.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

// Records the text-field delegate messages it receives, with the field's text at that moment.
class EditingRecorder final : public objc::Object {
 public:
  const objc::Class& objcClass() const override;
  // Reads the field's text at the moment of delivery, which is how the tests see whether a message
  // came before or after the commit. The editor flag starts true and turns false for good once a
  // notification lacks the NSFieldEditor entry.
  void record(const char* what, const objc::Ref<Notification>& n) {
    const auto field = objc::from<objc::Ref<TextField>>(n->object());
    events.push_back(std::string(what) + ":" + field->stringValue());
    editorInInfo = editorInInfo && n->userInfo().contains("NSFieldEditor");
  }
  std::vector<std::string> events;
  bool editorInInfo = true;
};

// Naming the protocol is not what brings the messages: the field checks that its delegate responds
// to each selector before sending it.
const objc::ClassRegistration editingRecorder{{
    .name = "TestEditingRecorder",
    .protocols = {"NSTextFieldDelegate"},
    .instanceMethods =
        {
            {"controlTextDidBeginEditing:",
             [](EditingRecorder& r, const objc::Ref<Notification>& n) { r.record("begin", n); }},
            {"controlTextDidChange:", [](EditingRecorder& r, const objc::Ref<Notification>& n) { r.record("change", n); }},
            {"controlTextDidEndEditing:", [](EditingRecorder& r, const objc::Ref<Notification>& n) { r.record("end", n); }},
        },
}};

// Defined down here because it needs the registration object, whose handlers in turn need the
// complete class.
const objc::Class& EditingRecorder::objcClass() const { return editingRecorder.cls(); }

// The members are built in declaration order before the constructor body puts both fields into the
// window. The delegate is set after the initial text.
struct TextFieldEditingTests : testing::Test {
  TextFieldEditingTests() {
    window->contentView()->addSubview(field);
    window->contentView()->addSubview(other);
    field->setStringValue("abc");
    field->setDelegate(recorder);
  }
  ~TextFieldEditingTests() override { Application::shared()->reset(); }

  const objc::Ref<Window> window = Window::make({0, 0, 300, 200});
  const objc::Ref<TextField> field = TextField::make({10, 10, 200, 22});
  const objc::Ref<TextField> other = TextField::make({10, 40, 200, 22});
  // The fixture must own the recorder, as the field holds its delegate weakly and would otherwise
  // have nobody to send to.
  const std::shared_ptr<EditingRecorder> recorder = std::make_shared<EditingRecorder>();
};

// Follows one edit from focus to commit. The editor's text changes step by step from "abc" while
// the field keeps "abc" until another field takes the focus.
TEST_F(TextFieldEditingTests, TypedTextIsCommittedWhenTheEditEnds) {
  ASSERT_TRUE(window->makeFirstResponder(field));
  const auto editor = std::dynamic_pointer_cast<TextView>(window->firstResponder());
  ASSERT_TRUE(editor) << "the field editor is first responder, not the field";
  EXPECT_TRUE(editor->isFieldEditor());
  EXPECT_EQ(editor->delegate(), field);
  EXPECT_EQ(field->currentEditor(), editor);
  EXPECT_EQ(objc::send<objc::Ref<Text>>(objc::Value(field), "currentEditor"), editor);
  EXPECT_TRUE(editor->isDescendantOf(field)) << "the editor lies inside the field while editing";
  EXPECT_EQ(window->fieldEditor(false, nullptr), editor) << "one field editor per window";
  EXPECT_EQ(editor->selectedRange(), (Range{0, 3})) << "the whole text is selected";

  // Range {1, 1} selects the "b", which the next insertion replaces.
  objc::send(objc::Value(editor), "setSelectedRange:", objc::Array{std::uint64_t(1), std::uint64_t(1)});
  objc::send(objc::Value(editor), "insertText:", "\u00e9\U0001F600");
  EXPECT_EQ(editor->string(), "a\u00e9\U0001F600c");
  // The accented letter is one UTF-16 unit and the emoji two, so the caret lands at 1 + 3 = 4, in
  // a text now 5 units long.
  EXPECT_EQ(objc::send<Range>(objc::Value(editor), "selectedRange"), (Range{4, 0})) << "UTF-16 units";
  EXPECT_EQ(field->stringValue(), "abc") << "the field keeps its text until the edit ends";
  // A caret right after the last unit is valid, so 5 is accepted in a text of length 5.
  editor->setSelectedRange({5, 0});
  // Three ways to leave the text: starting past the end, ending past it at 4 + 2 = 6, and a
  // location so large that adding 2 wraps round to 1, which a plain check of the sum would let
  // through.
  for (const Range past : {Range{6, 0}, Range{4, 2}, Range{std::size_t(-1), 2}}) {
    try {
      editor->setSelectedRange(past);
      ADD_FAILURE() << "no exception for " << past.location << "," << past.length;
    } catch (const Exception& e) {
      EXPECT_EQ(e.name(), "NSRangeException");
    }
  }
  // The rejected ranges must leave the previous selection in place.
  EXPECT_EQ(editor->selectedRange(), (Range{5, 0}));
  editor->insertText("!");

  std::vector<std::string> posted;
  // Observes this field alone, so the other field's messages are not counted. The block captures a
  // local vector by reference, and the observer is removed before the test ends.
  const auto token = NotificationCenter::defaultCenter()->addObserver(
      TextField::didEndEditingNotification, objc::Value(field), [&](const objc::Ref<Notification>& n) {
        posted.push_back(n->name());
      });
  ASSERT_TRUE(window->makeFirstResponder(other));
  NotificationCenter::defaultCenter()->removeObserver(objc::Value(token));
  EXPECT_EQ(field->stringValue(), "a\u00e9\U0001F600c!");
  EXPECT_FALSE(field->currentEditor());
  EXPECT_EQ(other->currentEditor(), editor) << "the same editor moves on to the next field";
  // The second field was never given text, so loading it into the shared editor empties the
  // editor.
  EXPECT_EQ(editor->string(), "") << "the other field's text";
  EXPECT_EQ(posted.size(), 1u);
  // Two insertions give two change messages, both still showing "abc"; the end message already
  // shows the committed text.
  EXPECT_EQ(recorder->events, (std::vector<std::string>{"begin:abc", "change:abc", "change:abc",
                                                         "end:a\u00e9\U0001F600c!"}));
  EXPECT_TRUE(recorder->editorInInfo);
}

// Covers the ways an edit ends other than moving to another field: a request to the window,
// clearing the first responder, and removing the field from its superview.
TEST_F(TextFieldEditingTests, EndEditingForCommitsWithoutAsking) {
  ASSERT_TRUE(window->makeFirstResponder(field));
  const auto editor = field->currentEditor();
  editor->insertText("xyz");
  objc::send(objc::Value(window), "endEditingFor:", other);
  EXPECT_EQ(field->currentEditor(), editor) << "another object's edit is not ended";
  // Nil ends the edit whoever owns it, whereas the call above names a field that is not being
  // edited and has no effect.
  objc::send(objc::Value(window), "endEditingFor:", objc::Value());
  EXPECT_EQ(field->stringValue(), "xyz");
  EXPECT_FALSE(field->currentEditor());
  EXPECT_EQ(window->firstResponder(), window);
  EXPECT_FALSE(editor->superview());
  EXPECT_EQ(recorder->events.back(), "end:xyz");

  // Text set while editing shows in the editor and survives the end of the edit.
  ASSERT_TRUE(window->makeFirstResponder(field));
  // The value must reach the editor too. Had it gone to the field alone, ending the edit would
  // have copied the old "xyz" back over it.
  objc::send(objc::Value(field), "setStringValue:", "typed");
  EXPECT_EQ(field->currentEditor()->string(), "typed");
  ASSERT_TRUE(window->makeFirstResponder(nullptr));
  EXPECT_EQ(field->stringValue(), "typed");
  // Removing the field being edited ends its edit.
  ASSERT_TRUE(window->makeFirstResponder(field));
  // Starting an edit selects the whole text, so this insertion replaces "typed" instead of adding
  // to it.
  field->currentEditor()->insertText("gone");
  field->removeFromSuperview();
  EXPECT_EQ(field->stringValue(), "gone");
  EXPECT_EQ(window->firstResponder(), window);
}

TEST(TextFieldTests, LabelsSecureFieldsAndVisibleState) {
  const auto label = objc::send<objc::Ref<TextField>>(objc::getClass("NSTextField"), "labelWithString:", "Name:");
  EXPECT_EQ(label->stringValue(), "Name:");
  EXPECT_FALSE(label->isEditable());
  EXPECT_FALSE(label->isSelectable());
  EXPECT_FALSE(label->acceptsFirstResponder());
  EXPECT_FALSE(label->textFieldCell()->isBezeled());
  const auto window = Window::make({0, 0, 100, 100});
  window->contentView()->addSubview(label);
  // The window refuses the focus because an unselectable field does not accept first responder.
  EXPECT_FALSE(window->makeFirstResponder(label));

  const auto field = TextField::make();
  EXPECT_TRUE(field->isEditable());
  EXPECT_EQ(field->textColor(), Color::system("controlTextColor"));
  objc::send(objc::Value(field), "setPlaceholderString:", "Search");
  // Read from the cell, which shows that the field stores its placeholder there.
  EXPECT_EQ(objc::send<std::string>(objc::Value(field->cell()), "placeholderString"), "Search");
  // Nil must leave no placeholder at all, not an empty string.
  objc::send(objc::Value(field), "setPlaceholderString:", objc::Value());
  EXPECT_FALSE(field->placeholderString());
  field->setSelectable(false);
  EXPECT_FALSE(field->isEditable()) << "unselectable text is not editable";
  // Making the field editable again has to restore selection as well, the reverse of the step
  // above.
  field->setEditable(true);
  EXPECT_TRUE(field->isSelectable());

  const auto secure = SecureTextField::make();
  // Five visible characters: p, a, the emoji, s, and an e with a combining accent. They take six
  // code points and seven UTF-16 units, so counting either would give too many bullets.
  secure->setStringValue("pa\U0001F600s\u0065\u0301");
  EXPECT_EQ(secure->displayedString(), "\u2022\u2022\u2022\u2022\u2022") << "one bullet per character";
  EXPECT_EQ(secure->stringValue(), "pa\U0001F600s\u0065\u0301");
  std::static_pointer_cast<SecureTextFieldCell>(secure->cell())->setEchosBullets(false);
  // With bullets off, nothing is shown in their place; the typed characters must not appear.
  EXPECT_EQ(secure->displayedString(), "");
  Application::shared()->reset();
}

TEST(TextFieldTests, TextViewsAreTextButNoControls) {
  const auto view = TextView::make({0, 0, 100, 100});
  objc::send(objc::Value(view), "setString:", objc::Value());
  EXPECT_EQ(view->string(), "");
  view->setString("line one\nline two");
  // Setting the text puts the caret at its end: 8 + 1 + 8 = 17 units, the newline included.
  EXPECT_EQ(view->selectedRange(), (Range{17, 0}));
  view->setEditable(false);
  view->insertText("ignored");
  EXPECT_EQ(view->string(), "line one\nline two") << "typing needs an editable text";
  EXPECT_FALSE(view->isFieldEditor());
  EXPECT_EQ(view->textColor(), Color::system("textColor"));
  objc::send(objc::Value(view), "setTextColor:", Color::system("disabledControlTextColor"));
  EXPECT_EQ(view->textColor(), Color::system("disabledControlTextColor"));
  view->setFont(Font::userFixedPitchFont(11));
  EXPECT_EQ(objc::send<objc::Ref<Font>>(objc::Value(view), "font")->fontName(), "DejaVuSansMono");
  // The text is 17 units long, so position 18 lies outside it even for an empty range.
  EXPECT_THROW(view->replaceCharacters({18, 0}, "x"), Exception);
  // Direct replacement still works although the view is not editable; editability holds back
  // typing through insertText.
  view->replaceCharacters({0, 4}, "LINE");
  EXPECT_EQ(view->string(), "LINE one\nline two");
}

// Takes moveDown: and lists the commands it is offered.
class CommandTaker final : public objc::Object {
 public:
  const objc::Class& objcClass() const override;
  std::vector<std::string> offered;
};

// Implements none of the notification selectors, so the field skips those and offers commands
// alone.
const objc::ClassRegistration commandTaker{{
    .name = "TestCommandTaker",
    .protocols = {"NSTextFieldDelegate"},
    .instanceMethods = {{"control:textView:doCommandBySelector:",
                         [](CommandTaker& t, const objc::Value&, const objc::Value&, const std::string& command) {
                           t.offered.push_back(command);
                           // Taking a single command lets one test show both outcomes: a taken
                           // command stops here, a declined one goes on to the editor.
                           return command == "moveDown:";
                         }}},
}};

const objc::Class& CommandTaker::objcClass() const { return commandTaker.cls(); }

TEST_F(TextFieldEditingTests, KeyCommandsGoToTheDelegateFirstThenTheEditorDoesThem) {
  // The local variable keeps the delegate alive for the whole test, since the field refers to it
  // weakly.
  const auto taker = std::make_shared<CommandTaker>();
  field->setDelegate(taker);
  ASSERT_TRUE(window->makeFirstResponder(field));
  const auto editor = field->currentEditor();
  editor->insertText("x\U0001F600");
  // The text is 3 units long; deleting the emoji must remove both of its units and leave the caret
  // at 1.
  editor->doCommandBySelector("deleteBackward:");
  EXPECT_EQ(editor->string(), "x") << "one character, a surrogate pair";
  editor->doCommandBySelector("moveDown:");
  // The preceding moveDown: was taken by the delegate and so did not reach the editor. This one is
  // declined, and the editor moves the caret from 1 to 0.
  editor->doCommandBySelector("moveUp:");
  EXPECT_EQ(editor->selectedRange(), Range(0, 0));
  editor->doCommandBySelector("deleteBackward:");
  EXPECT_EQ(editor->string(), "x") << "nothing before the caret";
  editor->doCommandBySelector("insertNewline:");
  // All five commands are offered, including the one taken and the deletion that had nothing to
  // delete.
  EXPECT_EQ(taker->offered, (std::vector<std::string>{"deleteBackward:", "moveDown:", "moveUp:", "deleteBackward:",
                                                      "insertNewline:"}));
  EXPECT_EQ(field->stringValue(), "x") << "Return ended the edit";
}

}  // namespace
}  // namespace ns

namespace ns {
namespace {

TEST(TextFieldTests, AttributedTextStandsUntilPlainTextReplacesIt) {
  const auto field = TextField::make({0, 0, 200, 17});
  auto text = AttributedString::make("Bold words");
  text->addAttribute("NSFont", objc::Value(Font::boldSystemFont(11)), {0, 4});
  objc::send(objc::Value(field), "setAttributedStringValue:", text);
  EXPECT_EQ(field->stringValue(), "Bold words");
  // Compares references: the field hands back the very object it was given, not an equal copy.
  EXPECT_EQ(objc::send<objc::Ref<AttributedString>>(objc::Value(field), "attributedStringValue"), text);

  field->setStringValue("plain");
  const auto plain = field->attributedStringValue();
  ASSERT_NE(plain, text);
  EXPECT_EQ(plain->string(), "plain");
  // Font and colour are laid over the whole text, hence one run, and no trace of the bold range
  // {0, 4} remains.
  ASSERT_EQ(plain->attributeRuns().size(), 1u);
  EXPECT_TRUE(field->font()->isEqual(plain->attributeRuns()[0].attributes.at("NSFont")));

  // Nil empties the plain text along with the attributed form.
  field->setAttributedStringValue(nullptr);
  EXPECT_EQ(field->stringValue(), "");
}

TEST(TextFieldTests, BezelBackgroundAndAlignmentCrossAsTheyAreSet) {
  const objc::Value field(TextField::make());
  objc::send(field, "setBezeled:", false);
  objc::send(field, "setDrawsBackground:", false);
  objc::send(field, "setBackgroundColor:", Color::clear());
  objc::send(field, "setAlignment:", std::int64_t(1));
  // Sent after a valid value, so the check below can tell an ignored number from one that resets
  // the alignment.
  objc::send(field, "setAlignment:", std::int64_t(9));
  EXPECT_FALSE(objc::send<bool>(field, "isBezeled"));
  EXPECT_FALSE(objc::send<bool>(field, "drawsBackground"));
  EXPECT_EQ(objc::send<objc::Ref<Color>>(field, "backgroundColor"), Color::clear());
  EXPECT_EQ(objc::send<std::int64_t>(field, "alignment"), 1) << "an unknown alignment is ignored";

  const objc::Value style(ParagraphStyle::make());
  EXPECT_EQ(objc::send<std::int64_t>(style, "alignment"), 4);
  objc::send(style, "setAlignment:", std::int64_t(0));
  EXPECT_EQ(objc::send<std::int64_t>(style, "alignment"), 0);
}

// Checks the cut from both sides: the shown text fits, and one more character would not.
TEST(TextFieldTests, ATruncatingSingleLineFieldCutsItsTailToTheWidth) {
  const auto field = TextField::makeLabel("A rather long name of somebody who created it");
  field->setFont(Font::systemFont(Font::smallSystemFontSize));
  // A width of 130 less two points on each side leaves 126 for the text, the limit used in the
  // checks below.
  field->setFrame({0, 0, 130, 17});
  EXPECT_EQ(field->displayedString(), field->stringValue()) << "clipped, not cut, by default";
  field->cell()->setLineBreakMode(ParagraphStyle::LineBreakMode::byTruncatingTail);
  field->textFieldCell()->setUsesSingleLineMode(true);
  const std::string shown = field->displayedString();
  ASSERT_TRUE(shown.ends_with("\u2026")) << shown;
  // The ellipsis takes three bytes in UTF-8, so dropping three leaves the kept start of the name.
  const std::string kept = shown.substr(0, shown.size() - 3);
  EXPECT_TRUE(field->stringValue().starts_with(kept));
  const auto width = [&](const std::string& text) { return TextLayout::size(text, field->font(), std::nullopt).width; };
  EXPECT_LE(width(shown), 126);
  // The name is plain ASCII, so one more byte is exactly one more character.
  const std::string longer = field->stringValue().substr(0, kept.size() + 1) + "\u2026";
  EXPECT_GT(width(longer), 126) << "the longest fitting start is kept";

  field->setStringValue("Bob");
  EXPECT_EQ(field->displayedString(), "Bob");
  // Two points less four of margin is clamped to zero, so no letter fits.
  field->setFrameSize({2, 17});
  EXPECT_EQ(field->displayedString(), "\u2026") << "the ellipsis alone at the least";
}

}  // namespace
}  // namespace ns
