#include "Platform/AppKit/Workspace.h"

#include <fcntl.h>
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>

#include "Platform/AppKit/BitmapImageRep.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/RecordingPrograms.h"
#include "testsupport/ScopedEnvironmentVariable.h"
#include "testsupport/TemporaryFolder.h"

namespace ns {
namespace {

class WorkspaceTests : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal assertion here stops the test body from running, so no test goes on without its
    // recorders.
    ASSERT_TRUE(programs_.ready());
    // The second argument is the label that heads the recorded call: running "xdg-open" with "/a"
    // is read back as "opener", then "/a", one per line.
    programs_.add("xdg-open", "opener");
    programs_.add("some-editor", "editor");
  }
  // The long default leaves room for a slow process start. Tests that expect no call pass a short
  // wait instead, since they always use it up.
  std::optional<std::string> nextCall(std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    return programs_.nextCall(timeout);
  }

  // Must stay declared before programs_, which is built from its path and has to be destroyed
  // first.
  TemporaryFolder folder_;
  RecordingPrograms programs_{folder_.path()};
};

TEST_F(WorkspaceTests, FilesAndURLsGoToTheOpenerAsOneArgument) {
  // The name has a leading dash, spaces and shell syntax, so an option parser or a shell on the
  // way would change what is recorded.
  std::ofstream(folder_ / "-name with $(spaces)") << "";
  const auto current = std::filesystem::current_path();
  std::filesystem::current_path(folder_.path());
  const bool opened = Workspace::sharedWorkspace()->openFile("-name with $(spaces)");
  // Restored before the assertion, which would otherwise leave the process in the temporary folder
  // on failure.
  std::filesystem::current_path(current);
  ASSERT_TRUE(opened);
  EXPECT_EQ(nextCall(), "opener\n" + (folder_ / "-name with $(spaces)").string() + "\n");

  EXPECT_TRUE(Workspace::sharedWorkspace()->openURL(URL("https://example.com/?a=$(x)")));
  EXPECT_EQ(nextCall(), "opener\nhttps://example.com/?a=$(x)\n");
  EXPECT_FALSE(Workspace::sharedWorkspace()->openURL(URL("-relative")));
  // The explicit length of 4 keeps the NUL and the "y" in the string; without it the literal would
  // end at "/x".
  EXPECT_FALSE(Workspace::sharedWorkspace()->openFile(std::string("/x\0y", 4)));
  EXPECT_FALSE(Workspace::sharedWorkspace()->openFile(""));
}

TEST_F(WorkspaceTests, AnApplicationIsAnExecutableOrADesktopFile) {
  const std::string file = (folder_ / "doc.txt").string();
  std::ofstream(file) << "";
  EXPECT_TRUE(Workspace::sharedWorkspace()->openFile(file, "some-editor"));
  EXPECT_EQ(nextCall(), "editor\n" + file + "\n");
  EXPECT_TRUE(Workspace::sharedWorkspace()->openFile(file, programs_.program("some-editor").string()));
  EXPECT_EQ(nextCall(), "editor\n" + file + "\n");

  const auto desktop = folder_ / "editor.desktop";
  // GIO replaces %f with the file's path. The extra option in the command shows that the desktop
  // entry was used, not the program directly.
  std::ofstream(desktop) << "[Desktop Entry]\nType=Application\nName=Editor\nExec="
                         << programs_.program("some-editor").string() << " --from-desktop %f\n";
  EXPECT_TRUE(Workspace::sharedWorkspace()->openFile(file, desktop.string()));
  EXPECT_EQ(nextCall(), "editor\n--from-desktop\n" + file + "\n");

  EXPECT_FALSE(Workspace::sharedWorkspace()->openFile(file, "no-such.desktop"));
  EXPECT_FALSE(Workspace::sharedWorkspace()->openFile(file, "-e"));
}

