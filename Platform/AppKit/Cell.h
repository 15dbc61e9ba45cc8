#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Platform/AppKit/Font.h"
#include "Platform/AppKit/Geometry.h"
#include "Platform/AppKit/Image.h"
#include "Platform/AppKit/MainThreadChecker.h"
#include "Platform/Foundation/AttributedString.h"
#include "Platform/AppKit/ParagraphStyle.h"
#include "Platform/AppKit/TextAlignment.h"
#include "Platform/ObjC/Registration.h"

namespace ns {

class KeyedArchiver;
class KeyedUnarchiver;
class Text;
class View;

// The platform's control states.
namespace ControlState {
inline constexpr std::int64_t mixed = -1;
inline constexpr std::int64_t off = 0;
inline constexpr std::int64_t on = 1;
}  // namespace ControlState

// The platform's control sizes.
namespace ControlSize {
inline constexpr std::uint64_t regular = 0;
inline constexpr std::uint64_t small = 1;
inline constexpr std::uint64_t mini = 2;
}  // namespace ControlSize

// The platform's background styles of a cell's interior.
namespace BackgroundStyle {
inline constexpr std::int64_t normal = 0;
inline constexpr std::int64_t emphasized = 1;
inline constexpr std::int64_t raised = 2;
inline constexpr std::int64_t lowered = 3;
}  // namespace BackgroundStyle

// The value, title, state and action of a control, and how the control's content is drawn.
class Cell : public objc::Object {
 public:
  Cell() = default;
  static objc::Ref<Cell> make() { return std::make_shared<Cell>(); }
  OBJC_OBJECT

  // A cell showing the text.
  virtual void initTextCell(std::string text) { NS_MAIN_THREAD_ONLY(); setStringValue(std::move(text)); }
  // Archiving writes every attribute the cell holds but its target, a live object that an archive
  // of values cannot carry; decoding reads them back over the defaults. Subclasses extend both.
  virtual void encodeWithCoder(KeyedArchiver& coder) const;
  virtual void initWithCoder(KeyedUnarchiver& coder);

  // The control showing the cell, held weakly; set by the control that takes the cell.
  objc::Ref<View> controlView() const;
  void setControlView(const objc::Ref<View>& view);
  bool isControlView(const View* view) const;
  // Drawing into the current context: the frame sends drawInteriorWithFrame:inView: through the
  // runtime; a plain cell's interior is its text.
  virtual void drawWithFrame(Rect frame, const objc::Ref<View>& view);
  virtual void drawInteriorWithFrame(Rect frame, const objc::Ref<View>& view);
  // Where the content goes inside the bounds.
  virtual Rect drawingRectForBounds(Rect bounds) const { NS_MAIN_THREAD_ONLY(); return bounds; }
  // Prepares the window's field editor for editing this cell's text.
  virtual void setUpFieldEditorAttributes(Text&) const { NS_MAIN_THREAD_ONLY(); }

