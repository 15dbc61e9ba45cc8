/*
 * Watches folder trees and single files with inotify and hands changes to a callback in batches.
 * start() sets the watches and then starts one thread, which waits in poll(), turns inotify events
 * into path events with handle() and record(), and passes them to the dispatch queue with
 * deliver(). The watch maps and pending events have no lock: start() touches them only before the
 * thread exists, and afterwards only the thread does. Destroying the stream wakes and joins the
 * thread before the descriptors are closed.
 */
#include "Platform/CoreServices/FSEventStream.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <thread>

namespace ns {

namespace {

using Clock = std::chrono::steady_clock;

// Shared by the streams of the process, whose threads draw from it at the same time, hence atomic.
std::atomic<std::uint64_t> nextEventID{1};

// IN_ONLYDIR makes adding a watch fail on anything but a folder, so start() uses a separate mask
// for single files.
constexpr std::uint32_t watchedEvents = IN_CREATE | IN_DELETE | IN_ATTRIB | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY |
                                        IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF | IN_EXCL_UNLINK | IN_ONLYDIR;

std::uint32_t kindOf(const std::string& path, bool isDirectory) {
  if (isDirectory) return FSEventFlagItemIsDir;
  // lstat reports a link itself rather than its target. A path that is already gone counts as a
  // file, unless the caller knows it was a folder.
  struct stat status {};
  if (::lstat(path.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) return FSEventFlagItemIsDir;
    if (S_ISLNK(status.st_mode)) return FSEventFlagItemIsSymlink;
  }
  return FSEventFlagItemIsFile;
}

}  // namespace

struct FSEventStream::Watcher {
  int inotify = -1;
  int wake = -1;
  double latency = 0;
  bool watchRoot = false;
  dispatch::QueueRef queue;
  Callback callback;
  std::thread thread;
  std::map<int, std::string> folders;  // watch descriptor → folder
  std::set<std::string> roots;
  std::vector<FSEvent> pending;
  // The minimum means nothing has been delivered yet, which lets the first batch go out without
  // waiting.
  Clock::time_point lastDelivery = Clock::time_point::min();

  ~Watcher() {
    // The write ends the poll() in run(). The join must come before the closes, since the thread
    // uses both descriptors, and a thread still joinable at its destruction would end the program.
    // Events still pending are dropped.
    if (wake >= 0) {
      const std::uint64_t one = 1;
      [[maybe_unused]] const auto written = ::write(wake, &one, sizeof one);
    }
    if (thread.joinable()) thread.join();
    if (inotify >= 0) ::close(inotify);
    if (wake >= 0) ::close(wake);
  }

  void record(std::string path, std::uint32_t flags) {
    // Events of one path in a batch merge into the first one.
    for (auto& event : pending)
      if (event.path == path) {
        // The merged event keeps its first place and ID: a file created and then written gives one
        // event with both flags.
        event.flags |= flags;
        return;
      }
    pending.push_back({std::move(path), flags, nextEventID.fetch_add(1)});
  }

  // Watches the folder and every folder below it; with `report`, what is in them is reported as
  // created, since it may have been made before the watch was set.
  void watchTree(const std::string& folder, bool report) {
    // The watch is set before the folder is listed, so an entry made in between is not missed; if
    // it is seen both ways, record() merges the two.
    const int descriptor = ::inotify_add_watch(inotify, folder.c_str(), watchedEvents);
    if (descriptor < 0) {
      // The system has no room for another watch, so the reader is told to scan this folder
      // itself.
      if (errno == ENOSPC || errno == ENOMEM) record(folder, FSEventFlagMustScanSubDirs | FSEventFlagUserDropped);
      return;
    }
    // inotify returns the same descriptor for a folder it already watches, so after a move within
    // the tree this replaces the old path.
    folders[descriptor] = folder;
    std::error_code error;
    for (std::filesystem::directory_iterator entries(folder, error), end; !error && entries != end; entries.increment(error)) {
      const std::string path = entries->path().string();
      // Links to folders are not followed, which avoids loops and keeps the watch inside the tree.
      const bool isDirectory = entries->is_directory(error) && !entries->is_symlink(error);
      if (report) record(path, FSEventFlagItemCreated | kindOf(path, isDirectory));
      if (isDirectory) watchTree(path, report);
    }
  }

  void handle(const inotify_event& event) {
    // Must come first, because an overflow event carries no valid watch descriptor. Which changes
    // were lost is unknown, so each root is marked for a full scan.
    if (event.mask & IN_Q_OVERFLOW) {
      for (const auto& root : roots) record(root, FSEventFlagMustScanSubDirs | FSEventFlagKernelDropped);
      return;
    }
    const auto folder = folders.find(event.wd);
    if (folder == folders.end()) return;
    const std::string base = folder->second;
    // The kernel has dropped this watch, for instance after its folder was deleted, and its
    // descriptor no longer stands for a path.
    if (event.mask & IN_IGNORED) {
      folders.erase(folder);
      return;
    }
    if (event.mask & IN_UNMOUNT) {
      record(base, FSEventFlagUnmount);
      return;
    }
    if (event.mask & (IN_DELETE_SELF | IN_MOVE_SELF)) {
      // For folders below a root this stays silent, since the parent's watch reports their removal
      // or move.
      if (watchRoot && roots.contains(base)) record(base, FSEventFlagRootChanged);
      return;
    }
    // The name is present only for an entry inside a watched folder; without it the event concerns
    // the watched item itself.
    const std::string path = event.len > 0 ? base + "/" + event.name : base;
    const bool isDirectory = (event.mask & IN_ISDIR) != 0;
    std::uint32_t flags = 0;
    if (event.mask & IN_CREATE) flags |= FSEventFlagItemCreated;
    if (event.mask & IN_DELETE) flags |= FSEventFlagItemRemoved;
    if (event.mask & IN_ATTRIB) flags |= FSEventFlagItemInodeMetaMod;
    if (event.mask & (IN_MOVED_FROM | IN_MOVED_TO)) flags |= FSEventFlagItemRenamed;
    if (event.mask & (IN_MODIFY | IN_CLOSE_WRITE)) flags |= FSEventFlagItemModified;
    if (flags == 0) return;
    record(path, flags | kindOf(path, isDirectory));
    // inotify does not watch subfolders by itself, so a folder that appears needs its own watches,
    // and what it already holds is reported.
    if (isDirectory && (event.mask & (IN_CREATE | IN_MOVED_TO))) watchTree(path, true);
  }

