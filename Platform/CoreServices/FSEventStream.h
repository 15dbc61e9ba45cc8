#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Dispatch/Queue.h"

// The file-system event stream on inotify: folders watched recursively, new folders as they appear,
// and batches of events handed to a callback on a queue.
namespace ns {

inline constexpr std::uint32_t FSEventStreamCreateFlagUseCFTypes = 0x01;
inline constexpr std::uint32_t FSEventStreamCreateFlagNoDefer = 0x02;
inline constexpr std::uint32_t FSEventStreamCreateFlagWatchRoot = 0x04;
inline constexpr std::uint32_t FSEventStreamCreateFlagFileEvents = 0x10;
inline constexpr std::uint32_t FSEventStreamCreateFlagMarkSelf = 0x20;

inline constexpr std::uint32_t FSEventFlagMustScanSubDirs = 0x1;
inline constexpr std::uint32_t FSEventFlagUserDropped = 0x2;
inline constexpr std::uint32_t FSEventFlagKernelDropped = 0x4;
inline constexpr std::uint32_t FSEventFlagRootChanged = 0x20;
inline constexpr std::uint32_t FSEventFlagUnmount = 0x80;
inline constexpr std::uint32_t FSEventFlagItemCreated = 0x100;
inline constexpr std::uint32_t FSEventFlagItemRemoved = 0x200;
inline constexpr std::uint32_t FSEventFlagItemInodeMetaMod = 0x400;
inline constexpr std::uint32_t FSEventFlagItemRenamed = 0x800;
inline constexpr std::uint32_t FSEventFlagItemModified = 0x1000;
inline constexpr std::uint32_t FSEventFlagItemIsFile = 0x10000;
inline constexpr std::uint32_t FSEventFlagItemIsDir = 0x20000;
inline constexpr std::uint32_t FSEventFlagItemIsSymlink = 0x40000;

struct FSEvent {
  std::string path;
  std::uint32_t flags = 0;
  std::uint64_t eventID = 0;
};

class FSEventStream {
 public:
  using Callback = std::function<void(std::vector<FSEvent>)>;

  // Watches the paths (made absolute and canonical; missing ones are not watched). The first event
  // after a quiet period goes out at once; later ones within the latency come as one batch, where
  // events of one path merge into one with the union of their flags. Nothing when inotify fails or
  // no path can be watched. Who made a change is unknown to inotify: no event is marked as the
  // process's own.
  static std::unique_ptr<FSEventStream> start(const std::vector<std::string>& paths, double latency, std::uint32_t flags,
                                              dispatch::QueueRef queue, Callback callback);
  ~FSEventStream();
  FSEventStream(const FSEventStream&) = delete;
  FSEventStream& operator=(const FSEventStream&) = delete;

  std::uint32_t creationFlags() const { return flags_; }

  struct Watcher;

 private:
  FSEventStream(std::uint32_t flags, std::unique_ptr<Watcher> watcher);

  std::uint32_t flags_;
  std::unique_ptr<Watcher> watcher_;
};

}  // namespace ns
