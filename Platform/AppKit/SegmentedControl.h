#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Platform/AppKit/Control.h"
#include "Platform/AppKit/Image.h"

namespace ns {

// A row of segments (NSSegmentedControl), each with an image or label, a tool tip and an
// alignment. Segments share the width equally; a click on one selects it (as the tracking mode
// says) and sends the action. No segment selected is -1. In the select-any mode each segment is
// selected on its own and a click toggles it; selectedSegment is then the last one selected.
class SegmentedControl final : public Control {
 public:
  enum class TrackingMode : std::int64_t { selectOne = 0, selectAny = 1, momentary = 2 };
  // The platform's text alignments (right 1, centre 2).
  static constexpr std::int64_t alignmentRight = 1;
  static constexpr std::int64_t alignmentCenter = 2;
  // The height of a regular-size control, whatever its segments.
  static constexpr double fittingHeight = 24;

  using Control::Control;
  static objc::Ref<SegmentedControl> make(const std::vector<objc::Ref<Image>>& images, TrackingMode mode,
                                          const objc::Id& target, std::optional<std::string> action);
  OBJC_OBJECT

  std::int64_t segmentCount() const { NS_MAIN_THREAD_ONLY(); return std::int64_t(segments_.size()); }
  void setSegmentCount(std::int64_t count);
  // Out-of-range segments read as nothing and ignore changes.
  objc::Ref<Image> imageForSegment(std::int64_t segment) const;
  void setImage(const objc::Ref<Image>& image, std::int64_t segment);
  std::optional<std::string> labelForSegment(std::int64_t segment) const;
  void setLabel(std::optional<std::string> label, std::int64_t segment);
  std::optional<std::string> toolTipForSegment(std::int64_t segment) const;
  using View::setToolTip;
  void setToolTip(std::optional<std::string> toolTip, std::int64_t segment);
  std::int64_t alignmentForSegment(std::int64_t segment) const;
  void setAlignment(std::int64_t alignment, std::int64_t segment);
  TrackingMode trackingMode() const { NS_MAIN_THREAD_ONLY(); return trackingMode_; }
  void setTrackingMode(TrackingMode mode) { NS_MAIN_THREAD_ONLY(); trackingMode_ = mode; }

  std::int64_t selectedSegment() const { NS_MAIN_THREAD_ONLY(); return selected_; }
  // -1 or a segment outside the control selects none.
  void setSelectedSegment(std::int64_t segment);
  bool isSelectedForSegment(std::int64_t segment) const;
  // Outside the select-any mode, selecting a segment deselects the others.
  void setSelected(bool selected, std::int64_t segment);

  Size fittingSize() const override;
  // The segment under a point of the control's own coordinates, or -1.
  std::int64_t segmentAtPoint(Point point) const;
  // A press on a segment selects it and sends the action (the momentary mode selects nothing).
  void mouseDown(const objc::Ref<Event>& event) override;
  // What a press on the segment does, for a control the user reaches without a pointer (a
  // Touch Bar's); nothing for a disabled control or a segment it does not have.
  void pressSegment(std::int64_t segment);

 private:
  struct Segment {
    objc::Ref<Image> image;
    std::optional<std::string> label;
    std::optional<std::string> toolTip;
    std::int64_t alignment = alignmentCenter;
    bool selected = false;
  };
  const Segment* segment(std::int64_t index) const;
  Segment* segment(std::int64_t index);

  std::vector<Segment> segments_;
  TrackingMode trackingMode_ = TrackingMode::selectOne;
  std::int64_t selected_ = -1;
};

}  // namespace ns
