/*
 * Exercises the event class and the stream against real files in a temporary folder. A recorder
 * serves as the delegate and collects events from the main queue, so a test must run the main run
 * loop before anything reaches it. Positive checks wait for a path and flag with a long limit;
 * negative ones run the loop for a short time and expect no new batch.
 */
#include "CorvixNativeUI/Files/FileSystemEvent/VXFileSystemEventStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "Platform/Dispatch/RunLoop.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/TemporaryFolder.h"

// Keeps every event it is given; optionally releases a stream from inside its call.
class FileSystemEventRecorder final : public objc::Object, public VXFileSystemEventDelegate {
 public:
  OBJC_OBJECT
  void fileSystemEventsDidOccur(const VXFileSystemEventList& events) override {
    // Guards the lists against readers that call events() or batches() from another thread.
    const std::scoped_lock lock(mutex_);
    ++batches_;
    for (const auto& event : events) events_.push_back(event);
    // If this is the last reference, the stream's destructor runs here, inside its own delivery.
    // Without a stream to release it does nothing.
    releasing_.reset();
  }
  std::vector<objc::Ref<VXFileSystemEvent>> events() const {
    const std::scoped_lock lock(mutex_);
    return events_;
  }
  int batches() const {
    const std::scoped_lock lock(mutex_);
    return batches_;
  }
  // Takes no lock, so it is to be called before the run loop starts delivering.
  void releaseOnCall(objc::Ref<VXFileSystemEventStream> stream) { releasing_ = std::move(stream); }

 private:
  mutable std::mutex mutex_;
  std::vector<objc::Ref<VXFileSystemEvent>> events_;
  int batches_ = 0;
  objc::Ref<VXFileSystemEventStream> releasing_;
};

// Declaring the protocol and its methods lets the recorder be passed through runtime calls as well
// as C++ ones.
VX_CLASS(FileSystemEventRecorder, .protocols = {"VXFileSystemEventDelegate"},
         .instanceMethods = OBJC_PROTOCOL_METHODS(VXFileSystemEventDelegate, VX_FILE_SYSTEM_EVENT_DELEGATE_PROTOCOL));

namespace {

using namespace std::chrono_literals;

// self() returns a reference to the base object type, so it is cast back to the queue type.
dispatch::QueueRef mainQueue() { return std::static_pointer_cast<dispatch::Queue>(dispatch::Queue::main().self()); }

class VXFileSystemEventStreamTests : public ::testing::Test {
 protected:
  objc::Ref<VXFileSystemEventStream> watch(bool watchRoot = false, double latency = 0.05) {
    return VXFileSystemEventStream::make(recorder_, {folder_.path().string()}, latency, watchRoot, mainQueue());
  }
  // The first event reported for the path.
  objc::Ref<VXFileSystemEvent> awaitEvent(const std::filesystem::path& path, std::uint32_t flag) {
    objc::Ref<VXFileSystemEvent> found;
    // Deliveries are queued on the main queue, so the loop has to turn while waiting. After ten
    // seconds without a match the result is null.
    ns::RunLoop::main().runUntil(
        [&] {
          // The whole history is scanned each time, so an event that arrived during an earlier
          // wait is still found. The scan runs to the end, so of several matches the latest
          // recorded is returned.
          for (const auto& event : recorder_->events())
            if (event->path() == path.string() && (event->flags() & flag)) found = event;
          return found != nullptr;
        },
        10s);
    return found;
  }
  // Events carry resolved paths, while the temporary folder may be reached through a symbolic
  // link, so expected paths are built from this one.
  std::filesystem::path canonical() const { return std::filesystem::canonical(folder_.path()); }

