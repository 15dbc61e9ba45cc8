/*
 * Starts a file-system event stream and turns each raw batch into event objects for a weakly held
 * delegate. The stream's callback owns a shared Delivery instead of pointing at the stream object,
 * and the mutex in it guards the delegate, the stop mark and the list of threads now inside a
 * delegate call. Destruction marks the Delivery stopped, waits for calls on other threads, then
 * drops the stream.
 */
#include "CorvixNativeUI/Files/FileSystemEvent/VXFileSystemEventStream.h"

#include <condition_variable>
#include <algorithm>
#include <mutex>
#include <thread>

#include "Platform/ObjC/Registration.h"

namespace {

using Self = VXFileSystemEventStream;

// These four bits make 0x33. File events report single files rather than just their folders, and
// no-defer sends the first event after a quiet spell at once instead of waiting out the latency.
constexpr std::uint32_t streamFlags = ns::FSEventStreamCreateFlagUseCFTypes | ns::FSEventStreamCreateFlagNoDefer |
                                        ns::FSEventStreamCreateFlagFileEvents | ns::FSEventStreamCreateFlagMarkSelf;

}  // namespace

// What the stream and its queued deliveries share, so that a delivery outliving the stream does nothing.
struct VXFileSystemEventStream::Delivery {
  std::mutex lock;
  std::condition_variable idle;
  objc::Weak<VXFileSystemEventDelegate> delegate;
  bool stopped = false;
  // One entry for each delegate call in progress; stop compares them with its own thread.
  std::vector<std::thread::id> calling;

  void deliver(std::vector<ns::FSEvent> batch) {
    objc::Ref<VXFileSystemEventDelegate> receiver;
    {
      const std::scoped_lock guard(lock);
      if (stopped) return;
      // The strong reference keeps the delegate alive through the call, which runs without the
      // lock so that the delegate may use the stream or release it.
      receiver = delegate.lock();
      if (!receiver) return;
      calling.push_back(std::this_thread::get_id());
    }
    VXFileSystemEventList events;
    events.reserve(batch.size());
    for (auto& event : batch) events.push_back(VXFileSystemEvent::make(std::move(event.path), {event.flags}, event.eventID));
    receiver->fileSystemEventsDidOccur(events);
    // Dropped before locking, because this may be the last reference, and a delegate destructor
    // that releases the stream would enter stop and need the same mutex.
    receiver.reset();
    const std::scoped_lock guard(lock);
    // Removes one entry, the match for the one this call pushed.
    calling.erase(std::ranges::find(calling, std::this_thread::get_id()));
    idle.notify_all();
  }

  void stop() {
    std::unique_lock guard(lock);
    stopped = true;
    const auto self = std::this_thread::get_id();
    // Entries of the current thread are ignored, since a release from inside the delegate's call
    // would otherwise wait for itself. With no calls the condition holds at once.
    idle.wait(guard, [&] { return std::ranges::all_of(calling, [&](std::thread::id id) { return id == self; }); });
  }
};

VX_CLASS(VXFileSystemEventStream,
         .instanceMethods = {
             objc::unavailableInit(),
             {"delegate", &Self::delegate},
             {"setDelegate:", &Self::setDelegate},
             {"queue", &Self::queue},
             {"initWithDelegate:pathsToWatch:latency:watchRoot:queue:",
              [](Self& self, const objc::Ref<VXFileSystemEventDelegate>& delegate,
                 const std::optional<std::vector<std::string>>& paths, double latency, bool watchRoot,
                 const dispatch::QueueRef& queue) {
                // Missing paths or queue, or a stream that fails to start, give nil. A nil
                // delegate is accepted, as one can be set later.
                if (!paths || !queue || !self.initWithDelegate(delegate, *paths, latency, watchRoot, queue))
                  return objc::Value();
                return objc::Value(self.self());
              }},
         });

objc::Ref<VXFileSystemEventStream> VXFileSystemEventStream::make(const objc::Ref<VXFileSystemEventDelegate>& delegate,
                                                                 const std::vector<std::string>& pathsToWatch,
                                                                 double latency, bool watchRoot,
                                                                 dispatch::QueueRef queue) {
  auto stream = std::make_shared<VXFileSystemEventStream>();
  if (!stream->initWithDelegate(delegate, pathsToWatch, latency, watchRoot, std::move(queue))) return nullptr;
  return stream;
}

bool VXFileSystemEventStream::initWithDelegate(const objc::Ref<VXFileSystemEventDelegate>& delegate,
                                               const std::vector<std::string>& pathsToWatch, double latency,
                                               bool watchRoot, dispatch::QueueRef queue) {
  delivery_ = std::make_shared<Delivery>();
  // Set before the stream starts, so that the first batch finds its delegate.
  delivery_->delegate = delegate;
  queue_ = queue;
  const std::uint32_t flags = streamFlags | (watchRoot ? ns::FSEventStreamCreateFlagWatchRoot : 0);
  stream_ = ns::FSEventStream::start(pathsToWatch, latency, flags, std::move(queue),
                                     [delivery = delivery_](std::vector<ns::FSEvent> batch) { delivery->deliver(std::move(batch)); });
  return stream_ != nullptr;
}

VXFileSystemEventStream::~VXFileSystemEventStream() {
  // Stopping first makes batches still queued return early. A default-made object has no Delivery.
  if (delivery_) delivery_->stop();
  stream_.reset();
}

objc::Ref<VXFileSystemEventDelegate> VXFileSystemEventStream::delegate() const {
  if (!delivery_) return nullptr;
  const std::scoped_lock guard(delivery_->lock);
  return delivery_->delegate.lock();
}

void VXFileSystemEventStream::setDelegate(const objc::Ref<VXFileSystemEventDelegate>& delegate) {
  if (!delivery_) delivery_ = std::make_shared<Delivery>();
  const std::scoped_lock guard(delivery_->lock);
  delivery_->delegate = delegate;
}
