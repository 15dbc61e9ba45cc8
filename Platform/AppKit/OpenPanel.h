#pragma once

#include <vector>

#include "Platform/AppKit/SavePanel.h"

namespace ns {

// The panel that asks which files to open (NSOpenPanel), as far as sheets need it.
class OpenPanel final : public SavePanel {
 public:
  static objc::Ref<OpenPanel> make();
  OBJC_OBJECT

  const std::vector<std::string>& allowedFileTypes() const { NS_MAIN_THREAD_ONLY(); return types_; }
  void setAllowedFileTypes(std::vector<std::string> types) { NS_MAIN_THREAD_ONLY(); types_ = std::move(types); }

  // As the save panel's, offering files of the types (all types for none).
  void beginSheet(const std::optional<std::string>& directory, const std::optional<std::string>& file,
                  const std::optional<std::vector<std::string>>& types, const objc::Ref<Window>& window,
                  const objc::Id& modalDelegate, const std::optional<std::string>& didEndSelector,
                  const objc::Value& contextInfo);

 private:
  std::vector<std::string> types_;
};

}  // namespace ns
