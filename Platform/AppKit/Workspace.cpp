/*
 * Opens files and URLs, reveals items, finds default applications and looks up icons by handing
 * the work to desktop programs, GIO and the session bus. Arguments are checked first, then a child
 * process is started or GIO is called, and failure comes back as false, null or an empty image.
 * Revealing tries the file manager over D-Bus and falls back to opening folders. Both icon lookups
 * meet in one search through the theme folders. Environment variables are read on each call, so a
 * changed data path takes effect at once.
 */
#include "Platform/AppKit/Workspace.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>

#include "Platform/Foundation/ChildProcess.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/FileReading.h"
#include "Platform/ObjC/Registration.h"

namespace ns {
namespace {

constexpr Size iconSize{32, 32};
// Bounds the wait for the file manager's reply to 5 seconds; after that the call counts as failed
// and the folders are opened instead.
constexpr int busTimeoutMilliseconds = 5000;

// Gives back the one reference a GIO constructor returned. unique_ptr skips the deleter for null,
// so a failed constructor's result can be wrapped before it is checked.
struct GObjectDeleter {
  void operator()(gpointer object) const { g_object_unref(object); }
};
template <class T>
using GRef = std::unique_ptr<T, GObjectDeleter>;

bool hasControlCharacters(const std::string& text) {
  // The cast matters where char is signed: the UTF-8 byte 0xC3 would be -61 there, below 0x20, and
  // every non-ASCII text would be refused.
  return std::ranges::any_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

// An absolute path, so that no program reads it as an option.
std::string absolutePath(const std::string& path) {
  std::error_code error;
  // Works on the text alone, so the file need not exist: in /tmp, "-x" becomes "/tmp/-x" and
  // "a/../b" becomes "/tmp/b".
  const auto absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.lexically_normal().string();
}

// Runs the command and keeps its output up to the first newline, or all of it when there is none.
// A failed start, a non-zero exit and an empty first line all give nullopt, so callers have one
// failure to handle.
std::optional<std::string> firstLineOf(const std::vector<std::string>& command) {
  const auto result = runChildProcess(command);
  if (!result || result->exitStatus != 0) return std::nullopt;
  std::string line = result->standardOutput.substr(0, result->standardOutput.find('\n'));
  if (line.empty()) return std::nullopt;
  return line;
}

// The order is the precedence: the user's folder comes first, so its desktop entry hides one of
// the same name in the system folders. A relative XDG_DATA_HOME counts as unset.
std::vector<std::filesystem::path> applicationFolders() {
  std::vector<std::filesystem::path> folders;
  if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && *dataHome == '/')
    folders.emplace_back(std::filesystem::path(dataHome) / "applications");
  else
    folders.emplace_back(std::filesystem::path(homeDirectory()) / ".local/share/applications");
  const char* dataDirs = std::getenv("XDG_DATA_DIRS");
  std::stringstream dirs(dataDirs && *dataDirs ? dataDirs : "/usr/local/share:/usr/share");
  // Empty and relative parts are dropped: ":share:/opt/share" yields only
  // "/opt/share/applications".
  for (std::string dir; std::getline(dirs, dir, ':');)
    if (dir.starts_with('/')) folders.emplace_back(std::filesystem::path(dir) / "applications");
  return folders;
}

// A NUL inside the string would cut the path short once it is passed on as a C string, so another
// file would be opened than the one named.
bool usablePath(const std::string& path) { return !path.empty() && path.find('\0') == std::string::npos; }

// Returns true only when the file manager replied without an error; any other outcome lets the
// caller fall back. It blocks the calling thread until then.
bool showItemsOnTheSessionBus(const std::vector<std::string>& uris) {
  GError* error = nullptr;
  // A connection of its own on each call: the session's address is read afresh.
  gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!address) {
    g_error_free(error);
    return false;
  }
  // The message-bus flag makes GIO register with the bus daemon on connecting; without it the
  // daemon would not route the method call.
  const GRef<GDBusConnection> connection(g_dbus_connection_new_for_address_sync(
      address, static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                 G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &error));
  // Freed ahead of the check, so the success and failure paths both release it.
  g_free(address);
  if (!connection) {
    g_error_free(error);
    return false;
  }
  GVariantBuilder items;
  g_variant_builder_init(&items, G_VARIANT_TYPE("as"));
  for (const auto& uri : uris) g_variant_builder_add(&items, "s", uri.c_str());
  // The call consumes the floating tuple, and the tuple consumes the builder, so neither is
  // released here. Without a no-auto-start flag, the bus may launch a file manager that is
  // installed but not running.
  GVariant* reply = g_dbus_connection_call_sync(
      connection.get(), "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
      "org.freedesktop.FileManager1", "ShowItems", g_variant_new("(ass)", &items, ""), nullptr,
      G_DBUS_CALL_FLAGS_NONE, busTimeoutMilliseconds, nullptr, &error);
  // Closed before the reply is examined, so that the private connection ends on both paths.
  g_dbus_connection_close_sync(connection.get(), nullptr, nullptr);
  if (!reply) {
    g_error_free(error);
    return false;
  }
  g_variant_unref(reply);
  return true;
}

std::vector<std::filesystem::path> iconFolders() {
  std::vector<std::filesystem::path> bases;
  if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && *dataHome == '/')
    bases.emplace_back(dataHome);
  else
    bases.emplace_back(homeDirectory() + "/.local/share");
  const char* dataDirs = std::getenv("XDG_DATA_DIRS");
  std::stringstream dirs(dataDirs && *dataDirs ? dataDirs : "/usr/local/share:/usr/share");
  for (std::string dir; std::getline(dirs, dir, ':');)
    if (dir.starts_with('/')) bases.emplace_back(dir);
  // Each base gives 18 folders, 2 themes by 9 sizes, so a user folder and the two default system
  // folders make 54. The 32x32 folder comes first as it matches iconSize; the others are
  // substitutes.
  std::vector<std::filesystem::path> folders;
  for (const auto& base : bases)
    for (const char* theme : {"hicolor", "Adwaita"})
      for (const char* size : {"32x32", "48x48", "64x64", "24x24", "96x96", "128x128", "256x256", "16x16", "512x512"})
        folders.push_back(base / "icons" / theme / size);
  return folders;
}

