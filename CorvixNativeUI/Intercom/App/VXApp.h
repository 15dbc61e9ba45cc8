#pragma once

#include "CorvixNativeUI/Core/Logging/VXLogger.h"
#include "CorvixNativeUI/Alerts/Sheets/VXSheetManager.h"
#include "Platform/AppKit/WindowController.h"

// Application-wide state that the managed program owns or sets up: the sheet list, its logger and
// the controller of the main window. Main thread only, except that `shared` may be first reached
// from any thread.
class VXApp final : public objc::Object {
 public:
  static objc::Ref<VXApp> make() { return std::make_shared<VXApp>(); }
  static const objc::Ref<VXApp>& shared();
  OBJC_OBJECT

  const objc::Ref<VXSheetManager>& sheetManager() const { return sheetManager_; }
  const objc::Ref<VXLogger>& logger() const { return logger_; }
  void setLogger(objc::Ref<VXLogger> logger) { logger_ = std::move(logger); }
  const objc::Ref<ns::WindowController>& mainWindowController() const { return mainWindowController_; }
  void setMainWindowController(objc::Ref<ns::WindowController> controller) {
    mainWindowController_ = std::move(controller);
  }

  // The first of: the frontmost tracked sheet, the key window, the frontmost visible window, the
  // main window controller's window; with includingSheets, that window's attached sheet in its
  // place. Logs when there is none.
  objc::Ref<ns::Window> frontmostWindow(bool includingSheets) const;

 private:
  const objc::Ref<VXSheetManager> sheetManager_ = VXSheetManager::make();
  objc::Ref<VXLogger> logger_;
  objc::Ref<ns::WindowController> mainWindowController_;
};
