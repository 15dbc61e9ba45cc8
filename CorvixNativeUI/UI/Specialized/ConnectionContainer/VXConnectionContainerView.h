#pragma once

#include <string>

#include "CorvixNativeUI/Core/Localization/VXLocalizer.h"
#include "Platform/AppKit/ProgressIndicator.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/View.h"

// The view of one connection in a session tab: a spinner with a status line below it while the
// connection opens, then the session's own view over its whole area. Any thread may call it; its
// view work runs on the main thread. Making one off the main thread waits for the main thread to
// build its views, so the main thread must never wait for a thread that is making one.
class VXConnectionContainerView final : public ns::View {
 public:
  static constexpr double progressSize = 32.0;

  VXConnectionContainerView() = default;
  // A missing localizer raises NSInvalidArgumentException.
  static objc::Ref<VXConnectionContainerView> make(const objc::Ref<VXLocalizer>& localizer, ns::Rect frame);
  OBJC_OBJECT
  void initWithLocalizer(const objc::Ref<VXLocalizer>& localizer, ns::Rect frame);

  const objc::Ref<VXLocalizer>& localizer() const { return localizer_; }
  // Waits for the main thread.
  std::string statusText() const;
  // Queued on the main queue; each returns at once.
  void setStatusText(std::string text);
  void showProgress();
  void hideProgress();
  // Lays the view over the whole container, above the status line, once; nothing for the
  // container itself or one of its ancestors. Waits for the main thread.
  void addSessionView(const objc::Ref<ns::View>& view);

  const objc::Ref<ns::ProgressIndicator>& progressIndicator() const { return progressIndicator_; }
  const objc::Ref<ns::TextField>& textFieldStatus() const { return textFieldStatus_; }

 private:
  void build(ns::Rect frame);
  objc::Ref<VXConnectionContainerView> me() const;

  objc::Ref<VXLocalizer> localizer_;
  objc::Ref<ns::ProgressIndicator> progressIndicator_;
  objc::Ref<ns::TextField> textFieldStatus_;
};
