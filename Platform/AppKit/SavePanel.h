#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/URL.h"

namespace ns {

// The save panel, on the real file system: it lists its directory as the user would see it, and
// the user (a test's modal responder) chooses, opens folders, types a name and confirms or cancels.
class SavePanel : public Window {
 public:
  // One entry of the listed directory.
  struct Entry {
    std::string name;
    bool isDirectory = false;
    bool choosable = false;
  };

  SavePanel();
  static objc::Ref<SavePanel> make();
  OBJC_OBJECT
  // Makes the panel's window; make does it.
  void init();

  // Allowed extensions: empty means any. An extension that is empty, starts with "." or holds "/"
  // matches nothing.
  const std::vector<std::string>& allowedFileTypes() const { NS_MAIN_THREAD_ONLY(); return allowedFileTypes_; }
  void setAllowedFileTypes(std::vector<std::string> types) { NS_MAIN_THREAD_ONLY(); allowedFileTypes_ = std::move(types); }
  bool allowsOtherFileTypes() const { NS_MAIN_THREAD_ONLY(); return allowsOtherFileTypes_; }
  void setAllowsOtherFileTypes(bool allows) { NS_MAIN_THREAD_ONLY(); allowsOtherFileTypes_ = allows; }
  objc::Ref<ns::URL> directoryURL() const;
  void setDirectoryURL(const objc::Ref<ns::URL>& url);
  // The folder as a path, when one was given; without one the panel starts in the home folder.
  std::optional<std::string> directory() const;
  void setDirectory(std::optional<std::string> path);
  // The chosen address, once confirmed.
  const objc::Ref<ns::URL>& URL() const { NS_MAIN_THREAD_ONLY(); return url_; }
  const std::string& prompt() const { NS_MAIN_THREAD_ONLY(); return prompt_; }
  void setPrompt(std::string prompt) { NS_MAIN_THREAD_ONLY(); prompt_ = std::move(prompt); }
  const std::string& message() const { NS_MAIN_THREAD_ONLY(); return message_; }
  void setMessage(std::string message) { NS_MAIN_THREAD_ONLY(); message_ = std::move(message); }
  const std::string& nameFieldLabel() const { NS_MAIN_THREAD_ONLY(); return nameFieldLabel_; }
  void setNameFieldLabel(std::string label) { NS_MAIN_THREAD_ONLY(); nameFieldLabel_ = std::move(label); }
  const std::string& nameFieldStringValue() const { NS_MAIN_THREAD_ONLY(); return nameFieldStringValue_; }
  void setNameFieldStringValue(std::string name) { NS_MAIN_THREAD_ONLY(); nameFieldStringValue_ = std::move(name); }
  bool isExtensionHidden() const { NS_MAIN_THREAD_ONLY(); return extensionHidden_; }
  void setExtensionHidden(bool hidden) { NS_MAIN_THREAD_ONLY(); extensionHidden_ = hidden; }
  bool canSelectHiddenExtension() const { NS_MAIN_THREAD_ONLY(); return canSelectHiddenExtension_; }
  void setCanSelectHiddenExtension(bool can) { NS_MAIN_THREAD_ONLY(); canSelectHiddenExtension_ = can; }
  bool showsHiddenFiles() const { NS_MAIN_THREAD_ONLY(); return showsHiddenFiles_; }
  void setShowsHiddenFiles(bool shows) { NS_MAIN_THREAD_ONLY(); showsHiddenFiles_ = shows; }
  bool canCreateDirectories() const { NS_MAIN_THREAD_ONLY(); return canCreateDirectories_; }
  void setCanCreateDirectories(bool can) { NS_MAIN_THREAD_ONLY(); canCreateDirectories_ = can; }
  const objc::Ref<View>& accessoryView() const { NS_MAIN_THREAD_ONLY(); return accessoryView_; }
  void setAccessoryView(const objc::Ref<View>& view) { NS_MAIN_THREAD_ONLY(); accessoryView_ = view; }

  // Runs application-modal until confirmed (1) or cancelled (0).
  std::int64_t runModal();
  // Begins as a sheet on the window; the handler gets 1 or 0 when the sheet ends.
  void beginSheetModalForWindow(const objc::Ref<Window>& window, std::function<void(std::int64_t)> handler);

  // Runs the panel as a sheet of the window, starting in the folder with the proposed name; at
  // its end the modal delegate is sent the did-end selector with the panel, the response and the
  // context. Nothing without a window.
  void beginSheet(const std::optional<std::string>& directory, const std::optional<std::string>& file,
                  const objc::Ref<Window>& window, const objc::Id& modalDelegate,
                  const std::optional<std::string>& didEndSelector, const objc::Value& contextInfo);

  // What the user sees and does.
  // The directory's readable entries sorted by name; dot-names only when hidden files are shown.
  std::vector<Entry> entries() const;
  // Chooses listed, choosable entries; false (and nothing chosen) otherwise.
  virtual bool choose(const std::vector<std::string>& names);
  // Opens a listed folder.
  bool openFolder(const std::string& name);
  // Confirms: false while what is chosen or typed cannot be used (the panel stays open).
  virtual bool confirm();
  void cancel();
  // The OK button: confirms, and a save panel stays open when it cannot.
  virtual void ok() { NS_MAIN_THREAD_ONLY(); confirm(); }

  // Whether a file name matches the allowed types (case-insensitive); any name when none are set.
  bool matchesAllowedTypes(const std::string& name) const;
  // A usable extension: not empty, no leading ".", no "/".
  static bool isUsableExtension(const std::string& extension);

 protected:
  const std::filesystem::path& directoryPath() const { return directory_; }
  virtual bool canChooseEntry(const Entry& entry) const;
  // Ends the modal session or the sheet with the response.
  void finish(std::int64_t response);
  void setURL(objc::Ref<ns::URL> url) { url_ = std::move(url); }
  // Forgets the last answer before the panel is shown again.
  virtual void clearResult() { url_.reset(); }
  std::string defaultTitle_ = "Save";

 private:
  std::vector<std::string> allowedFileTypes_;
  bool allowsOtherFileTypes_ = false;
  std::filesystem::path directory_;
  bool directoryGiven_ = false;
  objc::Ref<ns::URL> url_;
  std::string prompt_;
  std::string message_;
  std::string nameFieldLabel_ = "Save As:";
  std::string nameFieldStringValue_;
  bool extensionHidden_ = true;
  bool canSelectHiddenExtension_ = false;
  bool showsHiddenFiles_ = false;
  bool canCreateDirectories_ = true;
  objc::Ref<View> accessoryView_;
};

}  // namespace ns
