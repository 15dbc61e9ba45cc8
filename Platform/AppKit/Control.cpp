/*
 * Links controls to their cells and to the application. A message to an NSControl goes through the
 * method table to an accessor and on to the cell, which holds the values. The cell points back to
 * the control as its control view; that link is made in setCell, or later by cell() if the control
 * had no shared owner yet. A click runs from performClick through sendAction to the shared
 * application.
 */
#include "Platform/AppKit/Control.h"

#include "Platform/AppKit/Application.h"

namespace ns {
namespace {

// A pointer to a virtual method still calls the override of the receiver's class. Lambdas stand
// where an argument or result must be converted, checked or dropped.
std::vector<objc::MethodDef> controlMethods() {
  using C = Control;
  return {
      {"cell", &C::cell},
      {"setCell:", &C::setCell},
      {"stringValue", &C::stringValue},
      {"setStringValue:", [](C& c, const std::optional<std::string>& text) { c.setStringValue(text.value_or("")); }},
      {"attributedStringValue", &C::attributedStringValue},
      {"setAttributedStringValue:", &C::setAttributedStringValue},
      {"objectValue", &C::objectValue},
      {"setObjectValue:", &C::setObjectValue},
      {"integerValue", &C::integerValue},
      {"setIntegerValue:", &C::setIntegerValue},
      {"intValue", &C::intValue},
      {"setIntValue:", &C::setIntValue},
      {"font", &C::font},
      {"setFont:", &C::setFont},
      {"doubleValue", &C::doubleValue},
      {"setDoubleValue:", &C::setDoubleValue},
      {"state", &C::state},
      {"setState:", &C::setState},
      {"isEnabled", &C::isEnabled},
      {"setEnabled:", &C::setEnabled},
      {"refusesFirstResponder", &C::refusesFirstResponder},
      {"setRefusesFirstResponder:", &C::setRefusesFirstResponder},
      {"setTag:", &C::setTag},
      {"controlSize", &C::controlSize},
      {"setControlSize:", &C::setControlSize},
      {"sizeToFit", &C::sizeToFit},
      {"target", &C::target},
      {"setTarget:", &C::setTarget},
      {"action", &C::action},
      {"setAction:", &C::setAction},
      {"sendAction:to:", &C::sendAction},
      {"performClick:", [](C& c, const objc::Value&) { c.performClick(); }},
      {"alignment", [](const C& c) { return static_cast<std::int64_t>(c.alignment()); }},
      {"setAlignment:",
       [](C& c, std::int64_t alignment) {
         // A number that makeTextAlignment does not recognise leaves the alignment as it was.
         if (const auto known = makeTextAlignment(alignment)) c.setAlignment(*known);
       }},
      {"lineBreakMode", [](const C& c) { return static_cast<std::uint64_t>(c.lineBreakMode()); }},
      {"setLineBreakMode:",
       [](C& c, std::uint64_t mode) {
         // The mode is unsigned, so this upper bound is the whole range check; a larger number
         // changes nothing.
         if (mode <= static_cast<std::uint64_t>(ParagraphStyle::LineBreakMode::byTruncatingMiddle))
           c.setLineBreakMode(static_cast<ParagraphStyle::LineBreakMode>(mode));
       }},
  };
}

}  // namespace

OBJC_CLASS(Control, "NSControl",
         .alloc = objc::allocate<Control>,
         .superclass = "NSView",
         .instanceMethods = controlMethods(),
         .classMethods = {{"cellClass", []() { return objc::Value(objc::getClass("NSCell")); }}});

void Control::setCell(objc::Ref<Cell> cell) {
  NS_MAIN_THREAD_ONLY();
  // The old cell is detached only if it still points here, so a cell that another control has
  // taken over keeps its new control view.
  if (cell_ && cell_->isControlView(this)) cell_->setControlView(nullptr);
  // Null becomes a fresh plain cell, because the accessors use cell_ without checking it.
  cell_ = cell ? std::move(cell) : Cell::make();
  adoptCell();
}

void Control::adoptCell() const {
  if (cell_->isControlView(this)) return;
  // During construction no shared owner exists to hand to the cell, so the link waits for a later
  // call.
  const auto shared = weak_from_this().lock();
  if (!shared) return;
  cell_->setControlView(std::static_pointer_cast<View>(std::const_pointer_cast<objc::Object>(shared)));
}

void Control::draw(Rect) {
  NS_MAIN_THREAD_ONLY();
  // Reading through cell() makes sure the cell has its control view before it draws.
  const auto& c = cell();
  c->drawWithFrame(bounds(), std::static_pointer_cast<View>(self()));
}

bool Control::sendAction(const std::optional<std::string>& action, const objc::Id& target) {
  NS_MAIN_THREAD_ONLY();
  if (!action || action->empty()) return false;
  return Application::shared()->sendAction(objc::Selector(*action), objc::Value(target), objc::Value(self()));
}

void Control::performClick() {
  NS_MAIN_THREAD_ONLY();
  if (isEnabled()) sendAction(action(), target());
}

}  // namespace ns
