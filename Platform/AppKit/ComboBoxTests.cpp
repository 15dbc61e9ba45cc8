/*
 * Checks a combo box's entries, selection and completion without opening its list. Calls go partly
 * through objc::send and partly straight to the C++ methods, so the selector table is exercised
 * along with the logic. Two kinds of data source are used: a registered class with a changeable
 * count, and a foreign object whose closure records the completion questions it gets.
 */
#include "Platform/AppKit/ComboBox.h"

#include <gtest/gtest.h>

#include "Platform/ObjC/Exception.h"
#include "Platform/AppKit/Window.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

// A data source of numbered entries.
class NumberedEntries final : public objc::Object {
 public:
  const objc::Class& objcClass() const override;
  // Changed by a test while the box uses the source, to show that the count is asked for afresh
  // and not cached.
  std::int64_t count = 3;
};

// Implements just the count and the value, so the optional searching and completing selectors are
// left unanswered.
const objc::ClassRegistration numberedEntries{{
    .name = "TestNumberedEntries",
    .protocols = {"NSComboBoxDataSource"},
    .instanceMethods =
        {
            {"numberOfItemsInComboBox:", [](const NumberedEntries& s, const objc::Value&) { return s.count; }},
            {"comboBox:objectValueForItemAtIndex:",
             [](const NumberedEntries&, const objc::Value&, std::int64_t index) { return "entry " + std::to_string(index); }},
        },
}};

const objc::Class& NumberedEntries::objcClass() const { return numberedEntries.cls(); }

// Fails when the call returns normally or raises an Exception of another name; the reason is
// printed on a mismatch.
void expectRaises(const std::function<void()>& call, const std::string& name) {
  try {
    call();
    ADD_FAILURE() << "no " << name;
  } catch (const Exception& e) {
    EXPECT_EQ(e.name(), name) << e.reason();
  }
}

TEST(ComboBoxTests, OwnEntriesAreCountedReadAndChosen) {
  const auto box = ComboBox::make();
  const objc::Value b(box);
  objc::send(b, "addItemsWithObjectValues:", objc::Array{"alpha", "beta"});
  objc::send(b, "addItemWithObjectValue:", 42);
  EXPECT_EQ(objc::send<std::int64_t>(b, "numberOfItems"), 3);
  EXPECT_EQ(objc::send<std::string>(b, "itemObjectValueAtIndex:", 1), "beta");
  EXPECT_EQ(box->indexOfItem("beta"), 1);
  EXPECT_EQ(box->indexOfItem("gamma"), ComboBox::notFound);
  // Setting the text directly leaves the selection alone, even when no entry matches.
  box->setStringValue("typed");
  EXPECT_EQ(box->indexOfSelectedItem(), -1);
  objc::send(b, "selectItemAtIndex:", 2);
  EXPECT_EQ(box->stringValue(), "42") << "choosing an entry sets the text";
  EXPECT_EQ(box->indexOfSelectedItem(), 2);
  // Deselecting keeps the text of the last choice, which the check for "42" below shows.
  box->selectItemAtIndex(-1);
  EXPECT_EQ(box->indexOfSelectedItem(), -1);
  EXPECT_EQ(box->stringValue(), "42");
  box->selectItemAtIndex(1);
  // The entries are now first, alpha, beta, 42, so the selected "beta" moves from 1 to 2.
  box->insertItem("first", 0);
  EXPECT_EQ(box->indexOfSelectedItem(), 2) << "the selection follows its entry";
  box->removeItem("beta");
  EXPECT_EQ(box->indexOfSelectedItem(), -1);
  // Three entries remain after the removal, so 3 is the first index out of range for reading.
  expectRaises([&] { box->itemObjectValue(3); }, "NSRangeException");
  expectRaises([&] { objc::send(b, "removeItemAtIndex:", -1); }, "NSRangeException");
  // Inserting accepts 0 to 3 here, the last one appending, so 5 is refused.
  expectRaises([&] { box->insertItem("x", 5); }, "NSRangeException");
  objc::send(b, "removeAllItems");
  EXPECT_EQ(box->numberOfItems(), 0);
  box->selectItemAtIndex(0);
  EXPECT_EQ(box->indexOfSelectedItem(), -1);
}

