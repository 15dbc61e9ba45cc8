#pragma once

#include <cstdint>

#include "Platform/AppKit/Geometry.h"
#include "Platform/ObjC/Object.h"

namespace ns {

// A region of a view whose owner is told when the mouse enters, leaves or moves in it.
class TrackingArea final : public objc::Object {
 public:
  enum Options : std::uint64_t {
    mouseEnteredAndExited = 0x01,
    mouseMoved = 0x02,
    cursorUpdate = 0x04,
    activeWhenFirstResponder = 0x10,
    activeInKeyWindow = 0x20,
    activeInActiveApp = 0x40,
    activeAlways = 0x80,
    assumeInside = 0x100,
    inVisibleRect = 0x200,
    enabledDuringMouseDrag = 0x400,
  };

  TrackingArea(Rect rect, std::uint64_t options, const objc::Id& owner, objc::Dictionary userInfo)
      : rect_(rect), options_(options), owner_(owner), userInfo_(std::move(userInfo)) {}
  static objc::Ref<TrackingArea> make(Rect rect, std::uint64_t options, const objc::Id& owner,
                                      objc::Dictionary userInfo = {}) {
    return std::make_shared<TrackingArea>(rect, options, owner, std::move(userInfo));
  }
  OBJC_OBJECT

  Rect rect() const { return rect_; }
  std::uint64_t options() const { return options_; }
  // Held weakly: the owner usually holds the view that holds the area.
  objc::Id owner() const { return owner_.lock(); }
  const objc::Dictionary& userInfo() const { return userInfo_; }

 private:
  Rect rect_;
  std::uint64_t options_;
  objc::Weak<objc::Object> owner_;
  objc::Dictionary userInfo_;
};

}  // namespace ns