  TemporaryFolder folder_;
  objc::Ref<FileSystemEventRecorder> recorder_ = std::make_shared<FileSystemEventRecorder>();
};

TEST(VXFileSystemEventTests, PredicatesTestTheirFlagAlone) {
  // 0x11100 is 0x10000 + 0x1000 + 0x100: file, modified and created, the three names expected to
  // answer yes.
  const auto event = VXFileSystemEvent::make("/x", {0x11100}, 7);
  const objc::Value value(event);
  const std::vector<std::string> yes{"itemWasCreated", "itemWasModified", "itemIsFile"};
  // Sent by selector, so a name bound to the wrong method fails here too.
  for (const char* predicate : {"itemWasModified", "itemMetadataWasModified", "itemFinderInfoWasModified",
                                "itemOwnerWasChanged", "itemExtendedAttributesWereModified", "itemWasCreated",
                                "itemWasRenamed", "itemWasRemoved", "itemIsFile", "itemIsDirectory", "itemIsSymlink",
                                "isOwnEvent"})
    EXPECT_EQ(objc::send<bool>(value, predicate), std::ranges::find(yes, predicate) != yes.end()) << predicate;
  const objc::Value raw(&objc::requireClass("VXFileSystemEventFlagRawValues"));
  // 0x20000 is 131072, and 0x80000 below is 524288.
  EXPECT_EQ(objc::send<std::int64_t>(raw, "itemIsDir"), 131072);
  EXPECT_EQ(objc::send<std::int64_t>(raw, "ownEvent"), 524288);
  EXPECT_EQ(objc::send<std::int64_t>(raw, "none"), 0);
  // An identifier of 2^40 does not fit in 32 bits, so a truncated one would be noticed.
  const objc::Value made = objc::send(objc::Value(&objc::requireClass("VXFileSystemEvent")), "initWithPath:flags:eventID:",
                                      "/y", std::uint32_t{0x200}, std::uint64_t{1} << 40);
  EXPECT_TRUE(objc::send<bool>(made, "itemWasRemoved"));
  EXPECT_EQ(objc::send<std::uint64_t>(made, "eventID"), std::uint64_t{1} << 40);
}

TEST_F(VXFileSystemEventStreamTests, CreationFlagsFollowRootWatching) {
  EXPECT_EQ(watch(false)->creationFlags(), 0x33u);
  // Root watching adds bit 0x4 to 0x33.
  EXPECT_EQ(watch(true)->creationFlags(), 0x37u);
  // A path that does not exist and an empty list both leave nothing to watch, so no stream is
  // made.
  EXPECT_EQ(VXFileSystemEventStream::make(recorder_, {(folder_ / "missing").string()}, 0, false, mainQueue()), nullptr);
  EXPECT_EQ(VXFileSystemEventStream::make(recorder_, {}, 0, false, mainQueue()), nullptr);
}

TEST_F(VXFileSystemEventStreamTests, AFileInAFolderMadeAfterTheStartIsReported) {
  const auto stream = watch();
  ASSERT_NE(stream, nullptr);
  // The folder is created after the watch began, so its file is reported only if watching extends
  // to new subfolders.
  std::filesystem::create_directory(folder_ / "sub");
  std::ofstream(folder_ / "sub/file") << "x";
  const auto event = awaitEvent(canonical() / "sub/file", VXFileSystemEventFlags::itemCreated);
  ASSERT_NE(event, nullptr);
  EXPECT_TRUE(event->itemIsFile());
  EXPECT_FALSE(event->isOwnEvent());
  const auto folder = awaitEvent(canonical() / "sub", VXFileSystemEventFlags::itemCreated);
  ASSERT_NE(folder, nullptr);
  EXPECT_TRUE(folder->itemIsDirectory());
}

TEST_F(VXFileSystemEventStreamTests, EventsKeepTheirOrderAndIdsIncrease) {
  // The longer latency gives the three writes a chance to share a batch.
  const auto stream = watch(false, 0.2);
  for (const char* name : {"a", "b", "c"}) std::ofstream(folder_ / name) << name;
  ASSERT_NE(awaitEvent(canonical() / "c", VXFileSystemEventFlags::itemCreated), nullptr);
  std::vector<std::string> order;
  std::uint64_t last = 0;
  for (const auto& event : recorder_->events()) {
    // Identifiers must rise strictly across batches as well as within one; starting from 0 also
    // requires the first to be above zero.
    EXPECT_GT(event->eventID(), last);
    last = event->eventID();
    // A path comes again in a later batch when it changes after its first one went out.
    const std::string name = std::filesystem::path(event->path()).filename();
    // Keeps first appearances only: a, b, a, c counts as a, b, c.
    if (std::ranges::find(order, name) == order.end()) order.push_back(name);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
  std::filesystem::remove(folder_ / "b");
  // The flag matters here, because the history already holds the creation of this path.
  const auto removed = awaitEvent(canonical() / "b", VXFileSystemEventFlags::itemRemoved);
  ASSERT_NE(removed, nullptr);
}

TEST_F(VXFileSystemEventStreamTests, NoCallArrivesAfterReleaseOrForAFreedDelegate) {
  auto stream = watch();
  std::ofstream(folder_ / "first") << "x";
  ASSERT_NE(awaitEvent(canonical() / "first", VXFileSystemEventFlags::itemCreated), nullptr);
  const int before = recorder_->batches();
  // The test holds the only reference, so the stream is destroyed on this line, before the second
  // file is written.
  stream.reset();
  std::ofstream(folder_ / "second") << "x";
  // runUntil returns false when time runs out. 300 ms is six times the stream's 0.05 s latency.
  EXPECT_FALSE(ns::RunLoop::main().runUntil([&] { return recorder_->batches() > before; }, 300ms));

  auto other = std::make_shared<FileSystemEventRecorder>();
  const auto orphan = VXFileSystemEventStream::make(other, {folder_.path().string()}, 0, false, mainQueue());
  // The weak pointer shows whether the stream kept the delegate alive; it expires only if the
  // stream held no strong reference.
  const std::weak_ptr<FileSystemEventRecorder> gone = other;
  other.reset();
  EXPECT_TRUE(gone.expired());
  EXPECT_EQ(orphan->delegate(), nullptr);
  std::ofstream(folder_ / "third") << "x";
  // The condition is never true, so the loop runs its full 200 ms. It gives a batch for the freed
  // delegate time to arrive and be dropped.
  ns::RunLoop::main().runUntil([] { return false; }, 200ms);
}

TEST_F(VXFileSystemEventStreamTests, AStreamReleasedInsideItsDelegateCallEndsWithoutWaiting) {
  auto stream = watch();
  // The recorder takes its reference before the local one is dropped, leaving it as the only
  // owner, so the first delivery destroys the stream.
  recorder_->releaseOnCall(stream);
  stream.reset();
  std::ofstream(folder_ / "file") << "x";
  // The recorder stores the events before it releases the stream, so this one is found. If stop
  // waited for its own thread, the test would hang here.
  ASSERT_NE(awaitEvent(canonical() / "file", VXFileSystemEventFlags::itemCreated), nullptr);
  const int batches = recorder_->batches();
  std::ofstream(folder_ / "later") << "x";
  EXPECT_FALSE(ns::RunLoop::main().runUntil([&] { return recorder_->batches() > batches; }, 300ms));
}

TEST_F(VXFileSystemEventStreamTests, TheRuntimeMakesAStreamWithALaterDelegate) {
  const objc::Value cls(&objc::requireClass("VXFileSystemEventStream"));
  const objc::Value stream = objc::send(objc::send(cls, "alloc"), "initWithDelegate:pathsToWatch:latency:watchRoot:queue:",
                                        objc::Value(), std::vector<std::string>{folder_.path().string()}, 0.0, false,
                                        mainQueue());
  ASSERT_FALSE(stream.isNil());
  // The stream began with a nil delegate. The new one is set before the file is written and the
  // loop runs, so it receives the batch.
  objc::send(stream, "setDelegate:", recorder_);
  std::ofstream(folder_ / "file") << "x";
  EXPECT_NE(awaitEvent(canonical() / "file", VXFileSystemEventFlags::itemCreated), nullptr);
  EXPECT_TRUE(objc::send(objc::send(cls, "alloc"), "initWithDelegate:pathsToWatch:latency:watchRoot:queue:", recorder_,
                         std::vector<std::string>{"/no/such/folder"}, 0.0, false, mainQueue())
                  .isNil());
  // The death check runs the call in a child process and matches the message as a pattern, hence
  // the escaped parentheses.
  EXPECT_DEATH(objc::send(cls, "init"), "VXFileSystemEventStream: init\\(\\) has not been implemented");
}

}  // namespace
