#pragma once

#include "Platform/AppKit/ButtonCell.h"
#include "Platform/AppKit/Control.h"

namespace ns {

// A button (NSButton): push button, check box, radio button and the other types; its state lives
// in its NSButtonCell.
class Button : public Control {
 public:
  explicit Button(Rect frame = {}, objc::Ref<ButtonCell> cell = ButtonCell::make()) : Control(frame, std::move(cell)) {}
  static objc::Ref<Button> make(Rect frame = {}) { return std::make_shared<Button>(frame); }
  static objc::Ref<Button> makeWithTitle(std::string title, const objc::Id& target, std::optional<std::string> action,
                                         ButtonType type = ButtonType::momentaryPushIn);
  OBJC_OBJECT

  objc::Ref<ButtonCell> buttonCell() const { NS_MAIN_THREAD_ONLY(); return std::static_pointer_cast<ButtonCell>(cell()); }
  // A button's cell is a button cell.
  void setCell(objc::Ref<Cell> cell) override;

  const std::string& title() const { NS_MAIN_THREAD_ONLY(); return cell()->title(); }
  void setTitle(std::string title) { NS_MAIN_THREAD_ONLY(); cell()->setTitle(std::move(title)); }
  const objc::Ref<Image>& image() const { NS_MAIN_THREAD_ONLY(); return buttonCell()->image(); }
  void setImage(const objc::Ref<Image>& image) { NS_MAIN_THREAD_ONLY(); buttonCell()->setImage(image); }
  const objc::Ref<Image>& alternateImage() const { NS_MAIN_THREAD_ONLY(); return buttonCell()->alternateImage(); }
  void setAlternateImage(const objc::Ref<Image>& image) { NS_MAIN_THREAD_ONLY(); buttonCell()->setAlternateImage(image); }
  void setButtonType(ButtonType type) { NS_MAIN_THREAD_ONLY(); buttonCell()->setButtonType(type); }
  std::uint64_t bezelStyle() const { NS_MAIN_THREAD_ONLY(); return buttonCell()->bezelStyle(); }
  void setBezelStyle(std::uint64_t style) { NS_MAIN_THREAD_ONLY(); buttonCell()->setBezelStyle(style); }
  bool allowsMixedState() const { NS_MAIN_THREAD_ONLY(); return cell()->allowsMixedState(); }
  void setAllowsMixedState(bool allows) { NS_MAIN_THREAD_ONLY(); cell()->setAllowsMixedState(allows); }
  const std::string& keyEquivalent() const { NS_MAIN_THREAD_ONLY(); return buttonCell()->keyEquivalent(); }
  void setKeyEquivalent(std::string key) { NS_MAIN_THREAD_ONLY(); buttonCell()->setKeyEquivalent(std::move(key)); }
  std::uint64_t keyEquivalentModifierMask() const { NS_MAIN_THREAD_ONLY(); return buttonCell()->keyEquivalentModifierMask(); }
  void setKeyEquivalentModifierMask(std::uint64_t mask) { NS_MAIN_THREAD_ONLY(); buttonCell()->setKeyEquivalentModifierMask(mask); }

  // Drawn as a button whose action destroys something (from macOS 11 on).
  bool hasDestructiveAction() const { NS_MAIN_THREAD_ONLY(); return hasDestructiveAction_; }
  void setHasDestructiveAction(bool destructive) { NS_MAIN_THREAD_ONLY(); hasDestructiveAction_ = destructive; }

  // Replaces the cell with a new one of the class that the button's runtime class answers to
  // "cellClass", as a button made through the runtime does.
  void adoptCellClass();
  // The class of the cells of buttons of that runtime class: the one set for it, else NSButtonCell.
  static const objc::Class* cellClass(const objc::Class& buttonClass);
  static void setCellClass(const objc::Class& buttonClass, const objc::Class* cellClass);

  // Moves the state as the button's type does, then sends the action.
  void performClick() override;

 private:
  bool hasDestructiveAction_ = false;
};

}  // namespace ns
