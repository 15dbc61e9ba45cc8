#pragma once

#include "CorvixNativeUI/Core/Localization/VXLocalizer.h"
#include "CorvixNativeUI/UI/Specialized/Overview/OverviewDashboardIntro/VXOverviewDashboardIntroControllerDelegate.h"
#include "Platform/AppKit/Popover.h"
#include "Platform/AppKit/View.h"
#include "Platform/Foundation/AttributedString.h"

// The popover that introduces the overview and the dashboards: a bold heading, two paragraphs, a
// bold hint and "Got it!", shown next to a view of the managed program's choosing unless a sheet
// is open. Whether it was ever seen is the managed program's business. Main thread only.
class VXOverviewDashboardIntroController final : public objc::Object {
 public:
  static constexpr double textWidth = 247;

  VXOverviewDashboardIntroController() = default;
  // Raises NSInvalidArgumentException without a localizer.
  static objc::Ref<VXOverviewDashboardIntroController> make(objc::Ref<VXLocalizer> localizer);
  OBJC_OBJECT
  void initWithLocalizer(objc::Ref<VXLocalizer> localizer);

  const objc::Ref<VXLocalizer>& localizer() const { NS_MAIN_THREAD_ONLY(); return localizer_; }
  bool isShown() const { NS_MAIN_THREAD_ONLY(); return isShown_; }
  // The caller's own switch; NO while the popover is open lets another one be shown.
  void setIsShown(bool shown) { NS_MAIN_THREAD_ONLY(); isShown_ = shown; }
  objc::Ref<VXOverviewDashboardIntroControllerDelegate> delegate() const { NS_MAIN_THREAD_ONLY(); return delegate_.lock(); }
  void setDelegate(const objc::Ref<VXOverviewDashboardIntroControllerDelegate>& delegate) {
    NS_MAIN_THREAD_ONLY();
    delegate_ = delegate;
  }
  // The popover kept while open.
  const objc::Ref<ns::Popover>& popover() const { NS_MAIN_THREAD_ONLY(); return popover_; }

  // Shows the popover at the view's top left, unless it is shown already, a sheet is open or the
  // view is in no window. Raises NSInvalidArgumentException without a view.
  void showRelativeToView(const objc::Ref<ns::View>& view);
  // "Got it!": closes the popover and tells the delegate.
  void acknowledge();

  // The popover's text, each part translated by the localizer.
  objc::Ref<ns::AttributedString> composedText() const;

 private:
  objc::Ref<ns::ViewController> makeContent() const;

  objc::Ref<VXLocalizer> localizer_;
  bool isShown_ = false;
  objc::Weak<VXOverviewDashboardIntroControllerDelegate> delegate_;
  objc::Ref<ns::Popover> popover_;
};
