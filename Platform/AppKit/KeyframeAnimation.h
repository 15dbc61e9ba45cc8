#pragma once

#include <vector>

#include "Platform/AppKit/Geometry.h"
#include "Platform/ObjC/Object.h"

namespace ns {

// A key-frame animation along a path (CAKeyframeAnimation), kept as data: the model animates
// nothing, so the path and duration are what it shows.
class KeyframeAnimation final : public objc::Object {
 public:
  static objc::Ref<KeyframeAnimation> make() { return std::make_shared<KeyframeAnimation>(); }
  OBJC_OBJECT

  // The path's points in order; a closed path ends back at its first point.
  const std::vector<Point>& path() const { return path_; }
  void setPath(std::vector<Point> path) { path_ = std::move(path); }
  double duration() const { return duration_; }
  void setDuration(double seconds) { duration_ = seconds; }

 private:
  std::vector<Point> path_;
  double duration_ = 0;
};

}  // namespace ns
