#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Platform/ObjC/Object.h"

// One entry of the system's process table, read from /proc: identifier, process group, parent and
// the program it runs (the /proc/<pid>/exe link, else the head of its argument area).
class VXObjCRunningProcess final : public objc::Object {
 public:
  VXObjCRunningProcess() = default;
  VXObjCRunningProcess(std::int32_t pid, std::int32_t groupPID, std::int32_t parentPID, std::optional<std::string> executable)
      : pid_(pid), groupPID_(groupPID), parentPID_(parentPID), executable_(std::move(executable)) {}
  static objc::Ref<VXObjCRunningProcess> make(std::int32_t pid, std::int32_t groupPID, std::int32_t parentPID,
                                              std::optional<std::string> executable) {
    return std::make_shared<VXObjCRunningProcess>(pid, groupPID, parentPID, std::move(executable));
  }
  OBJC_OBJECT

  // The runtime's initializer on an allocated instance.
  void initWithPID(std::int32_t pid, std::int32_t groupPID, std::int32_t parentPID, std::optional<std::string> executable);

  std::int32_t PID() const { return pid_; }
  void setPID(std::int32_t pid) { pid_ = pid; }
  std::int32_t groupPID() const { return groupPID_; }
  void setGroupPID(std::int32_t pid) { groupPID_ = pid; }
  std::int32_t parentPID() const { return parentPID_; }
  void setParentPID(std::int32_t pid) { parentPID_ = pid; }
  // None when the path is not valid UTF-8.
  const std::optional<std::string>& executable() const { return executable_; }
  void setExecutable(std::optional<std::string> executable) { executable_ = std::move(executable); }

  // Every process in the table's order, read afresh; none when the table cannot be read. A process
  // whose program cannot be told (a kernel thread, one that ended meanwhile) is left out.
  static std::optional<std::vector<objc::Ref<VXObjCRunningProcess>>> allRunningProcesses();
  static objc::Ref<VXObjCRunningProcess> runningProcessWithPID(std::int32_t pid);

  // The largest argument area read, fixed on first use.
  static std::size_t argumentAreaSize();

 private:
  std::int32_t pid_ = 0;
  std::int32_t groupPID_ = 0;
  std::int32_t parentPID_ = 0;
  std::optional<std::string> executable_;
};
