/*
 * Draws a row of round dots inside a menu item and turns mouse events over them into a choice.
 * Initialising gives each dot a tracking area with its raw colour in the user information;
 * entering or leaving one goes through hover, which updates selectedColor_ and the highlight that
 * draw reads. A click goes through pick, which sends the menu item's action and ends menu
 * tracking. The mark on the colour in force comes from the delegate, asked anew at each drawing,
 * and not from selectedColor_.
 */
#include "CorvixNativeUI/Alerts/Pickers/VXColorPickerMenuItemView.h"

#include "CorvixNativeUI/Desktop/Extensions/AppKit/ViewAdditions.h"
#include "Platform/AppKit/BezierPath.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/MenuItem.h"
#include "Platform/AppKit/Window.h"
#include "Platform/ObjC/Send.h"

namespace {

using V = VXColorPickerMenuItemView;
using Color = VXColorPickerMenuItemColor;

// Left edges of the dots, by raw value: 16 points wide, 3 apart, 8 after "None".
constexpr std::array<double, 8> dotX{20, 44, 63, 82, 101, 120, 139, 158};
constexpr double dotY = 8;
constexpr double dotSize = 16;

// Integers from messages, user information or the delegate pass through here before they become a
// colour, because dotRect and nsColorForColor index their tables without a range check.
std::optional<Color> rawColor(std::int64_t raw) { return VXColorPickerMenuItemColorFromRawValue(raw); }

}  // namespace

VX_CLASS(VXColorPickerMenuItemView, .superclass = "NSView",
         .instanceMethods =
             {
                 {"initWithFrame:", &V::initWithFrame},
                 {"initWithCoder:", [](V& v, const objc::Value&) { v.initWithFrame({}); }},
                 {"delegate", &V::delegate},
                 {"setDelegate:", &V::setDelegate},
                 {"selectedColor", [](const V& v) { return static_cast<std::int64_t>(v.selectedColor()); }},
                 {"setSelectedColor:",
                  [](V& v, std::int64_t raw) {
                    if (const auto color = rawColor(raw)) v.setSelectedColor(*color);
                  }},
                 {"nsColorForColor:",
                  [](const V&, std::int64_t raw) -> objc::Ref<ns::Color> {
                    const auto color = rawColor(raw);
                    // Nil stands both for 0, "None", and for a number outside 0 to 7.
                    return color ? V::nsColorForColor(*color) : nullptr;
                  }},
             },
         .classMethods = {{"recommendedSize", [] { return V::recommendedSize; }}});

objc::Ref<VXColorPickerMenuItemView> VXColorPickerMenuItemView::make(ns::Rect frame) {
  auto view = std::make_shared<VXColorPickerMenuItemView>();
  view->initWithFrame(frame);
  return view;
}

void VXColorPickerMenuItemView::initWithFrame(ns::Rect frame) {
  NS_MAIN_THREAD_ONLY();
  setFrame(frame);
  // The exchange sets the flag and gives its former value, so a second call changes only the frame
  // and adds no duplicate areas.
  if (std::exchange(tracksDots_, true)) return;
  constexpr std::uint64_t options = ns::TrackingArea::mouseEnteredAndExited | ns::TrackingArea::activeInActiveApp |
                                    ns::TrackingArea::activeAlways | ns::TrackingArea::enabledDuringMouseDrag;
  for (const auto color : VXColorPickerMenuItemColorAllCases)
    addTrackingArea(ns::TrackingArea::make(dotRect(color), options, self(),
                                           objc::Dictionary{{trackerKey, static_cast<std::int64_t>(color)}}));
}

objc::Ref<ns::Color> VXColorPickerMenuItemView::nsColorForColor(VXColorPickerMenuItemColor color) {
  static constexpr std::array<const char*, 8> names{nullptr,         "systemRedColor",  "systemOrangeColor",
                                                    "systemYellowColor", "systemGreenColor", "systemBlueColor",
                                                    "systemPurpleColor", "systemGrayColor"};
  const char* name = names[std::size_t(color)];
  return name ? ns::Color::system(name) : nullptr;
}

ns::Rect VXColorPickerMenuItemView::dotRect(VXColorPickerMenuItemColor color) {
  return {dotX[std::size_t(color)], dotY, dotSize, dotSize};
}

