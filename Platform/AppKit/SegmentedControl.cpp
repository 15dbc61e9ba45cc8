/*
 * Holds a row of segments and turns presses into selection changes and an action. A mouse press is
 * converted to the control's coordinates, mapped to an index, and handed to pressSegment, which
 * changes the selection by tracking mode and then sends the action. Access by index goes through
 * segment(), whose null result makes getters return defaults and setters do nothing. The selection
 * lives in two places, selected_ and each segment's own flag; outside the select-any mode the
 * selection setters rewrite the flags to match selected_.
 */
#include "Platform/AppKit/SegmentedControl.h"

#include <algorithm>
#include <cmath>

namespace ns {
namespace {

using S = SegmentedControl;

// The cast on setToolTip picks the two-argument overload, since the class also brings in the one
// from View. The raw mode is clamped before the enum cast, so 7 becomes momentary and -1 becomes
// selectOne.
std::vector<objc::MethodDef> segmentedControlMethods() {
  return {
      {"segmentCount", &S::segmentCount},
      {"setSegmentCount:", &S::setSegmentCount},
      {"imageForSegment:", &S::imageForSegment},
      {"setImage:forSegment:", &S::setImage},
      {"labelForSegment:", &S::labelForSegment},
      {"setLabel:forSegment:", &S::setLabel},
      {"toolTipForSegment:", &S::toolTipForSegment},
      {"setToolTip:forSegment:", static_cast<void (S::*)(std::optional<std::string>, std::int64_t)>(&S::setToolTip)},
      {"alignmentForSegment:", &S::alignmentForSegment},
      {"setAlignment:forSegment:", &S::setAlignment},
      {"trackingMode", [](const S& s) { return static_cast<std::int64_t>(s.trackingMode()); }},
      {"setTrackingMode:",
       [](S& s, std::int64_t mode) { s.setTrackingMode(static_cast<S::TrackingMode>(std::clamp<std::int64_t>(mode, 0, 2))); }},
      {"selectedSegment", &S::selectedSegment},
      {"setSelectedSegment:", &S::setSelectedSegment},
      {"isSelectedForSegment:", &S::isSelectedForSegment},
      {"setSelected:forSegment:", &S::setSelected},
      {"fittingSize", &S::fittingSize},
  };
}

}  // namespace

OBJC_CLASS(SegmentedControl, "NSSegmentedControl", .alloc = objc::allocate<SegmentedControl>, .superclass = "NSControl",
           .instanceMethods = segmentedControlMethods(),
           .classMethods = {{"segmentedControlWithImages:trackingMode:target:action:",
                             [](const std::vector<objc::Ref<Image>>& images, std::int64_t mode, const objc::Id& target,
                                const std::optional<std::string>& action) {
                               // Clamped as in setTrackingMode:, so the enum holds one of its
                               // three declared values.
                               return S::make(images, static_cast<S::TrackingMode>(std::clamp<std::int64_t>(mode, 0, 2)),
                                              target, action);
                             }}});

objc::Ref<SegmentedControl> SegmentedControl::make(const std::vector<objc::Ref<Image>>& images, TrackingMode mode,
                                                   const objc::Id& target, std::optional<std::string> action) {
  auto control = std::make_shared<SegmentedControl>();
  // The count comes first, because setImage ignores an index with no segment yet.
  control->setSegmentCount(std::int64_t(images.size()));
  for (std::size_t i = 0; i < images.size(); ++i) control->setImage(images[i], std::int64_t(i));
  control->setTrackingMode(mode);
  control->setTarget(target);
  control->setAction(std::move(action));
  // Comes after the images, whose widths fittingSize adds up: three images 16 wide give 84 by 24.
  control->setFrameSize(control->fittingSize());
  return control;
}

const SegmentedControl::Segment* SegmentedControl::segment(std::int64_t index) const {
  NS_MAIN_THREAD_ONLY();
  // The range is checked before the cast, which would turn -1 into a huge index. The pointer
  // refers into segments_, so don't hold it across setSegmentCount, which may move the elements.
  return index >= 0 && index < segmentCount() ? &segments_[std::size_t(index)] : nullptr;
}

SegmentedControl::Segment* SegmentedControl::segment(std::int64_t index) {
  NS_MAIN_THREAD_ONLY();
  return index >= 0 && index < segmentCount() ? &segments_[std::size_t(index)] : nullptr;
}

void SegmentedControl::setSegmentCount(std::int64_t count) {
  NS_MAIN_THREAD_ONLY();
  // A negative count becomes zero. Remaining segments keep their contents and added ones start
  // with defaults.
  segments_.resize(std::size_t(std::max<std::int64_t>(count, 0)));
  // Shrinking from 2 to 1 with segment 1 selected leaves -1. This precedes the loop below, which
  // copies selected_ into the flags.
  if (selected_ >= segmentCount()) selected_ = -1;
  if (trackingMode_ != TrackingMode::selectAny)
    for (std::int64_t i = 0; i < segmentCount(); ++i) segments_[std::size_t(i)].selected = i == selected_;
}

objc::Ref<Image> SegmentedControl::imageForSegment(std::int64_t index) const {
  const auto* s = segment(index);
  return s ? s->image : nullptr;
}

void SegmentedControl::setImage(const objc::Ref<Image>& image, std::int64_t index) {
  if (auto* s = segment(index)) s->image = image;
}

std::optional<std::string> SegmentedControl::labelForSegment(std::int64_t index) const {
  const auto* s = segment(index);
  return s ? s->label : std::nullopt;
}

void SegmentedControl::setLabel(std::optional<std::string> label, std::int64_t index) {
  if (auto* s = segment(index)) s->label = std::move(label);
}

std::optional<std::string> SegmentedControl::toolTipForSegment(std::int64_t index) const {
  const auto* s = segment(index);
  return s ? s->toolTip : std::nullopt;
}

void SegmentedControl::setToolTip(std::optional<std::string> toolTip, std::int64_t index) {
  if (auto* s = segment(index)) s->toolTip = std::move(toolTip);
}

std::int64_t SegmentedControl::alignmentForSegment(std::int64_t index) const {
  const auto* s = segment(index);
  return s ? s->alignment : alignmentCenter;
}

void SegmentedControl::setAlignment(std::int64_t alignment, std::int64_t index) {
  if (auto* s = segment(index)) s->alignment = alignment;
}

void SegmentedControl::setSelectedSegment(std::int64_t index) {
  NS_MAIN_THREAD_ONLY();
  // An index without a segment becomes -1, so selected_ is either -1 or a valid index.
  selected_ = segment(index) ? index : -1;
  // Here the other flags stay as they are; passing -1 clears selected_ but deselects no segment.
  if (trackingMode_ == TrackingMode::selectAny) {
    if (auto* s = segment(selected_)) s->selected = true;
    return;
  }
  for (std::int64_t i = 0; i < segmentCount(); ++i) segments_[std::size_t(i)].selected = i == selected_;
}

bool SegmentedControl::isSelectedForSegment(std::int64_t index) const {
  const auto* s = segment(index);
  return s && s->selected;
}

void SegmentedControl::setSelected(bool selected, std::int64_t index) {
  NS_MAIN_THREAD_ONLY();
  auto* s = segment(index);
  if (!s) return;
  // Outside select-any, deselecting a segment other than the selected one changes nothing.
  if (trackingMode_ != TrackingMode::selectAny) {
    if (selected)
      setSelectedSegment(index);
    else if (selected_ == index)
      setSelectedSegment(-1);
    return;
  }
  s->selected = selected;
  // Deselecting the latest selection gives -1 even when other segments are still selected;
  // selected_ does not fall back to one of them.
  if (selected)
    selected_ = index;
  else if (selected_ == index)
    selected_ = -1;
}

Size SegmentedControl::fittingSize() const {
  NS_MAIN_THREAD_ONLY();
  double width = 0;
  // An image narrower than 16 counts as 16, plus 12: a width of 10 gives 28, and 40 gives 52.
  // Without an image a segment takes 32, whatever its label.
  for (const auto& s : segments_) width += s.image ? std::max(s.image->size().width, 16.0) + 12 : 32;
  return {width, fittingHeight};
}

std::int64_t SegmentedControl::segmentAtPoint(Point point) const {
  NS_MAIN_THREAD_ONLY();
  const Rect b = bounds();
  if (segments_.empty() || !b.contains(point) || b.size.width <= 0) return -1;
  // With a width of 90 and three segments each spans 30, so x = 75 gives 2.5 and index 2.
  const auto index = std::int64_t(std::floor((point.x - b.origin.x) / (b.size.width / double(segments_.size()))));
  // Keeps a quotient rounded up at the right edge from giving an index past the last segment.
  return std::clamp<std::int64_t>(index, 0, segmentCount() - 1);
}

void SegmentedControl::mouseDown(const objc::Ref<Event>& event) {
  NS_MAIN_THREAD_ONLY();
  if (!event || !isEnabled()) return;
  pressSegment(segmentAtPoint(convertPointFromView(event->locationInWindow(), nullptr)));
}

void SegmentedControl::pressSegment(std::int64_t index) {
  NS_MAIN_THREAD_ONLY();
  // A press outside the segments arrives as -1 and ends here, with no action sent.
  if (!isEnabled() || !segment(index)) return;
  if (trackingMode_ == TrackingMode::selectAny)
    setSelected(!isSelectedForSegment(index), index);
  else if (trackingMode_ != TrackingMode::momentary)
    setSelectedSegment(index);
  // Sent after the selection has changed, so the receiver reads the new selectedSegment.
  sendAction(action(), target());
}

}  // namespace ns
