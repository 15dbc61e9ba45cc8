/*
 * Registers the tracking area under the class name NSTrackingArea, so that calls by selector reach
 * its getters and its factory.
 */
#include "Platform/AppKit/TrackingArea.h"

#include "Platform/ObjC/Registration.h"

namespace ns {
OBJC_CLASS(TrackingArea, "NSTrackingArea",
         .instanceMethods = {
              objc::unavailableInit(),
              {"rect", &TrackingArea::rect},
              {"options", &TrackingArea::options},
              {"owner", &TrackingArea::owner},
              {"userInfo", &TrackingArea::userInfo},
          },
         .classMethods = {{"trackingAreaWithRect:options:owner:userInfo:",
                        [](Rect rect, std::uint64_t options, const objc::Id& owner,
                           const std::optional<objc::Dictionary>& info) {
                          // A missing dictionary becomes an empty one, so that userInfo always has
                          // a dictionary to return.
                          return TrackingArea::make(rect, options, owner, info.value_or(objc::Dictionary{}));
                        }}});

}  // namespace ns
