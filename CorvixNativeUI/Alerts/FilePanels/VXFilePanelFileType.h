#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Platform/ObjC/Object.h"

// One type a file panel allows: an extension without the dot, and the name shown for it.
class VXFilePanelFileType final : public objc::Object {
 public:
  VXFilePanelFileType() = default;
  static objc::Ref<VXFilePanelFileType> make(std::string fileExtension,
                                             std::optional<std::string> localizedDescription = std::nullopt);
  OBJC_OBJECT
  void initWithFileExtension(std::string fileExtension, std::optional<std::string> localizedDescription);

  const std::string& fileExtension() const { return fileExtension_; }
  const std::optional<std::string>& localizedDescription() const { return localizedDescription_; }

 private:
  std::string fileExtension_;
  std::optional<std::string> localizedDescription_;
};

// The types' extensions, in order.
std::vector<std::string> fileExtensions(const std::vector<objc::Ref<VXFilePanelFileType>>& types);
