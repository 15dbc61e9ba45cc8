#pragma once

#include <vector>

#include "Platform/AppKit/Box.h"

// A separator that fills itself with the line colour of the application's active state and is
// marked for redrawing whenever the application becomes or stops being active.
class VXSeparatorLineView final : public ns::Box {
 public:
  explicit VXSeparatorLineView(ns::Rect frame = {}) : ns::Box(frame) {}
  ~VXSeparatorLineView() override;
  static objc::Ref<VXSeparatorLineView> make(ns::Rect frame = {});
  OBJC_OBJECT

  void draw(ns::Rect dirtyRect) override;
  // Registers the redraw on activation changes, once.
  void observe();

 private:
  std::vector<objc::Id> observers_;
};
