/*
 * Registers the application object with the runtime and finds a window for callers by asking one
 * source after another until one answers. The search is registered through a category, apart from
 * the accessors in the class table.
 */
#include "CorvixNativeUI/Intercom/App/VXApp.h"

#include "Platform/AppKit/Application.h"

namespace {

const objc::CategoryRegistration category{{
    .className = "VXApp",
    .instanceMethods = {{"frontmostWindowIncludingSheets:", &VXApp::frontmostWindow}},
}};

}  // namespace

VX_CLASS(VXApp,
         .instanceMethods = {
              {"sheetManager", &VXApp::sheetManager},
              {"logger", &VXApp::logger},
              {"setLogger:", &VXApp::setLogger},
              {"mainWindowController", &VXApp::mainWindowController},
              {"setMainWindowController:", &VXApp::setMainWindowController},
          },
         .classMethods = {{"shared", &VXApp::shared}});

const objc::Ref<VXApp>& VXApp::shared() {
  static const objc::Ref<VXApp> instance = make();
  return instance;
}

objc::Ref<ns::Window> VXApp::frontmostWindow(bool includingSheets) const {
  const auto& app = ns::Application::shared();
  objc::Ref<ns::Window> window = sheetManager_->frontmostSheet();
  if (!window) window = app->keyWindow();
  // The ordered list runs from front to back, so the first visible window is the frontmost one.
  if (!window) {
    for (const auto& candidate : app->orderedWindows()) {
      if (candidate->isVisible()) {
        window = candidate;
        break;
      }
    }
  }
  // Visibility is not asked for here, so a hidden main window can be the answer.
  if (!window && mainWindowController_) window = mainWindowController_->window();
  if (!window) {
    if (logger_)
      logger_->log("frontmostWindowIncludingSheets: No Window found", VXLogLevel::verbose, VXLogCategory::application(),
                   "");
    return nullptr;
  }
  // Goes one level down only; a sheet on that sheet is not followed.
  if (includingSheets)
    if (auto sheet = window->attachedSheet()) return sheet;
  return window;
}