TEST(ComboBoxTests, ADataSourceAnswersInsteadAndTheEntriesCannotBeEdited) {
  const auto box = ComboBox::make();
  // Added before the data source takes over, so the end of the test can show that it survived.
  box->addItem("own");
  const auto source = std::make_shared<NumberedEntries>();
  objc::send(objc::Value(box), "setUsesDataSource:", true);
  objc::send(objc::Value(box), "setDataSource:", source);
  EXPECT_EQ(box->numberOfItems(), 3);
  EXPECT_EQ(objc::description(box->itemObjectValue(2)), "entry 2");
  box->selectItemAtIndex(1);
  EXPECT_EQ(box->stringValue(), "entry 1");
  const std::function<void()> edits[] = {
      [&] { box->addItem("x"); },          [&] { box->addItems({"x"}); }, [&] { box->insertItem("x", 0); },
      [&] { box->removeItemAtIndex(0); }, [&] { box->removeAllItems(); }, [&] { box->objectValues(); },
      [&] { objc::send(objc::Value(box), "addItemWithObjectValue:", "x"); },
  };
  for (const auto& edit : edits) expectRaises(edit, "NSInternalInconsistencyException");
  expectRaises([&] { box->itemObjectValue(3); }, "NSRangeException");
  // The box asks the source each time, so the new count shows at once.
  source->count = 0;
  EXPECT_EQ(box->numberOfItems(), 0);
  box->setUsesDataSource(false);
  ASSERT_EQ(box->objectValues().size(), 1u);
  EXPECT_EQ(objc::description(box->objectValues().front()), "own") << "its own entries were kept";
}

}  // namespace
}  // namespace ns

namespace {

TEST(ComboBoxCompletionTests, AKeyTypedAtTheEndTakesTheDataSourcesLongerAnswerWithTheAddedPartSelected) {
  const auto window = ns::Window::make({0, 0, 300, 100});
  window->makeKeyAndOrderFront();
  const auto box = ns::ComboBox::make({10, 10, 200, 24});
  window->contentView()->addSubview(box);
  std::vector<std::string> asked;
  // args[0] is the combo box and args[1] the text typed so far. Selectors other than the
  // completion one get nil.
  const auto source = objc::ForeignObject::make({"NSComboBoxDataSource"}, [&](objc::Selector selector, std::span<const objc::Value> args) {
    if (selector.name() != std::string("comboBox:completedString:")) return objc::Value();
    asked.push_back(*args[1].string());
    // Only "aD" has a longer answer; other texts get an empty string, or "x" for itself, neither
    // of which may change the field.
    return *args[1].string() == "aD" ? objc::Value("Admin") : objc::Value(*args[1].string() == "x" ? "x" : "");
  });
  box->setUsesDataSource(true);
  box->setDataSource(source);
  // Making the box first responder starts editing and supplies the editor that the keys below go
  // to.
  window->makeFirstResponder(box);
  const auto editor = box->currentEditor();
  ASSERT_TRUE(editor);
  editor->insertText("q");
  EXPECT_TRUE(asked.empty()) << "only with completes";

  box->setCompletes(true);
  // Selecting the "q" makes the next key replace it, so the first question is "a" and not "qa".
  editor->selectAll();
  editor->insertText("a");
  editor->insertText("D");
  EXPECT_EQ(asked, (std::vector<std::string>{"a", "aD"}));
  EXPECT_EQ(editor->string(), "Admin");
  // Two typed units are kept and the three added ones, "min", are selected.
  EXPECT_EQ(editor->selectedRange(), (ns::Range{2, 3}));
  // Removes the selected "min" and leaves "Ad", which is a prefix of the remembered "Admin", so
  // the source is not asked.
  editor->doCommandBySelector("deleteBackward:");
  EXPECT_EQ(asked.size(), 2u) << "a deletion asks nothing";
  // "Adx" is no prefix of the earlier text, so the source is asked again, but its empty answer is
  // shorter than the text and is ignored.
  editor->insertText("x");
  EXPECT_EQ(editor->string(), "Adx") << "the completion's own capitals stay; an answer no longer than the text changes nothing";
}

}  // namespace