TEST_F(WorkspaceTests, WithoutAFileManagerOnTheBusTheFoldersAreOpened) {
  // No socket exists at this path, so connecting fails and the fallback has to run.
  const ScopedEnvironmentVariable bus("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (folder_ / "no-bus").string()).c_str());
  std::filesystem::create_directories(folder_ / "a");
  // Two items share one folder: one opener call is expected, and the short wait after it confirms
  // that no second one follows.
  Workspace::sharedWorkspace()->activateFileViewerSelectingURLs(
      {URL::fileURLWithPath(folder_ / "a/x"), URL::fileURLWithPath(folder_ / "a/y")});
  EXPECT_EQ(nextCall(), "opener\n" + (folder_ / "a").string() + "\n");
  EXPECT_EQ(nextCall(std::chrono::milliseconds(200)), std::nullopt);
  // A folder's URL ends in "/": the folder holding it is opened, not the folder itself.
  Workspace::sharedWorkspace()->activateFileViewerSelectingURLs({URL::fileURLWithPath(folder_ / "a")});
  EXPECT_EQ(nextCall(), "opener\n" + folder_.path().string() + "\n");
}

// A file manager owning its well-known name on a private bus, answering on a thread of its own.
class FakeFileManager {
 public:
  // Returns only once the thread has settled on ready or failed, so a caller never reveals items
  // before the name is owned.
  explicit FakeFileManager(const std::string& address) {
    thread_ = std::thread([this, address] { run(address); });
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return state_ != State::starting; });
  }
  ~FakeFileManager() {
    if (loop_) g_main_loop_quit(loop_);
    // The thread uses this object's members, so it has to end before they are destroyed;
    // destroying a std::thread still joinable would also terminate the program.
    thread_.join();
  }
  // Needs no lock: the state leaves "starting" once, before the constructor returns, and does not
  // change again.
  bool ready() const { return state_ == State::ready; }
  std::vector<std::string> shown() {
    std::lock_guard lock(mutex_);
    return shown_;
  }

 private:
  enum class State { starting, ready, failed };

  void run(const std::string& address) {
    GMainContext* context = g_main_context_new();
    // Has to come before the object is registered: GIO delivers method calls to the context that
    // is the thread's default at registration, and the loop below runs this one.
    g_main_context_push_thread_default(context);
    GDBusConnection* connection = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(
        "<node><interface name='org.freedesktop.FileManager1'><method name='ShowItems'>"
        "<arg type='as' direction='in'/><arg type='s' direction='in'/></method></interface></node>",
        nullptr);
    static const GDBusInterfaceVTable vtable{&FakeFileManager::call, nullptr, nullptr, {}};
    bool owned = false;
    // The object is registered before the name is requested, so whoever finds the name owned also
    // finds the object behind it.
    if (connection && node &&
        g_dbus_connection_register_object(connection, "/org/freedesktop/FileManager1", node->interfaces[0], &vtable,
                                          this, nullptr, nullptr) > 0) {
      GVariant* reply = g_dbus_connection_call_sync(
          connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
          g_variant_new("(su)", "org.freedesktop.FileManager1", 4u), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE,
          5000, nullptr, nullptr);
      if (reply) {
        guint32 result = 0;
        g_variant_get(reply, "(u)", &result);
        owned = result == 1;
        g_variant_unref(reply);
      }
    }
    // Created before the state is published under the lock, so the destructor sees the pointer
    // once the constructor has returned.
    loop_ = g_main_loop_new(context, FALSE);
    {
      std::lock_guard lock(mutex_);
      state_ = owned ? State::ready : State::failed;
    }
    changed_.notify_all();
    // On failure the loop is skipped and the thread goes straight to its cleanup, which checks
    // each object for null.
    if (owned) g_main_loop_run(loop_);
    if (node) g_dbus_node_info_unref(node);
    if (connection) {
      g_dbus_connection_close_sync(connection, nullptr, nullptr);
      g_object_unref(connection);
    }
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
  }

  static void call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
                   GDBusMethodInvocation* invocation, gpointer self) {
    auto* manager = static_cast<FakeFileManager*>(self);
    GVariantIter* items = nullptr;
    const gchar* startup = nullptr;
    // The iterator is newly allocated and freed below, while the "&s" strings are borrowed from
    // the parameters, so each URI is copied into shown_.
    g_variant_get(parameters, "(as&s)", &items, &startup);
    {
      std::lock_guard lock(manager->mutex_);
      for (const gchar* uri = nullptr; g_variant_iter_loop(items, "&s", &uri);) manager->shown_.emplace_back(uri);
    }
    g_variant_iter_free(items);
    // Replies only after the URIs are stored. The workspace waits for this reply, so the test can
    // read the list as soon as the reveal returns.
    g_dbus_method_invocation_return_value(invocation, nullptr);
  }

  std::thread thread_;
  GMainLoop* loop_ = nullptr;
  std::mutex mutex_;
  std::condition_variable changed_;
  State state_ = State::starting;
  std::vector<std::string> shown_;
};

