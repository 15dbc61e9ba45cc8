#pragma once

#include <memory>
#include <string>
#include <vector>

#include "CorvixNativeUI/Files/FileSystemEvent/VXFileSystemEventDelegate.h"
#include "Platform/CoreServices/FSEventStream.h"
#include "Platform/Dispatch/Queue.h"
#include "Platform/ObjC/Object.h"

// Watches paths for as long as it lives and hands each batch of events to its delegate on the queue.
// The delegate is held weakly and read at delivery, so a later setDelegate: counts and a freed one
// drops the batch. Once the stream is released no delegate call begins; a release from another
// thread waits for a call in progress, one inside the delegate's call does not.
class VXFileSystemEventStream final : public objc::Object {
 public:
  VXFileSystemEventStream() = default;
  ~VXFileSystemEventStream() override;

  // nullptr when nothing can be watched.
  static objc::Ref<VXFileSystemEventStream> make(const objc::Ref<VXFileSystemEventDelegate>& delegate,
                                                 const std::vector<std::string>& pathsToWatch, double latency,
                                                 bool watchRoot, dispatch::QueueRef queue);

  OBJC_OBJECT

  bool initWithDelegate(const objc::Ref<VXFileSystemEventDelegate>& delegate, const std::vector<std::string>& pathsToWatch,
                        double latency, bool watchRoot, dispatch::QueueRef queue);

  objc::Ref<VXFileSystemEventDelegate> delegate() const;
  void setDelegate(const objc::Ref<VXFileSystemEventDelegate>& delegate);
  const dispatch::QueueRef& queue() const { return queue_; }
  // 0x33, or 0x37 when watching the roots.
  std::uint32_t creationFlags() const { return stream_ ? stream_->creationFlags() : 0; }

  struct Delivery;

 private:
  std::shared_ptr<Delivery> delivery_;
  dispatch::QueueRef queue_;
  std::unique_ptr<ns::FSEventStream> stream_;
};