// The first installed PNG for one of the icon names.
objc::Ref<Image> themedIcon(GIcon* icon) {
  if (!icon || !G_IS_THEMED_ICON(icon)) return nullptr;
  // The names belong to the icon and end with a null pointer. GIO lists them from specific to
  // general, and each name is tried in all folders before the next, so a specific picture of
  // another size beats a general one of the right size.
  const gchar* const* names = g_themed_icon_get_names(G_THEMED_ICON(icon));
  const auto folders = iconFolders();
  for (; names && *names; ++names) {
    const std::string file = std::string(*names) + ".png";
    // A slash would let the name lead out of the theme folder it is joined to.
    if (file.find('/') != std::string::npos) continue;
    for (const auto& folder : folders) {
      std::error_code error;
      // Walks the context folders, such as "mimetypes", of one size. A missing size folder sets
      // the error and ends the loop at once. An error from the file check below does not end it,
      // because increment resets the code before the condition is tested.
      for (std::filesystem::directory_iterator context(folder, error), end; !error && context != end;
           context.increment(error)) {
        const auto candidate = context->path() / file;
        if (!std::filesystem::is_regular_file(candidate, error)) continue;
        const auto bytes = readFileData(candidate.string());
        if (!bytes) continue;
        if (auto image = Image::makeWithData(*bytes)) {
          // Fixes the drawn size whatever folder matched, so a 48x48 picture is also reported as
          // 32x32.
          image->setSize(iconSize);
          return image;
        }
      }
    }
  }
  return nullptr;
}

objc::Ref<Image> iconForContentType(const std::string& contentType) {
  const GRef<GIcon> icon(g_content_type_get_icon(contentType.c_str()));
  if (auto image = themedIcon(icon.get())) return image;
  return Image::make(iconSize);
}

// Accepts null so that a desktop file that failed to load turns into false here and callers need
// no check of their own.
bool launchWithGIO(GAppInfo* application, const std::string& path) {
  if (!application) return false;
  const GRef<GFile> file(g_file_new_for_path(path.c_str()));
  // A one-element list on the stack: the launch only borrows it, so there is no list to free, and
  // the GFile stays owned by the wrapper above.
  GList files{file.get(), nullptr, nullptr};
  GError* error = nullptr;
  const bool launched = g_app_info_launch(application, &files, nullptr, &error);
  if (error) g_error_free(error);
  return launched;
}

}  // namespace

// The lambdas turn a null URL into false or null before it would be dereferenced for the C++
// methods, which take references. They also pick between the two openFile overloads, which a plain
// member pointer could not do.
OBJC_CLASS(Workspace, "NSWorkspace",
           .instanceMethods =
               {
                   {"activateFileViewerSelectingURLs:", &Workspace::activateFileViewerSelectingURLs},
                   {"openURL:", [](const Workspace& self, const objc::Ref<URL>& url) { return url && self.openURL(*url); }},
                   {"openFile:", [](const Workspace& self, const std::string& path) { return self.openFile(path); }},
                   {"URLForApplicationToOpenURL:",
                    [](const Workspace& self, const objc::Ref<URL>& url) {
                      return url ? self.urlForApplicationToOpenURL(*url) : nullptr;
                    }},
                   {"openFile:withApplication:",
                    [](const Workspace& self, const std::string& path, const std::string& application) {
                      return self.openFile(path, application);
                    }},
                   {"iconForFile:", &Workspace::iconForFile},
                   {"iconForFileType:", &Workspace::iconForFileType},
                   {"notificationCenter", &Workspace::notificationCenter},
               },
           .classMethods = {{"sharedWorkspace", &Workspace::sharedWorkspace}});

