#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

#include "CorvixNativeUI/Desktop/System/VXSSHKeygenGetFingerprintResult.h"
#include "CorvixNativeUI/Desktop/System/VXSSHKeygenRemoveHostResult.h"
#include "CorvixNativeUI/Files/FileManager/VXFileManager.h"
#include "CorvixNativeUI/Files/Process/Synchronous/VXSynchronousProcessResult.h"
#include "Platform/Foundation/URL.h"
#include "Platform/ObjC/Error.h"
#include "Platform/ObjC/Object.h"

// Looks up, removes and replaces host keys in an OpenSSH known-hosts file with the system's
// ssh-keygen. Every operation blocks its caller; one lock for the whole process serialises the
// tool's runs and the rewrites of the file. Hosts, key types and keys that could add lines or
// patterns to the file are refused before anything runs.
class VXSSHKeygen final : public objc::Object {
 public:
  static constexpr std::int64_t defaultPortNumber = 22;
  static constexpr const char* defaultKnownHostsPath = "~/.ssh/known_hosts";

  VXSSHKeygen() = default;
  VXSSHKeygen(objc::Ref<VXFileManager> fileManager, std::string knownHostsPath,
              objc::Ref<ns::URL> toolURL = sshKeygenPath())
      : fileManager_(std::move(fileManager)), knownHostsPath_(std::move(knownHostsPath)), toolURL_(std::move(toolURL)) {}
  // The tool is ssh-keygen unless another is given (tests name one that fails).
  static objc::Ref<VXSSHKeygen> make(objc::Ref<VXFileManager> fileManager,
                                     std::string knownHostsPath = defaultKnownHostsPath,
                                     objc::Ref<ns::URL> toolURL = sshKeygenPath()) {
    return std::make_shared<VXSSHKeygen>(std::move(fileManager), std::move(knownHostsPath), std::move(toolURL));
  }
  OBJC_OBJECT

  // The runtime's initializer on an allocated instance; nil means the file manager's default.
  void initWithFileManager(objc::Ref<VXFileManager> fileManager, std::string knownHostsPath);

  static std::int64_t defaultPort() { return defaultPortNumber; }
  static const objc::Ref<ns::URL>& sshKeygenPath();
  // Seconds every run of the tool may take.
  static constexpr double timeout = 1.0;

  const objc::Ref<VXFileManager>& fileManager() const { return fileManager_; }
  const std::string& knownHostsPath() const { return knownHostsPath_; }
  std::string expandedKnownHostsPath() const;

  // "[host]:port" for a port above 0 other than 22, else the host unchanged.
  static std::string hostForSSHKeygen(const std::string& host, std::int64_t port);

  // Why the host may not be passed to the tool or written; null when it may.
  static ns::ErrorRef refusalOfHost(const std::string& host);
  // The same for a whole entry: the host, then the key type, then the key.
  static ns::ErrorRef refusalOfEntry(const std::string& host, const std::string& keyType, const std::string& key);
  // The fields of what a lookup printed: comment lines dropped, a later entry's fields winning
  // one by one.
  static objc::Ref<VXSSHKeygenGetFingerprintResult> parsedLookupOutput(std::string_view output);

  // A host that is not in the file gives a result with every field nil.
  ns::Result<objc::Ref<VXSSHKeygenGetFingerprintResult>> fingerprint(const std::string& host, std::int64_t port) const;
  // Judged by what the tool printed, never by its exit code.
  ns::Result<objc::Ref<VXSSHKeygenRemoveHostResult>> removeHost(const std::string& host, std::int64_t port) const;
  // Removes the host's entries and appends the new one. Fails, writing nothing, when the tool
  // could not run or ran into its time-out, so an old key never stays beside the new one. A folder
  // made here is the owner's alone (0700), and so is a new file (0600).
  ns::Result<void> updateHostKey(const std::string& host, std::int64_t port, const std::string& newKeyAlgorithm,
                                 const std::string& newBase64Key, bool createIfKnownHostsFileDoesNotExist) const;

 private:
  static std::mutex& staticLock();
  objc::Ref<VXSynchronousProcessResult> runTool(const char* option, const std::string& hostText) const;

  objc::Ref<VXFileManager> fileManager_;
  std::string knownHostsPath_;
  objc::Ref<ns::URL> toolURL_ = sshKeygenPath();
};
