/*
 * Renders the attached displays as a scaled picture and turns a press on it into a selection. The
 * list of entries, keyed by display number, is the shared state: setup fills it, and each
 * rendering prunes it, adds newly attached displays and records where their rectangles fell. Mouse
 * handling tests against those recorded rectangles, so it depends on an earlier drawing. The
 * setters and the mouse both change the selection through one method, which also asks for a
 * redraw.
 */
#include "CorvixNativeUI/UI/Generic/VXScreenSelectorView.h"

#include <algorithm>
#include <cmath>

#include "CorvixNativeUI/Desktop/Extensions/AppKit/ScreenAdditions.h"
#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Archiving.h"
#include "Platform/AppKit/BezierPath.h"
#include "Platform/AppKit/GraphicsContext.h"
#include "Platform/CoreGraphics/WindowLevel.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/ObjC/Registration.h"

namespace {

using V = VXScreenSelectorView;

// The red frame along the edges of the outline window, drawn inside it.
class ScreenSelectorOutlineView final : public ns::View {
 public:
  using ns::View::View;

  void draw(ns::Rect) override {
    NS_MAIN_THREAD_ONLY();
    auto* context = ns::GraphicsContext::current();
    if (!context) return;
    const ns::Rect b = bounds();
    context->fill(b, ns::Color::clear(), context->compositingOperation());
    // A stroke is centred on its path, so the inset of 4 is half the line width of 8 and the size
    // shrinks by twice that. These numbers are fixed: a different strokeWidth needs them changed
    // too.
    const auto frame = ns::BezierPath::rect({b.minX() + 4, b.minY() + 4, b.width() - 8, b.height() - 8});
    frame->setLineWidth(strokeWidth);
    strokeColor->setStroke();
    frame->stroke();
  }

  double strokeWidth = 8.0;
  objc::Ref<ns::Color> strokeColor = ns::Color::makeCalibrated(1.0, 0.0, 0.02, 1.0);
};

// The line lies inside the rectangle: inset by half its width on every side.
void strokeInside(ns::Rect rect, double width, const objc::Ref<ns::Color>& color) {
  // For a width of 2 on a rectangle 100 wide, the path runs from 1 to 99 and the line covers 0 to
  // 2 and 98 to 100.
  const auto path = ns::BezierPath::rect({rect.minX() + width / 2, rect.minY() + width / 2, rect.width() - width,
                                          rect.height() - width});
  path->setLineWidth(width);
  color->setStroke();
  path->stroke();
}

void fill(ns::Rect rect, const objc::Ref<ns::Color>& color) {
  if (auto* context = ns::GraphicsContext::current()) context->fill(rect, color);
}

// Guards the divisions in screensImage: zero, negative, infinite and NaN sizes are refused.
bool hasArea(ns::Size size) {
  return std::isfinite(size.width) && std::isfinite(size.height) && size.width > 0 && size.height > 0;
}

}  // namespace

VX_CLASS(VXScreenSelectorView, .superclass = "NSView",
         .instanceMethods = {
             {"initWithFrame:", &V::initWithFrame},
             {"initWithCoder:", &V::initWithCoder},
             {"selectedScreen", &V::selectedScreen},
             {"setSelectedScreen:", &V::setSelectedScreen},
             {"selectedScreenNumber", &V::selectedScreenNumber},
             {"setSelectedScreenNumber:", &V::setSelectedScreenNumber},
             {"drawRect:", &V::draw},
             {"mouseDown:", &V::mouseDown},
             {"mouseUp:", &V::mouseUp},
             {"applicationDidChangeScreenParameters:", &V::applicationDidChangeScreenParameters},
         });

// Setup runs once the shared pointer exists, because it takes a weak reference to self().
objc::Ref<V> V::make(ns::Rect frame) {
  auto view = std::make_shared<V>();
  view->initWithFrame(frame);
  return view;
}

void V::initWithFrame(ns::Rect frame) {
  setFrame(frame);
  commonAfterInit();
}

objc::Value V::initWithCoder(const objc::Ref<ns::KeyedUnarchiver>& coder) {
  if (!coder) return {};
  // The archive is read first, since commonAfterInit sizes the image view from the restored
  // bounds.
  ns::readFromArchive(*this, *coder);
  commonAfterInit();
  return objc::Value(self());
}

// The image view and the outline window may be held elsewhere and outlive the picker, so the one
// is detached and the other closed here.
V::~VXScreenSelectorView() {
  if (observer_) ns::NotificationCenter::defaultCenter()->removeObserver(objc::Value(observer_));
  imageView_->removeFromSuperview();
  closeOutlineWindow();
}

