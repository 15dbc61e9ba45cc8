/*
 * Keeps a progress indicator's settings as plain values behind accessors that are limited to the
 * main thread. Starting and stopping only flip a flag, with no timer or drawing behind them, and
 * the range is stored apart from the value. Size changes take effect in the frame only when
 * sizeToFit is called.
 */
#pragma once

#include "Platform/AppKit/Cell.h"
#include "Platform/AppKit/View.h"

namespace ns {

// A progress bar or spinner, kept as data: its range, value, style and whether it animates.
class ProgressIndicator final : public View {
 public:
  // The numbers matter, because messages pass the style as this integer.
  enum class Style : std::uint64_t { bar = 0, spinning = 1 };

  explicit ProgressIndicator(Rect frame = {}) : View(frame) {}
  static objc::Ref<ProgressIndicator> make(Rect frame = {}) { return std::make_shared<ProgressIndicator>(frame); }
  OBJC_OBJECT

  bool isIndeterminate() const { NS_MAIN_THREAD_ONLY(); return indeterminate_; }
  void setIndeterminate(bool indeterminate) { NS_MAIN_THREAD_ONLY(); indeterminate_ = indeterminate; }
  bool usesThreadedAnimation() const { NS_MAIN_THREAD_ONLY(); return threadedAnimation_; }
  void setUsesThreadedAnimation(bool uses) { NS_MAIN_THREAD_ONLY(); threadedAnimation_ = uses; }
  double minValue() const { NS_MAIN_THREAD_ONLY(); return minValue_; }
  // Changing a bound leaves the value alone, and nothing checks that the minimum lies below the
  // maximum.
  void setMinValue(double value) { NS_MAIN_THREAD_ONLY(); minValue_ = value; }
  double maxValue() const { NS_MAIN_THREAD_ONLY(); return maxValue_; }
  void setMaxValue(double value) { NS_MAIN_THREAD_ONLY(); maxValue_ = value; }
  double doubleValue() const { NS_MAIN_THREAD_ONLY(); return value_; }
  // The value is stored as given: 150 with a maximum of 100 reads back as 150. This setter also
  // asks for a redraw.
  void setDoubleValue(double value) { NS_MAIN_THREAD_ONLY(); value_ = value; setNeedsDisplay(true); }
  Style style() const { NS_MAIN_THREAD_ONLY(); return style_; }
  void setStyle(Style style) { NS_MAIN_THREAD_ONLY(); style_ = style; }
  bool isDisplayedWhenStopped() const { NS_MAIN_THREAD_ONLY(); return displayedWhenStopped_; }
  void setDisplayedWhenStopped(bool displayed) { NS_MAIN_THREAD_ONLY(); displayedWhenStopped_ = displayed; }
  std::uint64_t controlSize() const { NS_MAIN_THREAD_ONLY(); return controlSize_; }
  // Kept as a raw number, so a size unknown to this class reads back unchanged. The frame stays as
  // it is until sizeToFit runs.
  void setControlSize(std::uint64_t size) { NS_MAIN_THREAD_ONLY(); controlSize_ = size; }
  // The platform's sizes at the control size: a spinner 32, 16 or 10 points square; a bar keeps its
  // width and is 20, 12 or 10 points high. The origin stays.
  void sizeToFit();
  bool isAnimating() const { NS_MAIN_THREAD_ONLY(); return animating_; }
  // The sender is ignored, and starting twice is the same as starting once, so a single stop ends
  // it.
  void startAnimation(const objc::Value&) { NS_MAIN_THREAD_ONLY(); animating_ = true; }
  void stopAnimation(const objc::Value&) { NS_MAIN_THREAD_ONLY(); animating_ = false; }

 private:
  // A new indicator is an indeterminate bar that is not animating, with a range from 0 to 100
  // ready for when it is made determinate.
  bool indeterminate_ = true;
  bool threadedAnimation_ = false;
  double minValue_ = 0;
  double maxValue_ = 100;
  double value_ = 0;
  bool animating_ = false;
  Style style_ = Style::bar;
  bool displayedWhenStopped_ = true;
  std::uint64_t controlSize_ = ControlSize::regular;
};

}  // namespace ns