// Leaving updates the colour too, to that of the dot left. User information without a valid
// integer colour keeps the selection, yet the flag and the redraw follow in any case, so that
// leaving ends the highlight.
void VXColorPickerMenuItemView::hover(const objc::Ref<ns::Event>& event, bool entered) {
  NS_MAIN_THREAD_ONLY();
  if (event && event->trackingArea()) {
    const auto& info = event->trackingArea()->userInfo();
    if (const auto it = info.find(trackerKey); it != info.end() && (it->second.kind() == objc::Kind::integer || it->second.kind() == objc::Kind::unsignedInteger))
      if (const auto color = rawColor(it->second.int64Value())) selectedColor_ = *color;
  }
  trackingEntered_ = entered;
  setNeedsDisplay(true);
}

void VXColorPickerMenuItemView::mouseEntered(const objc::Ref<ns::Event>& event) { hover(event, true); }

void VXColorPickerMenuItemView::mouseExited(const objc::Ref<ns::Event>& event) { hover(event, false); }

void VXColorPickerMenuItemView::mouseUp(const objc::Ref<ns::Event>&) { pick(); }

void VXColorPickerMenuItemView::rightMouseUp(const objc::Ref<ns::Event>&) { pick(); }

void VXColorPickerMenuItemView::pick() {
  NS_MAIN_THREAD_ONLY();
  const auto w = window();
  if (!w) return;
  // A null view means window coordinates here. The current mouse location counts, not the one in
  // the event.
  const auto point = convertPointFromView(w->mouseLocationOutsideOfEventStream(), nullptr);
  bool onDot = false;
  for (const auto color : VXColorPickerMenuItemColorAllCases)
    if (dotRect(color).contains(point)) {
      onDot = true;
      break;
    }
  // A dot hit only lets the click through; selectedColor_ stays as hover or the setter left it.
  if (!onDot) return;
  const auto item = enclosingMenuItem();
  const auto target = item ? item->target() : nullptr;
  if (!target || !item->action()) return;
  // Holds the view through the action and the closing, since either may drop the last other
  // reference and the fields are written afterwards.
  const auto keep = self();
  objc::send<void>(objc::Value(target), *item->action(), objc::Value(item));
  if (const auto menu = item->menu()) menu->cancelTracking();
  trackingEntered_ = false;
  setNeedsDisplay(true);
}

std::optional<VXColorPickerMenuItemColor> VXColorPickerMenuItemView::currentColor() {
  const auto d = delegate();
  if (!d) return Color::none;
  return rawColor(d->selectedColorOfColorPickerMenuItemView(std::static_pointer_cast<VXColorPickerMenuItemView>(self())));
}

void VXColorPickerMenuItemView::draw(ns::Rect) {
  NS_MAIN_THREAD_ONLY();
  const auto& base = vx_hasDarkEffectiveAppearance(*this) ? ns::Color::white() : ns::Color::black();
  const auto ring = base->withAlphaComponent(0.2);
  const auto markOutline = base->withAlphaComponent(0.1);
  const auto current = currentColor();
  const bool hovering = trackingEntered_;
  for (const auto color : VXColorPickerMenuItemColorAllCases) {
    const auto square = dotRect(color);
    // The hovered dot fills its whole 16-point square and the rest shrink to 14: red's {44, 8, 16,
    // 16} becomes {45, 9, 14, 14}.
    const auto dot = hovering && color == selectedColor_ ? square : square.insetBy(1, 1);
    if (const auto fill = nsColorForColor(color)) {
      fill->setFill();
      ns::BezierPath::oval(dot)->fill();
    }
    const auto rim = ns::BezierPath::oval(dot);
    rim->append(ns::BezierPath::oval(dot.insetBy(1, 1)));
    // With even-odd winding the inner oval cuts a hole, leaving a rim 1 point wide; nonzero
    // winding would tint the whole dot.
    rim->setWindingRule(ns::BezierPath::WindingRule::evenOdd);
    ring->setFill();
    rim->fill();
    if (current && *current == color) {
      // Measured from the square and not the dot, so the mark stays 6 points across when hovering
      // enlarges the dot: yellow's lies at {87, 13, 6, 6}.
      const auto mark = ns::BezierPath::oval(square.insetBy(5, 5));
      mark->setLineWidth(1);
      ns::Color::white()->setFill();
      mark->fill();
      markOutline->setStroke();
      mark->stroke();
    }
  }
}
