#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "Platform/IPC/MessageCoding.h"
#include "Platform/IPC/SocketPort.h"
#include "Platform/IPC/UnixSocket.h"
#include "Platform/ObjC/ForeignObject.h"

namespace ns::ipc {

// What a channel asks of the connection it belongs to.
class ConnectionHost {
 public:
  virtual ~ConnectionHost() = default;
  virtual objc::Value rootObject() const = 0;
  virtual Clock::duration requestTimeout() const = 0;
  virtual Clock::duration replyTimeout() const = 0;
};

// One socket between two processes: sends calls and waits for their replies, serves the peer's
// calls, and keeps the objects each side has handed the other. The thread that owns it reads the
// socket, from its run loop or while it waits for a reply itself; other threads wait for the owner
// to read their replies. Any malformed frame or failed write closes it for good.
class ConnectionChannel : public std::enable_shared_from_this<ConnectionChannel> {
 public:
  ConnectionChannel(objc::Ref<SocketPort> port, std::weak_ptr<const ConnectionHost> host);
  ~ConnectionChannel();
  ConnectionChannel(const ConnectionChannel&) = delete;
  ConnectionChannel& operator=(const ConnectionChannel&) = delete;

  const objc::Ref<SocketPort>& port() const { return port_; }
  bool isOpen() const { return open_.load(std::memory_order_acquire); }
  // Ends the socket, wakes every waiting call and lets go of the objects the peer could reach.
  void close();
  // Reads and handles what has arrived, without waiting. Owner thread only.
  void service();
  // Sends the selector to the peer's object (0: the peer's connection) and returns its answer.
  // Raises the peer's exception, NSPortTimeoutException or NSInvalidSendPortException.
  objc::Value call(std::uint64_t target, const std::string& selector, std::span<const objc::Value> arguments);

 private:
  struct Export {
    objc::Id object;
    std::uint64_t sent = 0;
  };
  struct Proxy {
    objc::Weak<objc::ForeignObject> proxy;
    const objc::Object* raw = nullptr;
    std::uint64_t received = 0;
  };

  bool onOwnerThread() const { return std::this_thread::get_id() == owner_; }
  ObjectReference reference(const objc::Id& object);
  objc::Id object(const ObjectReference& reference);
  void proxyGone(std::uint64_t identifier, const objc::Object* raw);
  void handle(std::span<const std::uint8_t> payload);
  void serve(const Message& request);
  objc::Value answer(const Message& request);
  void release(std::uint64_t identifier, std::uint64_t count);
  // False when the frame could not be written; the channel is then closed.
  WriteResult write(const std::string& payload, Clock::time_point deadline);
  Clock::duration requestTimeout() const;
  Clock::duration replyTimeout() const;

  const objc::Ref<SocketPort> port_;
  const std::weak_ptr<const ConnectionHost> host_;
  const std::thread::id owner_;
  const ObjectCoding coding_;
  std::atomic<bool> open_{true};
  FrameReader reader_;
  std::mutex writeMutex_;

  std::mutex mutex_;
  std::condition_variable answered_;
  std::uint64_t nextSequence_ = 1;
  std::uint64_t nextExport_ = 1;
  std::unordered_set<std::uint64_t> waiting_;
  std::unordered_map<std::uint64_t, Message> replies_;
  std::unordered_map<std::uint64_t, Export> exports_;
  std::unordered_map<const objc::Object*, std::uint64_t> exportIdentifiers_;
  std::unordered_map<std::uint64_t, Proxy> proxies_;
  std::unordered_map<const objc::Object*, std::uint64_t> proxyIdentifiers_;
};

}  // namespace ns::ipc
