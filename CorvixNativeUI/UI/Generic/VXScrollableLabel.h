#pragma once

#include <string>

#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/Foundation/KeyedUnarchiver.h"

// A read-only, word-wrapped text of any length in a fixed area: a text field in a vertical
// scroll view whose scroller shows only while the text is taller than the area. Its properties
// are the text field's; every setter measures the text again.
class VXScrollableLabel : public ns::View {
 public:
  VXScrollableLabel() = default;
  static objc::Ref<VXScrollableLabel> make(ns::Rect frame = {});
  OBJC_OBJECT
  ~VXScrollableLabel() override;

  void initWithFrame(ns::Rect frame);
  objc::Value initWithCoder(const objc::Ref<ns::KeyedUnarchiver>& coder);

  bool isEnabled() const;
  void setIsEnabled(bool enabled);
  bool isSelectable() const;
  void setIsSelectable(bool selectable);
  std::string stringValue() const;
  void setStringValue(const std::string& text);
  objc::Ref<ns::Font> font() const;
  void setFont(const objc::Ref<ns::Font>& font);
  objc::Ref<ns::Color> textColor() const;
  void setTextColor(const objc::Ref<ns::Color>& color);
  objc::Ref<ns::Color> backgroundColor() const;
  void setBackgroundColor(const objc::Ref<ns::Color>& color);
  bool drawsBackground() const;
  void setDrawsBackground(bool draws);

  void setFrameSize(ns::Size size) override;

  // The parts, for those who look at what the user sees.
  objc::Ref<ns::TextField> textField() const { return textField_.lock(); }
  objc::Ref<ns::ScrollView> scrollView() const { return scrollView_.lock(); }

 private:
  void commonInit();
  void adjustSize();
  void adjustSize(ns::TextField& field);

  objc::Weak<ns::TextField> textField_;
  objc::Weak<ns::ScrollView> scrollView_;
};
