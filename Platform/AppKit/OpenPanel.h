#pragma once

#include <vector>

#include "Platform/AppKit/SavePanel.h"

namespace ns {

// The open panel: chooses existing files or folders, one or several.
class OpenPanel final : public SavePanel {
 public:
  OpenPanel();
  static objc::Ref<OpenPanel> make();
  OBJC_OBJECT

  bool canChooseFiles() const { NS_MAIN_THREAD_ONLY(); return canChooseFiles_; }
  void setCanChooseFiles(bool can) { NS_MAIN_THREAD_ONLY(); canChooseFiles_ = can; }
  bool canChooseDirectories() const { NS_MAIN_THREAD_ONLY(); return canChooseDirectories_; }
  void setCanChooseDirectories(bool can) { NS_MAIN_THREAD_ONLY(); canChooseDirectories_ = can; }
  bool allowsMultipleSelection() const { NS_MAIN_THREAD_ONLY(); return allowsMultipleSelection_; }
  void setAllowsMultipleSelection(bool allows) { NS_MAIN_THREAD_ONLY(); allowsMultipleSelection_ = allows; }
  bool isAccessoryViewDisclosed() const { NS_MAIN_THREAD_ONLY(); return accessoryViewDisclosed_; }
  void setAccessoryViewDisclosed(bool disclosed) { NS_MAIN_THREAD_ONLY(); accessoryViewDisclosed_ = disclosed; }
  // The chosen addresses, in the listing's order, once confirmed.
  const std::vector<objc::Ref<ns::URL>>& URLs() const { NS_MAIN_THREAD_ONLY(); return urls_; }

  // As the save panel's, offering files of the types (all types for none).
  void beginSheet(const std::optional<std::string>& directory, const std::optional<std::string>& file,
                  const std::optional<std::vector<std::string>>& types, const objc::Ref<Window>& window,
                  const objc::Id& modalDelegate, const std::optional<std::string>& didEndSelector,
                  const objc::Value& contextInfo);

  bool choose(const std::vector<std::string>& names) override;
  // Needs a chosen entry (or, when folders may be chosen, takes the directory itself).
  bool confirm() override;
  // Pressed with nothing to open, it ends the panel without addresses.
  void ok() override;

 protected:
  bool canChooseEntry(const Entry& entry) const override;
  void clearResult() override;

 private:
  bool canChooseFiles_ = true;
  bool canChooseDirectories_ = false;
  bool allowsMultipleSelection_ = false;
  bool accessoryViewDisclosed_ = false;
  std::vector<std::filesystem::path> chosen_;
  std::vector<objc::Ref<ns::URL>> urls_;
};

}  // namespace ns
