#pragma once

#include <string>

#include "Platform/ObjC/Object.h"

// One SSH algorithm of a connection's preferences: its display name, its identifier and whether it
// is secure, enabled and supported by the server product. Compared by identity; the managed
// program keeps its references and reads the same objects back after the list edited them.
class VXSSHCipher final : public objc::Object {
 public:
  VXSSHCipher() = default;
  // Starts enabled exactly when it is secure.
  static objc::Ref<VXSSHCipher> make(std::string identifier, std::string name, bool secure,
                                     bool supportedByCorvaneServer);
  OBJC_OBJECT

  const std::string& identifier() const { return identifier_; }
  void setIdentifier(std::string identifier) { identifier_ = std::move(identifier); }
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  bool secure() const { return secure_; }
  void setSecure(bool secure) { secure_ = secure; }
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }
  bool supportedByCorvaneServer() const { return supportedByCorvaneServer_; }
  void setSupportedByCorvaneServer(bool supported) { supportedByCorvaneServer_ = supported; }

 private:
  std::string identifier_;
  std::string name_;
  bool secure_ = false;
  bool enabled_ = false;
  bool supportedByCorvaneServer_ = false;
};
