/*
 * Presents a cell as a view: values, enabled state, tag, target and action are read from and
 * written to the cell, while the control itself keeps only the cell and whether it refuses focus.
 * Replacing the cell therefore replaces those values too. Virtual setters let subclasses step in,
 * and the integer setters pass through setStringValue so that such an override sees them. The
 * accessors belong on the main thread.
 */
#pragma once

#include "Platform/AppKit/Cell.h"
#include "Platform/AppKit/View.h"

namespace ns {

// A view that shows a cell's value and sends its action to its target when the user acts on it.
class Control : public View {
 public:
  // The cell must not be null here, since only setCell replaces null with a new one. The cell's
  // link back to the control cannot be made yet, because no shared pointer owns the object during
  // construction; the first call to cell() makes it.
  explicit Control(Rect frame = {}, objc::Ref<Cell> cell = Cell::make()) : View(frame), cell_(std::move(cell)) {}
  static objc::Ref<Control> make(Rect frame = {}) { return std::make_shared<Control>(frame); }
  OBJC_OBJECT

  // The cell's control view is this control.
  const objc::Ref<Cell>& cell() const { NS_MAIN_THREAD_ONLY(); adoptCell(); return cell_; }
  virtual void setCell(objc::Ref<Cell> cell);

  // The reference comes from the cell, so do not hold it across setCell, which may release that
  // cell.
  const std::string& stringValue() const { NS_MAIN_THREAD_ONLY(); return cell_->stringValue(); }
  virtual void setStringValue(std::string value) { NS_MAIN_THREAD_ONLY(); cell_->setStringValue(std::move(value)); }
  objc::Ref<AttributedString> attributedStringValue() const { NS_MAIN_THREAD_ONLY(); return cell_->attributedStringValue(); }
  virtual void setAttributedStringValue(const objc::Ref<AttributedString>& text) {
    NS_MAIN_THREAD_ONLY();
    cell_->setAttributedStringValue(text);
  }
  const objc::Value& objectValue() const { NS_MAIN_THREAD_ONLY(); return cell_->objectValue(); }
  void setObjectValue(const objc::Value& value) { NS_MAIN_THREAD_ONLY(); cell_->setObjectValue(value); }
  std::int64_t integerValue() const { NS_MAIN_THREAD_ONLY(); return cell_->integerValue(); }
  // Stored as decimal text through the virtual setter: -7 becomes "-7", and integerValue reads it
  // back from the cell.
  void setIntegerValue(std::int64_t value) { NS_MAIN_THREAD_ONLY(); setStringValue(std::to_string(value)); }
  std::int32_t intValue() const { NS_MAIN_THREAD_ONLY(); return cell_->intValue(); }
  void setIntValue(std::int32_t value) { NS_MAIN_THREAD_ONLY(); setStringValue(std::to_string(value)); }
  double doubleValue() const { NS_MAIN_THREAD_ONLY(); return cell_->doubleValue(); }
  // Goes straight to the cell, so an override of setStringValue does not see it; a subclass that
  // limits numbers must override this as well.
  virtual void setDoubleValue(double value) { NS_MAIN_THREAD_ONLY(); cell_->setDoubleValue(value); }
  objc::Ref<Font> font() const { NS_MAIN_THREAD_ONLY(); return cell_->font(); }
  virtual void setFont(const objc::Ref<Font>& font) { NS_MAIN_THREAD_ONLY(); cell_->setFont(font); }
  std::int64_t state() const { NS_MAIN_THREAD_ONLY(); return cell_->state(); }
  virtual void setState(std::int64_t state) { NS_MAIN_THREAD_ONLY(); cell_->setState(state); }
  bool isEnabled() const { NS_MAIN_THREAD_ONLY(); return cell_->isEnabled(); }
  virtual void setEnabled(bool enabled) { NS_MAIN_THREAD_ONLY(); cell_->setEnabled(enabled); }
  // Replaces the plain view's tag with the cell's, which is how viewWithTag finds a control by the
  // number given to setTag.
  std::int64_t tag() const override { NS_MAIN_THREAD_ONLY(); return cell_->tag(); }
  void setTag(std::int64_t tag) { NS_MAIN_THREAD_ONLY(); cell_->setTag(tag); }
  objc::Id target() const { NS_MAIN_THREAD_ONLY(); return cell_->target(); }
  void setTarget(const objc::Id& target) { NS_MAIN_THREAD_ONLY(); cell_->setTarget(target); }
  const std::optional<std::string>& action() const { NS_MAIN_THREAD_ONLY(); return cell_->action(); }
  // With no action, or an empty one, sendAction returns false without asking the application.
  void setAction(std::optional<std::string> action) { NS_MAIN_THREAD_ONLY(); cell_->setAction(std::move(action)); }
  TextAlignment alignment() const { NS_MAIN_THREAD_ONLY(); return cell_->alignment(); }
  void setAlignment(TextAlignment alignment) { NS_MAIN_THREAD_ONLY(); cell_->setAlignment(alignment); }
  ParagraphStyle::LineBreakMode lineBreakMode() const { NS_MAIN_THREAD_ONLY(); return cell_->lineBreakMode(); }
  void setLineBreakMode(ParagraphStyle::LineBreakMode mode) { NS_MAIN_THREAD_ONLY(); cell_->setLineBreakMode(mode); }

  std::uint64_t controlSize() const { NS_MAIN_THREAD_ONLY(); return cell_->controlSize(); }
  void setControlSize(std::uint64_t size) { NS_MAIN_THREAD_ONLY(); cell_->setControlSize(size); }
  // The size that fits the control's content; a plain control keeps its own.
  virtual Size fittingSize() const { NS_MAIN_THREAD_ONLY(); return frame().size; }
  // Resizes to the fitting size, keeping the origin.
  void sizeToFit() { NS_MAIN_THREAD_ONLY(); setFrameSize(fittingSize()); }

  // Sends the action through the application; whether some object received it.
  bool sendAction(const std::optional<std::string>& action, const objc::Id& target);
  // What a click does: nothing when disabled, else the control's action.
  virtual void performClick();
  // Kept in the control, so unlike the enabled state it survives a change of cell.
  bool refusesFirstResponder() const { NS_MAIN_THREAD_ONLY(); return refusesFirstResponder_; }
  void setRefusesFirstResponder(bool refuses) { NS_MAIN_THREAD_ONLY(); refusesFirstResponder_ = refuses; }
  // Both conditions are read at the time of the call: a disabled cell blocks focus even when the
  // control does not refuse it.
  bool acceptsFirstResponder() const override { NS_MAIN_THREAD_ONLY(); return !refusesFirstResponder_ && isEnabled(); }
  // Draws the cell over the bounds.
  void draw(Rect dirtyRect) override;

 private:
  // Const so that cell() can call it: it changes the cell's back link, not the control's own
  // fields. It does nothing when the link is already in place.
  void adoptCell() const;

  objc::Ref<Cell> cell_;
  bool refusesFirstResponder_ = false;
};

}  // namespace ns