// Running this again rebuilds the entries but does not register a second observer. New entries
// have an empty rectangle until screensImage places them.
void V::commonAfterInit() {
  NS_MAIN_THREAD_ONLY();
  selectorScreens_.clear();
  // Displays without a number, or with one already taken, cannot be told apart by it: no entry.
  for (const auto& screen : ns::Screen::screens())
    if (const auto number = vx_screenNumber(*screen); number != 0 && !selectorScreenForScreenNumber(number))
      selectorScreens_.push_back({number, {}, false});
  imageView_->setFrame(bounds());
  addSubview(imageView_);
  if (observer_) return;
  observer_ = ns::NotificationCenter::defaultCenter()->addObserver(
      ns::Screen::applicationDidChangeScreenParametersNotification, objc::Value(objc::Id(ns::Application::shared())),
      [weak = objc::Weak<objc::Object>(self())](const objc::Ref<ns::Notification>& notification) {
        if (const auto view = std::static_pointer_cast<V>(weak.lock()))
          view->applicationDidChangeScreenParameters(objc::Value(notification));
      });
}

std::optional<std::size_t> V::selectorScreenForScreenNumber(std::uint32_t number) const {
  if (number == 0) return std::nullopt;
  for (std::size_t i = 0; i < selectorScreens_.size(); ++i)
    if (selectorScreens_[i].displayID == number) return i;
  return std::nullopt;
}

// Compares the screen each number resolves to now, not the number itself. The null check matters:
// a detached entry resolves to null too, so a null argument would otherwise match it.
std::optional<std::size_t> V::selectorScreenForScreen(const objc::Ref<ns::Screen>& screen) const {
  if (!screen) return std::nullopt;
  for (std::size_t i = 0; i < selectorScreens_.size(); ++i)
    if (vx_screenWithDisplayID(selectorScreens_[i].displayID) == screen) return i;
  return std::nullopt;
}

// The pointer leads into the vector, so it must not be kept across a change to the entries.
const V::ScreenSelectorScreen* V::firstSelected() const {
  const auto it = std::ranges::find_if(selectorScreens_, &ScreenSelectorScreen::isSelected);
  return it == selectorScreens_.end() ? nullptr : &*it;
}

std::uint32_t V::selectedScreenNumber() const {
  NS_MAIN_THREAD_ONLY();
  const auto* selected = firstSelected();
  return selected ? selected->displayID : 0;
}

objc::Ref<ns::Screen> V::selectedScreen() const {
  NS_MAIN_THREAD_ONLY();
  const auto* selected = firstSelected();
  return selected ? vx_screenWithDisplayID(selected->displayID) : nullptr;
}

// The index must be valid. Clearing the flags before setting one keeps at most one entry selected.
void V::select(std::size_t index) {
  for (auto& entry : selectorScreens_) entry.isSelected = false;
  selectorScreens_[index].isSelected = true;
  setNeedsDisplay(true);
}

void V::setSelectedScreenNumber(std::uint32_t number) {
  NS_MAIN_THREAD_ONLY();
  if (const auto index = selectorScreenForScreenNumber(number)) select(*index);
}

void V::setSelectedScreen(const objc::Ref<ns::Screen>& screen) {
  NS_MAIN_THREAD_ONLY();
  if (const auto index = selectorScreenForScreen(screen)) select(*index);
}

// Drops an entry whose number resolves to a screen that is not in the current list. One that
// resolves to nothing stays, which is how a detached display keeps its selection.
void V::cleanUpSelectorScreens() {
  const auto screens = ns::Screen::screens();
  std::erase_if(selectorScreens_, [&](const ScreenSelectorScreen& entry) {
    const auto resolved = vx_screenWithDisplayID(entry.displayID);
    return resolved && std::ranges::find(screens, resolved) == screens.end();
  });
}

