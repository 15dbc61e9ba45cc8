#pragma once

#include <cstdint>

#include "Platform/AppKit/Appearance.h"
#include "Platform/AppKit/Geometry.h"
#include "Platform/AppKit/MainThreadChecker.h"
#include "Platform/AppKit/ViewController.h"

namespace ns {

class View;

// A popover: content from a view controller, shown next to a rectangle of a view until closed;
// its own appearance, else the application's. Its delegate is told when it has closed.
class Popover final : public objc::Object {
 public:
  static constexpr const char* didCloseNotification = "NSPopoverDidCloseNotification";

  static objc::Ref<Popover> make() { return std::make_shared<Popover>(); }
  OBJC_OBJECT

  const objc::Ref<Appearance>& appearance() const { NS_MAIN_THREAD_ONLY(); return appearance_; }
  void setAppearance(objc::Ref<Appearance> appearance) { NS_MAIN_THREAD_ONLY(); appearance_ = std::move(appearance); }
  objc::Ref<Appearance> effectiveAppearance() const;

  objc::Id delegate() const { NS_MAIN_THREAD_ONLY(); return delegate_.lock(); }
  void setDelegate(const objc::Id& delegate) { NS_MAIN_THREAD_ONLY(); delegate_ = delegate; }
  const objc::Ref<ViewController>& contentViewController() const { NS_MAIN_THREAD_ONLY(); return contentViewController_; }
  void setContentViewController(objc::Ref<ViewController> controller) {
    NS_MAIN_THREAD_ONLY();
    contentViewController_ = std::move(controller);
  }
  // The content view's size.
  Size contentSize() const;

  bool isShown() const { NS_MAIN_THREAD_ONLY(); return shown_; }
  void showRelativeToRect(Rect rect, const objc::Ref<View>& view, std::uint64_t edge);
  const Rect& positioningRect() const { NS_MAIN_THREAD_ONLY(); return positioningRect_; }
  objc::Ref<View> positioningView() const { NS_MAIN_THREAD_ONLY(); return positioningView_.lock(); }
  std::uint64_t preferredEdge() const { NS_MAIN_THREAD_ONLY(); return preferredEdge_; }
  // Closes an open popover, then tells the delegate and the default centre.
  void close();

 private:
  objc::Ref<Appearance> appearance_;
  objc::Weak<objc::Object> delegate_;
  objc::Ref<ViewController> contentViewController_;
  bool shown_ = false;
  Rect positioningRect_;
  objc::Weak<View> positioningView_;
  std::uint64_t preferredEdge_ = 0;
};

}  // namespace ns
