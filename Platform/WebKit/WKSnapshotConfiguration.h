#pragma once

#include <optional>

#include "Platform/AppKit/Geometry.h"
#include "Platform/ObjC/Object.h"

namespace ns {

// What a snapshot shows: a rectangle of the view (the zero rectangle means its bounds), drawn at a
// width in points (none keeps the rectangle's width, the height following the aspect ratio).
class WKSnapshotConfiguration final : public objc::Object {
 public:
  static objc::Ref<WKSnapshotConfiguration> make() { return std::make_shared<WKSnapshotConfiguration>(); }
  OBJC_OBJECT

  Rect rect() const { return rect_; }
  void setRect(Rect rect) { rect_ = rect; }
  const std::optional<double>& snapshotWidth() const { return snapshotWidth_; }
  void setSnapshotWidth(std::optional<double> width) { snapshotWidth_ = width; }
  bool afterScreenUpdates() const { return afterScreenUpdates_; }
  void setAfterScreenUpdates(bool after) { afterScreenUpdates_ = after; }

 private:
  Rect rect_;
  std::optional<double> snapshotWidth_;
  bool afterScreenUpdates_ = true;
};

}  // namespace ns
