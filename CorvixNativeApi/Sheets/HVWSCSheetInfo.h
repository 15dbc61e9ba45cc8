#pragma once

#include <optional>
#include <string>

#include "CorvixNativeApi/Sheets/HVWSCOverlayWindow.h"

// One attached sheet: its overlay window, whom to tell at its end, and the sheet's state while its
// view is not the active one.
class HVWSCSheetInfo final : public objc::Object {
 public:
  static objc::Ref<HVWSCSheetInfo> make() { return std::make_shared<HVWSCSheetInfo>(); }
  OBJC_OBJECT

  const objc::Ref<HVWSCOverlayWindow>& overlayWindow() const { return overlayWindow_; }
  void setOverlayWindow(objc::Ref<HVWSCOverlayWindow> overlay) { overlayWindow_ = std::move(overlay); }
  // Not retained: the caller keeps its delegate alive for as long as the sheet runs.
  objc::Id modalDelegate() const { return modalDelegate_.lock(); }
  void setModalDelegate(const objc::Id& delegate) { modalDelegate_ = delegate; }
  const std::optional<std::string>& didEndSelector() const { return didEndSelector_; }
  void setDidEndSelector(std::optional<std::string> selector) { didEndSelector_ = std::move(selector); }
  // The caller's opaque pointer (an unsigned integer), or nil.
  const objc::Value& contextInfo() const { return contextInfo_; }
  void setContextInfo(objc::Value context) { contextInfo_ = std::move(context); }

  double sheetAlpha() const { return sheetAlpha_; }
  void setSheetAlpha(double alpha) { sheetAlpha_ = alpha; }
  // The origin relative to the overlay window's origin.
  ns::Rect sheetFrame() const { return sheetFrame_; }
  void setSheetFrame(ns::Rect frame) { sheetFrame_ = frame; }
  bool sheetAutoresizesSubviews() const { return sheetAutoresizesSubviews_; }
  void setSheetAutoresizesSubviews(bool resizes) { sheetAutoresizesSubviews_ = resizes; }

 private:
  objc::Ref<HVWSCOverlayWindow> overlayWindow_;
  objc::Weak<objc::Object> modalDelegate_;
  std::optional<std::string> didEndSelector_;
  objc::Value contextInfo_;
  double sheetAlpha_ = 1.0;
  ns::Rect sheetFrame_;
  bool sheetAutoresizesSubviews_ = true;
};
