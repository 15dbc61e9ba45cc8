#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Platform/AppKit/Image.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/URL.h"
#include "Platform/ObjC/Object.h"

namespace ns {

// The desktop's workspace (NSWorkspace). Files and URLs are opened by the desktop's one opener,
// "xdg-open", found along "PATH" and given the target as its one argument, never through a shell.
// Unlike the user-interface model it holds no state, so any thread may use it.
class Workspace final : public objc::Object {
 public:
  static constexpr const char* willSleepNotification = "NSWorkspaceWillSleepNotification";
  static constexpr const char* didWakeNotification = "NSWorkspaceDidWakeNotification";

  static const objc::Ref<Workspace>& sharedWorkspace();

  OBJC_OBJECT

  // The workspace's own centre, where the session's sleep and wake are posted.
  const objc::Ref<NotificationCenter>& notificationCenter() const { return notificationCenter_; }

  // Asks the session's file manager to show the items selected (org.freedesktop.FileManager1
  // ShowItems on the session bus); where none answers, opens the folders that hold them.
  void activateFileViewerSelectingURLs(const std::vector<objc::Ref<URL>>& urls) const;
  // Hands an absolute URL to the opener; false for a URL without a scheme, with control
  // characters, or when the opener cannot be started.
  bool openURL(const URL& url) const;
  // Opens the file with its default application (a relative path is taken against the current folder).
  bool openFile(const std::string& path) const;
  // With an application: a desktop-file id or the path of a desktop file through GIO, else an
  // executable started with the file as its one argument.
  bool openFile(const std::string& path, const std::string& application) const;
  // The application the desktop opens the URL with: the file URL of its desktop entry, found through
  // "xdg-mime" in the applications folders of the XDG data directories; nothing for a URL without a
  // scheme or with control characters, or when none is set.
  objc::Ref<URL> urlForApplicationToOpenURL(const URL& url) const;
  // The icon theme's picture for the item's content type, else an empty image of icon size.
  objc::Ref<Image> iconForFile(const std::string& path) const;
  // The same for a file type: a file-name extension or a content type ("text/plain").
  objc::Ref<Image> iconForFileType(const std::string& fileType) const;

 private:
  const objc::Ref<NotificationCenter> notificationCenter_ = NotificationCenter::make();
};

}  // namespace ns