// Besides drawing, this updates the entries and their rectangles, on which mouseDown relies.
objc::Ref<ns::Image> V::screensImage(ns::Rect bounds) {
  cleanUpSelectorScreens();
  const ns::Rect all = vx_frameOfAllScreens();
  const auto screens = ns::Screen::screens();
  if (screens.empty() || !hasArea(all.size) || !hasArea(bounds.size)) return nullptr;
  // Starting from 0, these move only for negative origins: displays at x 0 and -1280 give a dx of
  // 1280, which brings the leftmost to 0.
  double dx = 0, dy = 0;
  for (const auto& screen : screens) {
    dx = std::min(dx, screen->frame().minX());
    dy = std::min(dy, screen->frame().minY());
  }
  dx = std::abs(dx);
  dy = std::abs(dy);
  // Fits the arrangement whole, by its tighter side. A 300 by 100 picker (ratio 3) with 3200 by
  // 1080 of displays (2.96) takes the height: 100 / 1080, an image about 296.3 wide.
  const double scale = bounds.width() / bounds.height() > all.width() / all.height() ? bounds.height() / all.height()
                                                                                     : bounds.width() / all.width();
  const ns::Size size{all.width() * scale, all.height() * scale};
  // The products can still underflow to zero or overflow, though both factors passed the check.
  if (!hasArea(size)) return nullptr;

  auto image = ns::Image::make(size);
  image->lockFocus();
  for (std::size_t i = 0; i < screens.size(); ++i) {
    const auto& screen = screens[i];
    auto index = selectorScreenForScreen(screen);
    // A display attached since the last drawing gets its entry here. One without a number, or with
    // a taken one, is still drawn but has no entry to select.
    if (const auto number = vx_screenNumber(*screen); !index && number != 0 && !selectorScreenForScreenNumber(number)) {
      selectorScreens_.push_back({number, {}, false});
      // An index is kept rather than a reference, as push_back may move the entries.
      index = selectorScreens_.size() - 1;
    }
    const ns::Rect& frame = screen->frame();
    const ns::Rect r{(frame.minX() + dx) * scale, (frame.minY() + dy) * scale, frame.width() * scale,
                     frame.height() * scale};
    if (index) selectorScreens_[*index].bounds = r;
    fill(r, screenBackgroundColor_);
    if (i == 0) {
      // y grows upwards, so the strip begins at nine tenths of the height: 90 to 100 for a
      // miniature 100 high.
      const ns::Rect menuBar{r.minX(), r.minY() + r.height() - r.height() / 10, r.width(), r.height() / 10};
      fill(menuBar, screenMenuBarColor_);
      strokeInside(menuBar, strokeWidth_, screenStrokeColor_);
    }
    const bool selected = index && selectorScreens_[*index].isSelected;
    strokeInside(r, selected ? strokeWidthSelected_ : strokeWidth_,
                 selected ? screenStrokeSelectedColor_ : screenStrokeColor_);
  }
  image->unlockFocus();
  return image;
}

void V::draw(ns::Rect) {
  NS_MAIN_THREAD_ONLY();
  const ns::Rect b = bounds();
  const auto image = screensImage(b);
  if (!image) {
    // The old picture is removed, while the frame keeps its last valid value.
    imageView_->setImage(nullptr);
    return;
  }
  const ns::Size size = image->size();
  // The frame has exactly the image's size, so a point in the image view is also a point in the
  // image and the entry rectangles need no further scaling.
  imageView_->setFrame({b.width() * 0.5 - size.width * 0.5, b.height() * 0.5 - size.height * 0.5, size.width, size.height});
  imageView_->setImage(image);
}

void V::mouseDown(const objc::Ref<ns::Event>& event) {
  NS_MAIN_THREAD_ONLY();
  if (!event) return;
  // A null view means window coordinates; the result is in the space where screensImage recorded
  // the rectangles.
  const ns::Point point = imageView_->convertPointFromView(event->locationInWindow(), nullptr);
  // Every hit is taken in turn, so the last one in list order stays selected.
  for (std::size_t i = 0; i < selectorScreens_.size(); ++i) {
    if (!selectorScreens_[i].bounds.contains(point)) continue;
    select(i);
    // A detached display has no screen to outline, so it is selected without a window.
    if (const auto screen = vx_screenWithDisplayID(selectorScreens_[i].displayID)) showOutline(screen);
  }
}

void V::showOutline(const objc::Ref<ns::Screen>& screen) {
  // When several miniatures are hit in one press, the earlier outline closes before the next
  // opens.
  closeOutlineWindow();
  // Starts at the bottom of the display with the height of its visible part: 1024 high with a
  // 25-point menu bar gives 999.
  const ns::Rect frame{screen->frame().minX(), screen->frame().minY(), screen->frame().width(),
                       screen->visibleFrame().height()};
  const auto outline = std::make_shared<ScreenSelectorOutlineView>(ns::Rect{0, 0, frame.width(), frame.height()});
  outline->strokeColor = screenStrokeSelectedColor_;
  auto window = std::make_shared<ns::Window>();
  window->initWithContentRect(outline->bounds(), 0, screen);
  // The shared pointer owns the window, so closing must not release it as well.
  window->setReleasedWhenClosed(false);
  window->setContentView(outline);
  window->setOpaque(false);
  window->setBackgroundColor(ns::Color::clear());
  window->setLevel(ns::CGWindowLevelForKey(ns::CGWindowLevelKey::maximum));
  screenOutlineWindow_ = window;
  window->setFrame(frame, true, false);
  // Shows the window without making it key or activating the application.
  window->orderFrontRegardless();
}

void V::closeOutlineWindow() {
  // The member is emptied before closing, so a repeated call does nothing.
  if (const auto window = std::exchange(screenOutlineWindow_, nullptr)) window->close();
}

void V::mouseUp(const objc::Ref<ns::Event>&) {
  NS_MAIN_THREAD_ONLY();
  closeOutlineWindow();
}

void V::applicationDidChangeScreenParameters(const objc::Value&) {
  NS_MAIN_THREAD_ONLY();
  // Just marks the view; the entries catch up in the next drawing.
  setNeedsDisplay(true);
}
