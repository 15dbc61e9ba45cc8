/*
 * Adds a list of allowed file types to the save panel and exposes it to Objective-C as
 * NSOpenPanel. Sheets go through SavePanel::beginSheet() once the types are stored.
 */
#include "Platform/AppKit/OpenPanel.h"

namespace ns {

OBJC_CLASS(OpenPanel, "NSOpenPanel", .alloc = objc::allocate<OpenPanel>, .superclass = "NSSavePanel",
           .instanceMethods =
               {
                   {"allowedFileTypes", &OpenPanel::allowedFileTypes},
                   {"setAllowedFileTypes:",
                    [](OpenPanel& p, const std::optional<std::vector<std::string>>& types) {
                      // Nil becomes an empty list, so this setter clears the types, unlike a nil
                      // list passed when a sheet begins.
                      p.setAllowedFileTypes(types.value_or(std::vector<std::string>{}));
                    }},
                   {"beginSheetForDirectory:file:types:modalForWindow:modalDelegate:didEndSelector:contextInfo:",
                    [](OpenPanel& p, const std::optional<std::string>& directory, const std::optional<std::string>& file,
                       const std::optional<std::vector<std::string>>& types, const objc::Ref<Window>& window,
                       const objc::Id& delegate, const std::optional<std::string>& selector, const objc::Value& context) {
                      p.beginSheet(directory, file, types, window, delegate, selector, context);
                    }},
               },
           .classMethods = {{"openPanel", [] { return OpenPanel::make(); }}});

objc::Ref<OpenPanel> OpenPanel::make() {
  auto panel = std::make_shared<OpenPanel>();
  panel->init();
  return panel;
}

void OpenPanel::beginSheet(const std::optional<std::string>& directory, const std::optional<std::string>& file,
                           const std::optional<std::vector<std::string>>& types, const objc::Ref<Window>& window,
                           const objc::Id& modalDelegate, const std::optional<std::string>& didEndSelector,
                           const objc::Value& contextInfo) {
  NS_MAIN_THREAD_ONLY();
  // Without a window nothing happens at all, and the stored types stay as they were.
  if (!window) return;
  // An absent list keeps the types set earlier, while an empty one replaces them. This comes
  // before the base call so that the list is in place when the sheet starts.
  if (types) types_ = *types;
  SavePanel::beginSheet(directory, file, window, modalDelegate, didEndSelector, contextInfo);
}

}  // namespace ns
