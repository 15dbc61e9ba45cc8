#pragma once

#include <string>

#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/TextField.h"

// A label whose text wraps at its width and scrolls vertically when it is taller than the label:
// a wrapping text field as the document of a scroll view. The text field's properties are
// forwarded, each change sizing the field to its text again.
class HVScrollableLabel final : public ns::View {
 public:
  static objc::Ref<HVScrollableLabel> make(ns::Rect frame);
  OBJC_OBJECT

  void initWithFrame(ns::Rect frame);
  // There are no interface archives: the same content on a zero frame.
  void initWithCoder(const objc::Value& coder);

  // Held weakly; the view hierarchy owns them.
  objc::Ref<ns::TextField> textField() const { return textField_.lock(); }
  objc::Ref<ns::ScrollView> scrollView() const { return scrollView_.lock(); }

  bool isEnabled() const;
  void setEnabled(bool enabled);
  bool isSelectable() const;
  void setSelectable(bool selectable);
  std::string stringValue() const;
  void setStringValue(std::string value);
  objc::Ref<ns::Font> font() const;
  void setFont(const objc::Ref<ns::Font>& font);
  objc::Ref<ns::Color> textColor() const;
  void setTextColor(const objc::Ref<ns::Color>& color);
  objc::Ref<ns::Color> backgroundColor() const;
  void setBackgroundColor(const objc::Ref<ns::Color>& color);
  bool drawsBackground() const;
  void setDrawsBackground(bool draws);

  void setFrameSize(ns::Size size) override;
  void adjustSize();
  // The field keeps its width and takes the height its cell needs for the text at that width.
  static void adjustSizeOfTextField(const objc::Ref<ns::TextField>& textField);

 private:
  void setup();

  objc::Weak<ns::TextField> textField_;
  objc::Weak<ns::ScrollView> scrollView_;
};
