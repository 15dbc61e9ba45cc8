/*
 * Finds the desktop applications that open a file. A path is first turned into a content type from
 * its name and up to 4096 leading bytes, then GIO is asked for the default application or all
 * applications of that type. Both lookups go through the same type guess and return nothing when
 * it fails.
 */
#include "Platform/CoreServices/LaunchServices.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <memory>

namespace ns {

namespace {

template <class T>
struct Unref {
  void operator()(T* object) const { g_object_unref(object); }
};
template <class T>
using GOwned = std::unique_ptr<T, Unref<T>>;

// The returned string is a copy, so it outlives the GAppInfo it came from. Null, other kinds of
// GAppInfo and entries without a file give nothing.
std::optional<std::string> desktopFileOf(GAppInfo* application) {
  if (!application || !G_IS_DESKTOP_APP_INFO(application)) return std::nullopt;
  const char* file = g_desktop_app_info_get_filename(G_DESKTOP_APP_INFO(application));
  if (!file) return std::nullopt;
  return std::string(file);
}

}  // namespace

std::optional<std::string> contentTypeOfFile(const std::string& path) {
  // An embedded NUL would cut the path short at c_str(), and another file would be opened.
  if (path.empty() || path.find('\0') != std::string::npos) return std::nullopt;
  // Non-blocking, so a FIFO cannot hold the question; only a regular file's bytes are read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat status {};
  std::array<unsigned char, 4096> head{};
  ssize_t length = 0;
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) length = ::read(fd, head.data(), head.size());
  ::close(fd);
  // The struct starts zeroed, so a failed fstat is not mistaken for a folder here.
  if (S_ISDIR(status.st_mode)) return std::string("inode/directory");
  // GIO calls every empty file plain text; the name decides here, as it does for the desktop.
  const std::string name = std::filesystem::path(path).filename().string();
  gboolean uncertain = FALSE;
  char* type = g_content_type_guess(name.c_str(), length > 0 ? head.data() : nullptr,
                                    length > 0 ? static_cast<gsize>(length) : 0, &uncertain);
  if (!type) return std::nullopt;
  std::string result(type);
  g_free(type);
  return result;
}

std::optional<std::string> defaultApplicationPathForFile(const std::string& path) {
  const auto type = contentTypeOfFile(path);
  if (!type) return std::nullopt;
  const GOwned<GAppInfo> application(g_app_info_get_default_for_type(type->c_str(), FALSE));
  return desktopFileOf(application.get());
}

std::optional<std::vector<std::string>> applicationPathsForFile(const std::string& path) {
  const auto type = contentTypeOfFile(path);
  if (!type) return std::nullopt;
  GList* applications = g_app_info_get_all_for_type(type->c_str());
  std::vector<std::string> paths;
  for (GList* item = applications; item; item = item->next)
    if (const auto file = desktopFileOf(static_cast<GAppInfo*>(item->data))) paths.push_back(*file);
  // Frees the list nodes and drops the reference held on each application; the paths are already
  // copied.
  g_list_free_full(applications, g_object_unref);
  return paths;
}

}  // namespace ns
