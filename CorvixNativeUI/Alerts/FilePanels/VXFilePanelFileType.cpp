/*
 * Describes a file type by its extension and an optional display name, and makes it available to
 * Objective-C callers. Both the native factory and the runtime initializers end in
 * initWithFileExtension, which does the storing. The free function at the end reduces a list of
 * types to the plain extensions a platform panel takes.
 */
#include "CorvixNativeUI/Alerts/FilePanels/VXFilePanelFileType.h"

#include "Platform/ObjC/Registration.h"

VX_CLASS(VXFilePanelFileType,
         .instanceMethods =
             {
                 objc::unavailableInit(),
                 {"initWithFileExtension:localizedDescription:", &VXFilePanelFileType::initWithFileExtension},
                 {"initWithFileExtension:",
                  [](VXFilePanelFileType& self, std::string extension) {
                    // No description is kept as nullopt, which stays distinct from an empty one.
                    self.initWithFileExtension(std::move(extension), std::nullopt);
                  }},
                 {"fileExtension", &VXFilePanelFileType::fileExtension},
                 {"localizedDescription", &VXFilePanelFileType::localizedDescription},
             },
         .classMethods = {{"fileTypeWithFileExtension:",
                           [](std::string extension) { return VXFilePanelFileType::make(std::move(extension)); }}});

objc::Ref<VXFilePanelFileType> VXFilePanelFileType::make(std::string fileExtension,
                                                         std::optional<std::string> localizedDescription) {
  auto type = std::make_shared<VXFilePanelFileType>();
  type->initWithFileExtension(std::move(fileExtension), std::move(localizedDescription));
  return type;
}

// Stores the extension as given; a leading dot is not stripped, so callers pass "txt" and not
// ".txt".
void VXFilePanelFileType::initWithFileExtension(std::string fileExtension,
                                                std::optional<std::string> localizedDescription) {
  fileExtension_ = std::move(fileExtension);
  localizedDescription_ = std::move(localizedDescription);
}

// Order and duplicates are kept but null entries are dropped, so the result can be shorter than
// the input: {b, null, a} gives {"b", "a"}.
std::vector<std::string> fileExtensions(const std::vector<objc::Ref<VXFilePanelFileType>>& types) {
  std::vector<std::string> extensions;
  for (const auto& type : types)
    if (type) extensions.push_back(type->fileExtension());
  return extensions;
}