  void deliver() {
    if (pending.empty()) return;
    lastDelivery = Clock::now();
    // The block carries its own callback and batch, so it needs nothing from the watcher when it
    // runs.
    queue->async([callback = callback, batch = std::move(pending)]() mutable { callback(std::move(batch)); });
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    pending.clear();
  }

  void run() {
    // Aligned because the bytes are read in place as inotify_event structures.
    std::array<char, 65536> buffer alignas(inotify_event){};
    for (;;) {
      const auto latencyTime = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(latency));
      // With nothing pending, poll() waits without limit for a change or the wake-up.
      int timeout = -1;
      if (!pending.empty()) {
        // lastDelivery is set by now, because the first batch goes out in the same pass that
        // collects it. With a latency of 0.5 s and a delivery at 10.0 s, an event at 10.2 s waits
        // 300 ms, while one at 11.0 s goes out at once. Rounding up avoids waking just before the
        // time is reached.
        const auto left = lastDelivery + latencyTime - Clock::now();
        timeout = static_cast<int>(std::max<std::int64_t>(0, std::chrono::ceil<std::chrono::milliseconds>(left).count()));
      }
      std::array<pollfd, 2> waits{{{inotify, POLLIN, 0}, {wake, POLLIN, 0}}};
      const int ready = ::poll(waits.data(), waits.size(), timeout);
      if (ready < 0 && errno != EINTR) return;
      // Checked before reading, so a stop takes precedence over further events.
      if (waits[1].revents) return;
      if (ready > 0 && waits[0].revents & POLLIN) {
        const ssize_t length = ::read(inotify, buffer.data(), buffer.size());
        for (ssize_t offset = 0; length > 0 && offset < length;) {
          const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + offset);
          handle(*event);
          // Events vary in size: len counts the name and its padding after the fixed part.
          offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
      }
      // Quiet for a latency: what came goes out at once; else at the end of the latency.
      if (!pending.empty() && (lastDelivery == Clock::time_point::min() || Clock::now() >= lastDelivery + latencyTime))
        deliver();
    }
  }
};

std::unique_ptr<FSEventStream> FSEventStream::start(const std::vector<std::string>& paths, double latency,
                                                    std::uint32_t flags, dispatch::QueueRef queue, Callback callback) {
  if (!queue || !callback) return nullptr;
  auto watcher = std::make_unique<Watcher>();
  watcher->inotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  watcher->wake = ::eventfd(0, EFD_CLOEXEC);
  // On this and later failures the watcher's destructor closes whichever descriptors were opened.
  if (watcher->inotify < 0 || watcher->wake < 0) return nullptr;
  watcher->latency = latency > 0 ? latency : 0;
  watcher->watchRoot = (flags & FSEventStreamCreateFlagWatchRoot) != 0;
  watcher->queue = std::move(queue);
  watcher->callback = std::move(callback);
  for (const auto& path : paths) {
    std::error_code error;
    // Resolves links and relative parts, so events carry canonical paths, which may differ from
    // those passed in. A path that can't be resolved is skipped.
    const auto canonical = std::filesystem::canonical(path, error);
    if (error) continue;
    const std::string folder = canonical.string();
    if (std::filesystem::is_directory(canonical, error)) {
      watcher->roots.insert(folder);
      watcher->watchTree(folder, false);
    } else {
      const int descriptor = ::inotify_add_watch(watcher->inotify, folder.c_str(),
                                                 IN_ATTRIB | IN_MODIFY | IN_CLOSE_WRITE | IN_DELETE_SELF | IN_MOVE_SELF);
      if (descriptor >= 0) {
        watcher->folders[descriptor] = folder;
        watcher->roots.insert(folder);
      }
    }
  }
  // Some paths may fail, but a stream needs at least one watch.
  if (watcher->folders.empty()) return nullptr;
  watcher->pending.clear();
  // The Watcher stays at the same heap address when its unique_ptr moves into the stream, so the
  // thread's pointer remains valid.
  Watcher* running = watcher.get();
  watcher->thread = std::thread([running] { running->run(); });
  return std::unique_ptr<FSEventStream>(new FSEventStream(flags, std::move(watcher)));
}

FSEventStream::FSEventStream(std::uint32_t flags, std::unique_ptr<Watcher> watcher)
    : flags_(flags), watcher_(std::move(watcher)) {}

FSEventStream::~FSEventStream() = default;

}  // namespace ns
