#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "Platform/ObjC/Object.h"

namespace ns {

class Thread;
using ThreadRef = std::shared_ptr<Thread>;

// A thread object. Threads made here run their body once started; every other thread (the main
// thread, dispatch workers) gets an object of its own the first time it asks for the current one.
// The name is kept in full; the kernel's copy is cut to its 15-byte limit.
class Thread : public objc::Object {
 public:
  static ThreadRef make(std::function<void()> body);
  static ThreadRef current();
  static ThreadRef mainThread();
  // The main thread is the process's initial thread.
  static bool isMainThread();

  OBJC_OBJECT

  void initWithBlock(std::function<void()> body);
  std::string name() const;
  void setName(std::string name);
  // -1 is the default class.
  std::int64_t qualityOfService() const;
  void setQualityOfService(std::int64_t qualityOfService);
  bool isMain() const { return isMain_; }
  bool isExecuting() const;
  bool isFinished() const;
  // Starting a thread twice is a programming error.
  void start();

 private:
  enum class State { created, executing, finished };
  void applyKernelName() const;
  void run();

  mutable std::mutex mutex_;
  std::function<void()> body_;
  std::string name_;
  std::int64_t qualityOfService_ = -1;
  State state_ = State::created;
  bool isMain_ = false;
  bool adopted_ = false;
};

}  // namespace ns
