#include "Platform/AppKit/Control.h"

#include <gtest/gtest.h>

#include "Platform/AppKit/Application.h"
#include "Platform/ObjC/Send.h"

namespace {

using ns::ControlState::mixed;
using ns::ControlState::off;
using ns::ControlState::on;

TEST(ControlTests, ValuesStateAndTagLiveInTheCell) {
  const auto control = ns::Control::make();
  const struct {
    const char* text;
    std::int64_t integer;
    double number;
  } values[] = {{"42", 42, 42}, {"12abc", 12, 12}, {"-3.75", -3, -3.75}, {"abc", 0, 0}, {"", 0, 0}};
  for (const auto& v : values) {
    control->setStringValue(v.text);
    EXPECT_EQ(control->integerValue(), v.integer) << v.text;
    EXPECT_DOUBLE_EQ(control->doubleValue(), v.number) << v.text;
  }
  control->setIntegerValue(-7);
  EXPECT_EQ(objc::send<std::string>(objc::Value(control), "stringValue"), "-7");

  const struct {
    bool allowsMixed;
    std::int64_t set;
    std::int64_t shown;
  } states[] = {{false, on, on}, {false, mixed, on}, {true, mixed, mixed}, {false, 5, on}, {true, off, off}};
  for (const auto& s : states) {
    control->cell()->setAllowsMixedState(s.allowsMixed);
    control->setState(s.set);
    EXPECT_EQ(control->state(), s.shown) << s.set;
  }

  objc::send(objc::Value(control), "setTag:", 9);
  EXPECT_EQ(control->tag(), 9);
  const auto root = ns::View::make();
  root->addSubview(control);
  EXPECT_EQ(root->viewWithTag(9), control);
  EXPECT_EQ(root->viewWithTag(-1), root) << "a plain view's tag is -1";
}

// Counts the key presses that reach it along the responder chain.
class KeyCatcher final : public ns::View {
 public:
  using View::View;
  void keyDown(const objc::Ref<ns::Event>& event) override { keys += event->characters(); }
  std::string keys;
};

TEST(ControlTests, UnhandledEventsTravelUpTheResponderChain) {
  const auto window = ns::Window::make({0, 0, 200, 200});
  const auto catcher = std::make_shared<KeyCatcher>(ns::Rect{0, 0, 100, 100});
  const auto field = ns::Control::make({0, 0, 50, 20});
  window->contentView()->addSubview(catcher);
  catcher->addSubview(field);
  ASSERT_TRUE(window->makeFirstResponder(field));
  ns::Event::Fields fields;
  fields.type = ns::Event::Type::keyDown;
  fields.characters = "x";
  objc::send(objc::Value(window->firstResponder()), "keyDown:", ns::Event::make(fields));
  EXPECT_EQ(catcher->keys, "x");
  field->setEnabled(false);
  EXPECT_FALSE(field->acceptsFirstResponder());
  ns::Application::shared()->reset();
}

}  // namespace
