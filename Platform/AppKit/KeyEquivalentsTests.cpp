/*
 * Checks who receives a key press: a button, a view that answers performKeyEquivalent:, or the
 * first responder. Small helper classes count what reaches them, and a fixture arranges them in a
 * window. The tests send events through sendKeyDown and compare the counters, so a key delivered
 * twice or to the wrong receiver shows up as a wrong count.
 */
#include "Platform/AppKit/KeyEquivalents.h"

#include <gtest/gtest.h>

#include "Platform/AppKit/Button.h"
#include "Platform/ObjC/Registration.h"

using ns::Event;

// A responder that counts the keys and cancels that reach it.
class KeyEquivalentsTestsView final : public ns::View {
 public:
  using ns::View::View;
  OBJC_OBJECT
  bool acceptsFirstResponder() const override { return true; }
  void keyDown(const objc::Ref<Event>& event) override {
    // Escape goes to the base class, which turns an unanswered one into cancelOperation:, so it is
    // counted in cancels and not in keys.
    if (event->characters() == "\x1b") return ns::View::keyDown(event);
    ++keys;
  }
  void cancelOperation(const objc::Value&) { ++cancels; }
  int keys = 0;
  int cancels = 0;
};

// A view that takes the keys with the given key code as key equivalents.
class KeyEquivalentsTestsTaker final : public ns::View {
 public:
  using ns::View::View;
  OBJC_OBJECT
  bool performKeyEquivalent(const objc::Ref<Event>& event) {
    // Counted before deciding, so that a refusal is recorded as well as an acceptance.
    ++asked;
    return event->keyCode() == takes;
  }
  std::uint16_t takes = 0;
  int asked = 0;
};

// The target of the button's action.
class KeyEquivalentsTestsCounter final : public objc::Object {
 public:
  OBJC_OBJECT
  void clicked(const objc::Value&) { ++clicks; }
  int clicks = 0;
};

OBJC_CLASS(KeyEquivalentsTestsCounter, "KeyEquivalentsTestsCounter",
           .instanceMethods = {{"clicked:", &KeyEquivalentsTestsCounter::clicked}});
// The walk finds performKeyEquivalent: by selector and not by a C++ virtual call, so the taker is
// asked only because of this entry.
OBJC_CLASS(KeyEquivalentsTestsTaker, "KeyEquivalentsTestsTaker", .superclass = "NSView",
           .instanceMethods = {{"performKeyEquivalent:", &KeyEquivalentsTestsTaker::performKeyEquivalent}});
OBJC_CLASS(KeyEquivalentsTestsView, "KeyEquivalentsTestsView", .superclass = "NSView",
           .instanceMethods = {{"cancelOperation:", &KeyEquivalentsTestsView::cancelOperation}});

namespace {

// The button sits inside box, and target is a sibling added after box. Hiding box therefore
// removes the button from the walk but leaves target visible as first responder.
struct KeyEquivalentsTests : testing::Test {
  KeyEquivalentsTests() {
    window->contentView()->addSubview(box);
    box->addSubview(ok);
    window->contentView()->addSubview(target);
    ok->setKeyEquivalent("\r");
    ok->setTarget(counter);
    ok->setAction("clicked:");
    window->makeFirstResponder(target);
  }
  static objc::Ref<Event> key(const std::string& characters, std::uint64_t modifiers = 0, std::uint16_t keyCode = 0) {
    Event::Fields fields;
    fields.type = Event::Type::keyDown;
    fields.characters = characters;
    fields.modifierFlags = modifiers;
    fields.keyCode = keyCode;
    return Event::make(fields);
  }

  objc::Ref<KeyEquivalentsTestsCounter> counter = std::make_shared<KeyEquivalentsTestsCounter>();
  objc::Ref<ns::Window> window = ns::Window::make({0, 0, 300, 200});
  objc::Ref<ns::View> box = ns::View::make({0, 0, 300, 100});
  objc::Ref<ns::Button> ok = ns::Button::make({10, 10, 80, 24});
  objc::Ref<KeyEquivalentsTestsView> target = std::make_shared<KeyEquivalentsTestsView>(ns::Rect{100, 120, 50, 50});
};

TEST_F(KeyEquivalentsTests, AMatchingVisibleEnabledButtonTakesTheKeyBeforeTheFirstResponder) {
  const struct {
    const char* name;
    std::function<void()> arrange;
    std::uint64_t modifiers;
    int clicks, keys;
  } cases[] = {
      {"matching", [] {}, 0, 1, 0},
      {"device-dependent bits ignored", [] {}, 0x0100, 1, 0},
      {"other modifiers", [] {}, Event::command, 0, 1},
      {"disabled", [&] { ok->setEnabled(false); }, 0, 0, 1},
      {"hidden ancestor", [&] { box->setHidden(true); }, 0, 0, 1},
  };
  // The cases share one fixture, so counters and view state are put back before each arrangement;
  // otherwise the disabled button would carry over into the hidden case.
  for (const auto& test : cases) {
    counter->clicks = 0;
    target->keys = 0;
    ok->setEnabled(true);
    box->setHidden(false);
    test.arrange();
    ns::sendKeyDown(*window, key("\r", test.modifiers));
    EXPECT_EQ(counter->clicks, test.clicks) << test.name;
    EXPECT_EQ(target->keys, test.keys) << test.name;
  }
}

TEST_F(KeyEquivalentsTests, AnUnansweredEscapeCancelsUpTheChain) {
  // The button's return key does not match, so target gets keyDown:, hands it to its base class
  // and receives one cancel.
  ns::sendKeyDown(*window, key("\x1b", 0, 53));
  EXPECT_EQ(target->cancels, 1);
  EXPECT_EQ(target->keys, 0);
  EXPECT_FALSE(ns::performKeyEquivalent(*window, *key("")));
}

TEST_F(KeyEquivalentsTests, AViewThatAnswersPerformKeyEquivalentIsAskedBeforeTheFirstResponder) {
  const auto taker = std::make_shared<KeyEquivalentsTestsTaker>(ns::Rect{0, 0, 10, 10});
  taker->takes = 125;
  // Added after the button, so the walk reaches the button first and the taker second.
  box->addSubview(taker);
  ns::sendKeyDown(*window, key("\xEF\x9C\x81", 0, 125));
  EXPECT_EQ(taker->asked, 1);
  EXPECT_EQ(target->keys, 0) << "taken";
  // Key code 7 differs from 125: the taker is asked, refuses, and the key moves on to target.
  ns::sendKeyDown(*window, key("x", 0, 7));
  EXPECT_EQ(taker->asked, 2);
  EXPECT_EQ(target->keys, 1) << "declined, so the first responder has it";
  // This press suits both the button by its characters and the taker by its key code. The button
  // ends the walk, so asked stays at 2.
  ns::sendKeyDown(*window, key("\r", 0, 125));
  EXPECT_EQ(counter->clicks, 1) << "the button comes first in the hierarchy";
  EXPECT_EQ(taker->asked, 2);
  box->setHidden(true);
  ns::sendKeyDown(*window, key("", 0, 125));
  EXPECT_EQ(taker->asked, 2) << "hidden views are not asked";
  // Two keys have now fallen through to target: the declined one and this one.
  EXPECT_EQ(target->keys, 2);
}

}  // namespace
