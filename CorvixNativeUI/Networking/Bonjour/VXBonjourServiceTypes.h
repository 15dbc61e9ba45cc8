/*
 * Gives the service types as strings with their closing dot, singly and as one list.
 */
#pragma once

#include <string>
#include <vector>

#include "Platform/ObjC/Object.h"

// The service types the application looks for computers by.
class VXBonjourServiceTypes final : public objc::Object {
 public:
  OBJC_OBJECT
  static std::string ftp() { return "_ftp._tcp."; }
  // SFTP is announced under the name sftp-ssh.
  static std::string sftp() { return "_sftp-ssh._tcp."; }
  static std::string ssh() { return "_ssh._tcp."; }
  static std::string telnet() { return "_telnet._tcp."; }
  static std::string http() { return "_http._tcp."; }
  static std::string rfb() { return "_rfb._tcp."; }
  // The order matters: the plain inventory sorts its services by it.
  static std::vector<std::string> all() { return {ftp(), sftp(), ssh(), telnet(), http(), rfb()}; }
};