TEST_F(WorkspaceTests, RevealAsksTheSessionsFileManagerToShowTheItems) {
  GTestDBus* bus = g_test_dbus_new(G_TEST_DBUS_NONE);
  // Starting the test bus also points DBUS_SESSION_BUS_ADDRESS at it, which is how the workspace
  // finds it without being told.
  g_test_dbus_up(bus);
  const char* address = g_test_dbus_get_bus_address(bus);
  if (!address) {
    g_object_unref(bus);
    // A machine without the daemon skips the test, unless the variable is "1", where its absence
    // is a failure.
    if (const char* required = std::getenv("CORVIX_REQUIRE_SERVICES"); required && std::string(required) == "1")
      FAIL() << "no dbus-daemon for a private bus";
    GTEST_SKIP() << "no dbus-daemon for a private bus";
  }
  {
    // Scoped so that the fake leaves the bus before the bus is shut down.
    FakeFileManager manager(address);
    ASSERT_TRUE(manager.ready());
    const auto item = URL::fileURLWithPath(folder_ / "shown file.txt");
    // Goes through the registered selectors, so this also covers the class registration and the
    // conversion of the URL list.
    const objc::Value workspace = objc::send(&objc::requireClass("NSWorkspace"), "sharedWorkspace");
    objc::send(workspace, "activateFileViewerSelectingURLs:", std::vector<objc::Ref<URL>>{item});
    EXPECT_EQ(manager.shown(), std::vector<std::string>{item->absoluteString()});
  }
  // The file manager answered, so the fallback must not have opened a folder as well.
  EXPECT_EQ(nextCall(std::chrono::milliseconds(200)), std::nullopt);
  g_test_dbus_down(bus);
  g_object_unref(bus);
}

TEST_F(WorkspaceTests, IconsComeFromTheIconThemeElseAreEmpty) {
  const auto icons = folder_ / "share/icons/hicolor/32x32/mimetypes";
  std::filesystem::create_directories(icons);
  // A 4x4 picture, so the 32x32 size expected below can only come from the lookup's resizing.
  const auto png = BitmapImageRep::make(4, 4)->pngData();
  ASSERT_TRUE(png);
  std::ofstream(icons / "text-plain.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(png->bytes().data()), static_cast<std::streamsize>(png->size()));
  // Both variables are replaced, so icons installed on the machine cannot affect the result; the
  // "home" folder is never created, which also exercises missing folders.
  const ScopedEnvironmentVariable dataDirs("XDG_DATA_DIRS", (folder_ / "share").c_str());
  const ScopedEnvironmentVariable dataHome("XDG_DATA_HOME", (folder_ / "home").c_str());

  const auto themed = Workspace::sharedWorkspace()->iconForFileType("text/plain");
  ASSERT_NE(themed, nullptr);
  EXPECT_EQ(themed->representations().size(), 1u);
  EXPECT_EQ(themed->size(), (Size{32, 32}));

  const auto unknown = Workspace::sharedWorkspace()->iconForFileType("application/x-corvix-nothing");
  ASSERT_NE(unknown, nullptr);
  EXPECT_TRUE(unknown->representations().empty());
  EXPECT_EQ(unknown->size(), (Size{32, 32}));
  EXPECT_NE(Workspace::sharedWorkspace()->iconForFile((folder_ / "missing").string()), nullptr);
}

}  // namespace
}  // namespace ns
