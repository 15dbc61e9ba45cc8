#pragma once

#include <optional>
#include <string>

#include "Platform/AppKit/Window.h"

namespace ns {

// The panel that asks where to save (NSSavePanel), as far as sheets need it: where it starts,
// the proposed name, and OK or Cancel ending it.
class SavePanel : public Window {
 public:
  static objc::Ref<SavePanel> make();
  OBJC_OBJECT
  void init();

  const std::optional<std::string>& directory() const { NS_MAIN_THREAD_ONLY(); return directory_; }
  void setDirectory(std::optional<std::string> path) { NS_MAIN_THREAD_ONLY(); directory_ = std::move(path); }
  const std::string& nameFieldStringValue() const { NS_MAIN_THREAD_ONLY(); return name_; }
  void setNameFieldStringValue(std::string name) { NS_MAIN_THREAD_ONLY(); name_ = std::move(name); }

  // Runs the panel as a sheet of the window, starting in the folder with the proposed name; at
  // its end the modal delegate is sent the did-end selector with the panel, the response and the
  // context. Nothing without a window.
  void beginSheet(const std::optional<std::string>& directory, const std::optional<std::string>& file,
                  const objc::Ref<Window>& window, const objc::Id& modalDelegate,
                  const std::optional<std::string>& didEndSelector, const objc::Value& contextInfo);
  // What its buttons do: end the sheet, or the modal session, with OK or Cancel.
  void ok() { NS_MAIN_THREAD_ONLY(); finish(ModalResponse::ok); }
  void cancel() { NS_MAIN_THREAD_ONLY(); finish(ModalResponse::cancel); }

 private:
  void finish(std::int64_t response);

  std::optional<std::string> directory_;
  std::string name_;
};

}  // namespace ns
