#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "Platform/AppKit/Appearance.h"
#include "Platform/AppKit/Geometry.h"
#include "Platform/AppKit/Responder.h"
#include "Platform/AppKit/Window.h"

namespace ns {

class View;
class ViewController;

// A popover (NSPopover): content shown next to a rectangle of a view. Headless, it records
// where it was shown; closing it tells its delegate.
class Popover final : public Responder {
 public:
  enum class Behavior : std::int64_t { applicationDefined = 0, transient = 1, semitransient = 2 };

  static constexpr const char* willShowNotification = "NSPopoverWillShowNotification";
  static constexpr const char* didShowNotification = "NSPopoverDidShowNotification";
  static constexpr const char* willCloseNotification = "NSPopoverWillCloseNotification";
  static constexpr const char* didCloseNotification = "NSPopoverDidCloseNotification";

  static objc::Ref<Popover> make() { return std::make_shared<Popover>(); }
  OBJC_OBJECT

  Behavior behavior() const { NS_MAIN_THREAD_ONLY(); return behavior_; }
  void setBehavior(Behavior behavior) { NS_MAIN_THREAD_ONLY(); behavior_ = behavior; }
  objc::Ref<ViewController> contentViewController() const { NS_MAIN_THREAD_ONLY(); return contentViewController_; }
  void setContentViewController(const objc::Ref<ViewController>& controller);
  // The content's size: the one set, else the content view's frame size.
  Size contentSize() const;
  void setContentSize(Size size) { NS_MAIN_THREAD_ONLY(); contentSize_ = size; }
  // Its own appearance, else the application's.
  const objc::Ref<Appearance>& appearance() const { NS_MAIN_THREAD_ONLY(); return appearance_; }
  void setAppearance(objc::Ref<Appearance> appearance) { NS_MAIN_THREAD_ONLY(); appearance_ = std::move(appearance); }
  objc::Ref<Appearance> effectiveAppearance() const;
  bool animates() const { NS_MAIN_THREAD_ONLY(); return animates_; }
  void setAnimates(bool animates) { NS_MAIN_THREAD_ONLY(); animates_ = animates; }

  // Held weakly; told popoverWillShow:, popoverDidShow:, popoverWillClose: and popoverDidClose:.
  objc::Id delegate() const { NS_MAIN_THREAD_ONLY(); return delegate_.lock(); }
  void setDelegate(const objc::Id& delegate) { NS_MAIN_THREAD_ONLY(); delegate_ = delegate; }

  bool isShown() const { NS_MAIN_THREAD_ONLY(); return shown_; }
  // Shows the content next to the rectangle of the view (its bounds for an empty rectangle) at
  // the edge. Raises NSInternalInconsistencyException for a missing view, a view outside a window
  // or a popover without content, as the platform does.
  void show(Rect rect, const objc::Ref<View>& view, RectEdge edge);
  // Closes a shown popover; nothing otherwise. The delegate hears popoverWillClose: and
  // popoverDidClose: before it returns.
  void close();
  void performClose() { NS_MAIN_THREAD_ONLY(); close(); }

  // The popovers shown now, kept alive while they are, in the order they were shown.
  static std::vector<objc::Ref<Popover>> shownPopovers();
  // A click outside every popover: the transient and semi-transient ones close.
  static void closeOnClickOutside();

  // Where it was last shown.
  Rect positioningRect() const { NS_MAIN_THREAD_ONLY(); return positioningRect_; }
  objc::Ref<View> positioningView() const { NS_MAIN_THREAD_ONLY(); return positioningView_.lock(); }
  std::optional<RectEdge> preferredEdge() const { NS_MAIN_THREAD_ONLY(); return preferredEdge_; }
  // While shown, the window of its own that holds content not in a window yet, and takes its key
  // presses; it never becomes the key window, so the front-most window stays what it was.
  const objc::Ref<Window>& contentWindow() const { NS_MAIN_THREAD_ONLY(); return contentWindow_; }

 private:
  void notify(const char* notification, const char* delegateSelector);

  Behavior behavior_ = Behavior::applicationDefined;
  objc::Ref<ViewController> contentViewController_;
  std::optional<Size> contentSize_;
  objc::Ref<Appearance> appearance_;
  bool animates_ = true;
  objc::Weak<objc::Object> delegate_;
  bool shown_ = false;
  Rect positioningRect_;
  objc::Weak<View> positioningView_;
  std::optional<RectEdge> preferredEdge_;
  objc::Ref<Window> contentWindow_;
};

}  // namespace ns
