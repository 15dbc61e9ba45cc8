/*
 * Runs a save panel as a sheet of a window and reports how it ended. beginSheet stores the
 * proposed folder and name, then hands the panel to the window; ok and cancel both lead to finish,
 * which ends the sheet or the modal session with their response. The method table offers the same
 * calls to Objective-C senders.
 */
#include "Platform/AppKit/SavePanel.h"

#include "Platform/AppKit/Application.h"

namespace ns {
namespace {

std::vector<objc::MethodDef> savePanelMethods() {
  using P = SavePanel;
  return {
      {"init", &P::init},
      {"directory", &P::directory},
      {"setDirectory:", &P::setDirectory},
      {"nameFieldStringValue", &P::nameFieldStringValue},
      {"setNameFieldStringValue:",
       [](P& p, const std::optional<std::string>& name) { p.setNameFieldStringValue(name.value_or("")); }},
      {"beginSheetForDirectory:file:modalForWindow:modalDelegate:didEndSelector:contextInfo:",
       [](P& p, const std::optional<std::string>& directory, const std::optional<std::string>& file,
          const objc::Ref<Window>& window, const objc::Id& delegate, const std::optional<std::string>& selector,
          const objc::Value& context) { p.beginSheet(directory, file, window, delegate, selector, context); }},
      {"ok:", [](P& p, const objc::Value&) { p.ok(); }},
      {"cancel:", [](P& p, const objc::Value&) { p.cancel(); }},
  };
}

}  // namespace

OBJC_CLASS(SavePanel, "NSSavePanel", .alloc = objc::allocate<SavePanel>, .superclass = "NSWindow",
           .instanceMethods = savePanelMethods(), .classMethods = {{"savePanel", [] { return SavePanel::make(); }}});

// Constructing the panel does not give it its frame and style; init does, so it has to follow.
objc::Ref<SavePanel> SavePanel::make() {
  auto panel = std::make_shared<SavePanel>();
  panel->init();
  return panel;
}

void SavePanel::init() {
  NS_MAIN_THREAD_ONLY();
  initWithContentRect({0, 0, 480, 360}, titled | resizable);
}

void SavePanel::beginSheet(const std::optional<std::string>& directory, const std::optional<std::string>& file,
                           const objc::Ref<Window>& window, const objc::Id& modalDelegate,
                           const std::optional<std::string>& didEndSelector, const objc::Value& contextInfo) {
  NS_MAIN_THREAD_ONLY();
  if (!window) return;
  // A nil folder or name keeps the value set earlier.
  if (directory) directory_ = directory;
  if (file) name_ = *file;
  window->beginSheet(std::static_pointer_cast<Window>(self()), modalDelegate, didEndSelector, contextInfo);
}

void SavePanel::finish(std::int64_t response) {
  NS_MAIN_THREAD_ONLY();
  // A sheet is ended by its parent window, and the modal session is then left alone.
  if (const auto parent = sheetParent()) {
    parent->endSheet(std::static_pointer_cast<Window>(self()), response);
    return;
  }
  // The session is stopped only when this panel is the modal window, so closing it cannot end
  // another window's session.
  if (Application::shared()->modalWindow().get() == this) Application::shared()->stopModal(response);
  orderOut();
}

}  // namespace ns
