#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/WebKit/WKWebView.h"

// The framework's visible web view: it can take the keyboard focus when clicked, hide context-menu
// items by identifier, zoom its page in fixed steps and wrap find and snapshots for the managed
// program. Members reach each other through the runtime, so a subclass's overrides are used.
class VXWebView : public ns::WKWebView {
 public:
  using FindCompletion = std::function<void(bool found)>;

  VXWebView() = default;
  static objc::Ref<VXWebView> make(ns::Rect frame, objc::Ref<ns::WKWebViewConfiguration> configuration = nullptr);
  OBJC_OBJECT

  // Both initializers set the defaults first; the model reads no archived views, so the coder form
  // gives nil.
  void initWithFrame(ns::Rect frame, objc::Ref<ns::WKWebViewConfiguration> configuration);
  void resetDefaults();

  // True only while all three flags are; setting it sets all three.
  bool focusOnAnyMouseDown() const;
  void setFocusOnAnyMouseDown(bool focus);
  bool focusOnLeftMouseDown() const { return focusOnLeftMouseDown_; }
  void setFocusOnLeftMouseDown(bool focus) { focusOnLeftMouseDown_ = focus; }
  bool focusOnRightMouseDown() const { return focusOnRightMouseDown_; }
  void setFocusOnRightMouseDown(bool focus) { focusOnRightMouseDown_ = focus; }
  bool focusOnOtherMouseDown() const { return focusOnOtherMouseDown_; }
  void setFocusOnOtherMouseDown(bool focus) { focusOnOtherMouseDown_ = focus; }

  const std::vector<std::string>& menuIdentifiersToHide() const { return menuIdentifiersToHide_; }
  void setMenuIdentifiersToHide(std::vector<std::string> identifiers) { menuIdentifiersToHide_ = std::move(identifiers); }

  // The press makes the view its window's first responder when its flag is set and it is in a
  // window; the engine gets it in every case.
  void mouseDown(const objc::Ref<ns::Event>& event) override;
  void rightMouseDown(const objc::Ref<ns::Event>& event) override;
  void otherMouseDown(const objc::Ref<ns::Event>& event) override;

  // Hides and disables (but keeps) each item whose non-empty identifier is to be hidden.
  void willOpenMenu(const objc::Ref<ns::Menu>& menu, const objc::Ref<ns::Event>& event) override;
  // Hides every known identifier, or every one not kept (equal as strings).
  void hideAllKnownMenuItems();
  void hideAllKnownMenuItemsExcept(const std::vector<std::string>& keep);

  // Page zoom, from version 11 of the system on; before it everything reads 0 or false.
  bool isPageZoomSupported() const;
  double safePageZoom() const;
  // Values that are not finite and greater than 0 are ignored: the engine would take them.
  void setSafePageZoom(double zoom);
  bool canResetPageZoom() const;
  bool canZoomIn() const;
  bool canZoomOut() const;
  void resetPageZoom();
  void zoomIn();
  void zoomOut();

  // Find, from version 11 on. The completion runs once, on the main thread: NO at once where find is
  // not supported, NO for a find a later one replaced or the view's going ended. The form without
  // a completion beeps when nothing is found (and stays silent where find is not supported).
  bool isFindStringSupported() const;
  void findString(const std::string& text, bool backwards, bool caseSensitive, bool wraps, FindCompletion completion);
  void findString(const std::string& text, bool backwards, bool caseSensitive, bool wraps);

  objc::Ref<ns::Image> takeSnapshotWithTimeout(double timeout);

 private:
  struct PendingFind;
  bool flag(const char* selector) const;
  void focusIfAsked(const char* flagSelector);
  double zoom() const;

  bool focusOnLeftMouseDown_ = false;
  bool focusOnRightMouseDown_ = false;
  bool focusOnOtherMouseDown_ = false;
  std::vector<std::string> menuIdentifiersToHide_;
  std::shared_ptr<PendingFind> pendingFind_;
};
