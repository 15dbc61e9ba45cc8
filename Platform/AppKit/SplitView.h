#pragma once

#include <cstdint>

#include "Platform/AppKit/Color.h"
#include "Platform/AppKit/View.h"

namespace ns {

// Panes side by side (vertical) or stacked (NSSplitView), flipped as the platform's is, with a
// divider after every pane but the last. Drawing sends drawDividerInRect: for each divider, so a
// subclass's drawing replaces the plain fill.
class SplitView : public View {
 public:
  enum class DividerStyle : std::int64_t { thick = 1, thin = 2, paneSplitter = 3 };

  using View::View;
  static objc::Ref<SplitView> make(Rect frame = {}) { return std::make_shared<SplitView>(frame); }
  OBJC_OBJECT

  bool isFlipped() const override { NS_MAIN_THREAD_ONLY(); return true; }
  bool isVertical() const { NS_MAIN_THREAD_ONLY(); return vertical_; }
  void setVertical(bool vertical) { NS_MAIN_THREAD_ONLY(); vertical_ = vertical; setNeedsDisplay(true); }
  // The style's thickness: 9 points thick, 1 thin, 10 for a pane splitter.
  virtual double dividerThickness() const;
  virtual std::int64_t dividerStyle() const { NS_MAIN_THREAD_ONLY(); return style_; }
  virtual void setDividerStyle(std::int64_t style) { NS_MAIN_THREAD_ONLY(); style_ = style; }
  virtual objc::Ref<Color> dividerColor() const { NS_MAIN_THREAD_ONLY(); return Color::system("separatorColor"); }
  // The divider after the pane of that index; the zero rectangle for the last pane or beyond.
  Rect dividerRect(std::size_t index) const;
  virtual void drawDividerInRect(Rect rect);
  void draw(Rect dirtyRect) override;

 private:
  bool vertical_ = false;
  std::int64_t style_ = static_cast<std::int64_t>(DividerStyle::thick);
};

}  // namespace ns
