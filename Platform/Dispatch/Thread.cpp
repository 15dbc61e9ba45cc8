/*
 * Gives each thread that asks an object, held in a thread-local reference. For a made thread,
 * start moves the state from created to executing and launches a detached system thread, where run
 * sets the thread-local, name and quality of service, runs the body and marks the object finished.
 * Threads not started here are adopted on their first call to current, already executing. One
 * mutex per object guards its body, name, quality of service and state once it is shared.
 */
#include "Platform/Dispatch/Thread.h"

#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <thread>

#include "Platform/Dispatch/QoS.h"
#include "Platform/Dispatch/WorkerPool.h"
#include "Platform/Base/Fatal.h"
#include "Platform/ObjC/Registration.h"

namespace ns {
namespace {

thread_local ThreadRef currentThread;

// The longest prefix of whole UTF-8 characters within the kernel's limit.
std::string kernelName(const std::string& name) {
  constexpr std::size_t limit = 15;
  if (name.size() <= limit) return name;
  // If the byte at the cut continues a character, step back to where that character starts: 14
  // ASCII letters plus a two-byte character make 16 bytes, and the cut moves from 15 to 14.
  std::size_t cut = limit;
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
  return name.substr(0, cut);
}

}  // namespace

OBJC_CLASS(Thread, "NSThread",
         .alloc = objc::allocate<Thread>,
         .instanceMethods = {
              {"initWithBlock:", &Thread::initWithBlock},
              {"name", &Thread::name},
              {"setName:", &Thread::setName},
              {"qualityOfService", &Thread::qualityOfService},
              {"setQualityOfService:", &Thread::setQualityOfService},
              {"isMainThread", &Thread::isMain},
              {"isExecuting", &Thread::isExecuting},
              {"isFinished", &Thread::isFinished},
              {"start", &Thread::start},
          },
         .classMethods = {
              {"currentThread", &Thread::current},
              {"mainThread", &Thread::mainThread},
              {"isMainThread", [] { return Thread::isMainThread(); }},
          });

ThreadRef Thread::make(std::function<void()> body) {
  auto thread = std::make_shared<Thread>();
  thread->body_ = std::move(body);
  return thread;
}

// On Linux the initial thread's kernel id equals the process id.
bool Thread::isMainThread() { return ::syscall(SYS_gettid) == ::getpid(); }

ThreadRef Thread::mainThread() {
  static const ThreadRef shared = [] {
    auto thread = std::make_shared<Thread>();
    thread->isMain_ = true;
    thread->adopted_ = true;
    thread->state_ = State::executing;
    thread->qualityOfService_ = dispatch::qualityOfServiceFromQoS(dispatch::QoS::userInteractive);
    return thread;
  }();
  return shared;
}

ThreadRef Thread::current() {
  if (currentThread) return currentThread;
  if (isMainThread()) {
    currentThread = mainThread();
    dispatch::detail::exchangeCurrentQoS(dispatch::QoS::userInteractive);
  } else {
    auto thread = std::make_shared<Thread>();
    thread->adopted_ = true;
    thread->state_ = State::executing;
    currentThread = thread;
  }
  return currentThread;
}

void Thread::initWithBlock(std::function<void()> body) {
  std::lock_guard lock(mutex_);
  body_ = std::move(body);
}

std::string Thread::name() const {
  std::lock_guard lock(mutex_);
  return name_;
}

void Thread::setName(std::string name) {
  {
    std::lock_guard lock(mutex_);
    name_ = std::move(name);
  }
  // The kernel call names only the calling thread; a name set from elsewhere before the start is
  // applied by run. The lock is released first because applyKernelName takes it again through
  // name.
  if (currentThread.get() == this) applyKernelName();
}

void Thread::applyKernelName() const { ::pthread_setname_np(::pthread_self(), kernelName(name()).c_str()); }

std::int64_t Thread::qualityOfService() const {
  std::lock_guard lock(mutex_);
  return qualityOfService_;
}

void Thread::setQualityOfService(std::int64_t qualityOfService) {
  std::lock_guard lock(mutex_);
  qualityOfService_ = dispatch::qualityOfServiceFromQoS(dispatch::qosFromQualityOfService(qualityOfService));
}

bool Thread::isExecuting() const {
  std::lock_guard lock(mutex_);
  return state_ == State::executing;
}

bool Thread::isFinished() const {
  std::lock_guard lock(mutex_);
  return state_ == State::finished;
}

void Thread::start() {
  {
    std::lock_guard lock(mutex_);
    if (adopted_ || state_ != State::created) ns::fatal("NSThread: a thread can be started only once");
    state_ = State::executing;
  }
  // The captured reference keeps the object alive until run returns, even if the caller drops its
  // own.
  std::thread([thread = std::static_pointer_cast<Thread>(self())] { thread->run(); }).detach();
}

void Thread::run() {
  currentThread = std::static_pointer_cast<Thread>(self());
  applyKernelName();
  // Read once: a later setQualityOfService changes only the stored value.
  dispatch::detail::exchangeCurrentQoS(dispatch::qosFromQualityOfService(qualityOfService()));
  std::function<void()> body;
  {
    std::lock_guard lock(mutex_);
    // Moved out so that the body runs without the lock and may call this object's own methods.
    body = std::move(body_);
  }
  if (body) dispatch::detail::runWorkItem(body);
  // Frees what the body captured before isFinished can turn true.
  body = nullptr;
  std::lock_guard lock(mutex_);
  state_ = State::finished;
  // The thread-local reference would otherwise keep this object alive until the thread is gone.
  currentThread = nullptr;
}

}  // namespace ns