  const std::string& title() const { NS_MAIN_THREAD_ONLY(); return title_; }
  void setTitle(std::string title) { NS_MAIN_THREAD_ONLY(); title_ = std::move(title); }
  const std::string& stringValue() const { NS_MAIN_THREAD_ONLY(); return stringValue_; }
  virtual void setStringValue(std::string value);
  // The value shown: nil until set, then a text, a number, an image or any object; stringValue is
  // its text (a number's digits, empty for other objects).
  const objc::Value& objectValue() const { NS_MAIN_THREAD_ONLY(); return objectValue_; }
  virtual void setObjectValue(const objc::Value& value);
  // The text with attributes: the one set, else the plain text without any.
  virtual objc::Ref<AttributedString> attributedStringValue() const;
  virtual void setAttributedStringValue(const objc::Ref<AttributedString>& text);
  // The leading number of the text, 0 when there is none, as the platform reads it.
  std::int64_t integerValue() const;
  void setIntegerValue(std::int64_t value) { setStringValue(std::to_string(value)); }
  // The same within 32 bits: blanks, an optional sign, the leading digits; saturates at the limits.
  std::int32_t intValue() const;
  void setIntValue(std::int32_t value) { setStringValue(std::to_string(value)); }
  virtual double doubleValue() const;
  virtual void setDoubleValue(double value);
  // The system font at the standard size until one is set.
  objc::Ref<Font> font() const { NS_MAIN_THREAD_ONLY(); return font_ ? font_ : Font::systemFont(0); }
  void setFont(const objc::Ref<Font>& font) { NS_MAIN_THREAD_ONLY(); font_ = font; }
  std::int64_t state() const { NS_MAIN_THREAD_ONLY(); return state_; }
  // Mixed only when allowed; any other value but off is on.
  void setState(std::int64_t state);
  bool allowsMixedState() const { NS_MAIN_THREAD_ONLY(); return allowsMixedState_; }
  void setAllowsMixedState(bool allows) { NS_MAIN_THREAD_ONLY(); allowsMixedState_ = allows; }
  bool isEnabled() const { NS_MAIN_THREAD_ONLY(); return enabled_; }
  void setEnabled(bool enabled) { NS_MAIN_THREAD_ONLY(); enabled_ = enabled; }
  bool isHighlighted() const { NS_MAIN_THREAD_ONLY(); return highlighted_; }
  void setHighlighted(bool highlighted) { NS_MAIN_THREAD_ONLY(); highlighted_ = highlighted; }
  // The platform's background styles: normal 0, emphasized 1, raised 2, lowered 3.
  std::int64_t backgroundStyle() const { NS_MAIN_THREAD_ONLY(); return backgroundStyle_; }
  void setBackgroundStyle(std::int64_t style) { NS_MAIN_THREAD_ONLY(); backgroundStyle_ = style; }
  std::uint64_t controlSize() const { NS_MAIN_THREAD_ONLY(); return controlSize_; }
  void setControlSize(std::uint64_t size) { NS_MAIN_THREAD_ONLY(); controlSize_ = size; }
  std::int64_t tag() const { NS_MAIN_THREAD_ONLY(); return tag_; }
  void setTag(std::int64_t tag) { NS_MAIN_THREAD_ONLY(); tag_ = tag; }
  // Held weakly, as the platform does.
  objc::Id target() const { NS_MAIN_THREAD_ONLY(); return target_.lock(); }
  void setTarget(const objc::Id& target) { NS_MAIN_THREAD_ONLY(); target_ = target; }
  const std::optional<std::string>& action() const { NS_MAIN_THREAD_ONLY(); return action_; }
  void setAction(std::optional<std::string> action) { NS_MAIN_THREAD_ONLY(); action_ = std::move(action); }
  TextAlignment alignment() const { NS_MAIN_THREAD_ONLY(); return alignment_; }
  void setAlignment(TextAlignment alignment) { NS_MAIN_THREAD_ONLY(); alignment_ = alignment; }
  ParagraphStyle::LineBreakMode lineBreakMode() const { NS_MAIN_THREAD_ONLY(); return lineBreakMode_; }
  void setLineBreakMode(ParagraphStyle::LineBreakMode mode) { NS_MAIN_THREAD_ONLY(); lineBreakMode_ = mode; }
  bool truncatesLastVisibleLine() const { NS_MAIN_THREAD_ONLY(); return truncatesLastVisibleLine_; }
  void setTruncatesLastVisibleLine(bool truncates) { NS_MAIN_THREAD_ONLY(); truncatesLastVisibleLine_ = truncates; }
  bool isScrollable() const { NS_MAIN_THREAD_ONLY(); return scrollable_; }
  void setScrollable(bool scrollable) { NS_MAIN_THREAD_ONLY(); scrollable_ = scrollable; }
  // The style the interior draws on: the cell's own.
  std::int64_t interiorBackgroundStyle() const { NS_MAIN_THREAD_ONLY(); return backgroundStyle_; }
  virtual void initImageCell(const objc::Ref<Image>& image) { NS_MAIN_THREAD_ONLY(); setObjectValue(objc::Value(image)); }

  // A new cell of the receiver's runtime class with the same state (copyWithZone:); nothing for
  // a class the runtime cannot make.
  objc::Ref<Cell> copy() const;
  // Takes the other cell's state; each class copies its own after its superclass's.
  virtual void copyState(const Cell& other);

 protected:
  // Whether the archive holds the cell's text; a cell holding a secret leaves it out.
  virtual bool archivesContents() const { return true; }

 private:
  std::string title_;
  std::string stringValue_;
  std::int64_t state_ = ControlState::off;
  bool allowsMixedState_ = false;
  bool enabled_ = true;
  std::int64_t tag_ = 0;
  std::uint64_t controlSize_ = ControlSize::regular;
  objc::Weak<objc::Object> target_;
  std::optional<std::string> action_;
  objc::Ref<Font> font_;
  objc::Value objectValue_;
  objc::Ref<AttributedString> attributed_;
  bool highlighted_ = false;
  std::int64_t backgroundStyle_ = BackgroundStyle::normal;
  bool truncatesLastVisibleLine_ = false;
  objc::Weak<View> controlView_;
  TextAlignment alignment_ = TextAlignment::natural;
  ParagraphStyle::LineBreakMode lineBreakMode_ = ParagraphStyle::LineBreakMode::byWordWrapping;
  bool scrollable_ = false;
};

}  // namespace ns