const objc::Ref<Workspace>& Workspace::sharedWorkspace() {
  // A function-local static: built on the first call, once even when threads race for it, and
  // shared from then on, so observers all meet at the same notification centre.
  static const objc::Ref<Workspace> instance = std::make_shared<Workspace>();
  return instance;
}

void Workspace::activateFileViewerSelectingURLs(const std::vector<objc::Ref<URL>>& urls) const {
  std::vector<std::string> uris;
  std::vector<std::string> folders;
  for (const auto& url : urls) {
    // An unsuitable entry is skipped and the rest still go through; it does not fail the whole
    // request.
    if (!url || !url->isFileURL() || hasControlCharacters(url->absoluteString())) continue;
    uris.push_back(url->absoluteString());
    std::filesystem::path item = std::filesystem::path(url->path()).lexically_normal();
    // For "/t/a/" the file name is empty, so the item becomes "/t/a" and its folder "/t". Without
    // this step the folder would come out as "/t/a" itself.
    if (item.filename().empty()) item = item.parent_path();  // a folder's URL ends in "/"
    const std::string folder = item.parent_path().string();
    // Keeps the first occurrence only, so ten items in one folder open one window in the fallback.
    if (std::ranges::find(folders, folder) == folders.end()) folders.push_back(folder);
  }
  if (uris.empty() || showItemsOnTheSessionBus(uris)) return;
  for (const auto& folder : folders) openFile(folder);
}

bool Workspace::openURL(const URL& url) const {
  // A scheme starts with a letter, so the argument can never be read as an option.
  if (!url.scheme() || hasControlCharacters(url.absoluteString())) return false;
  return launchChildProcess({"xdg-open", url.absoluteString()});
}

bool Workspace::openFile(const std::string& path) const {
  if (!usablePath(path)) return false;
  return launchChildProcess({"xdg-open", absolutePath(path)});
}

bool Workspace::openFile(const std::string& path, const std::string& application) const {
  if (application.empty()) return openFile(path);
  if (!usablePath(path) || application.find('\0') != std::string::npos) return false;
  const std::string file = absolutePath(path);
  // The suffix decides the route: "/x/editor.desktop" is loaded from that path, "editor.desktop"
  // is looked up as an id, and "editor" is run as a program.
  if (application.ends_with(".desktop")) {
    const GRef<GDesktopAppInfo> info(application.find('/') != std::string::npos
                                         ? g_desktop_app_info_new_from_filename(application.c_str())
                                         : g_desktop_app_info_new(application.c_str()));
    return launchWithGIO(G_APP_INFO(info.get()), file);
  }
  // An executable: by path, or by name along "PATH"; never one that could be read as an option.
  if (application.starts_with('-')) return false;
  return launchChildProcess({application, file});
}

objc::Ref<URL> Workspace::urlForApplicationToOpenURL(const URL& url) const {
  // Only absolute URLs go to the desktop tools: a scheme starts with a letter, so the argument can
  // never be read as an option.
  if (!url.scheme() || hasControlCharacters(url.absoluteString())) return nullptr;
  // A file is asked for its content type; any other URL becomes a handler type, so "https" gives
  // "x-scheme-handler/https". Both can then go through the same default-application query.
  const auto type = url.isFileURL() ? firstLineOf({"xdg-mime", "query", "filetype", url.path()})
                                    : std::optional("x-scheme-handler/" + *url.scheme());
  if (!type) return nullptr;
  const auto entry = firstLineOf({"xdg-mime", "query", "default", *type});
  // The entry must be a bare file name: joining an absolute path to a folder would discard the
  // folder.
  if (!entry || entry->find('/') != std::string::npos) return nullptr;
  for (const auto& folder : applicationFolders()) {
    std::error_code error;
    if (std::filesystem::exists(folder / *entry, error)) return URL::fileURLWithPath(folder / *entry);
  }
  return nullptr;
}

objc::Ref<Image> Workspace::iconForFile(const std::string& path) const {
  if (!usablePath(path)) return Image::make(iconSize);
  const GRef<GFile> file(g_file_new_for_path(path.c_str()));
  const GRef<GFileInfo> info(
      g_file_query_info(file.get(), G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE, G_FILE_QUERY_INFO_NONE, nullptr, nullptr));
  // The string belongs to info, which must live until the icon lookup has copied it. A file that
  // cannot be queried gives a null info and is treated as unknown binary data.
  const char* type = info ? g_file_info_get_content_type(info.get()) : nullptr;
  return iconForContentType(type ? type : "application/octet-stream");
}

objc::Ref<Image> Workspace::iconForFileType(const std::string& fileType) const {
  if (fileType.find('/') != std::string::npos) return iconForContentType(fileType);
  // Guesses from the name alone, with no contents: "txt" is tried as "file.txt". The result is
  // copied into a string before it is freed.
  gchar* type = g_content_type_guess(("file." + fileType).c_str(), nullptr, 0, nullptr);
  const std::string contentType = type ? type : "application/octet-stream";
  g_free(type);
  return iconForContentType(contentType);
}

}  // namespace ns
