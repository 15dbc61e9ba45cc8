#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CorvixNativeUI/UI/Specialized/SSHCipherConfig/VXSSHCipher.h"

// One group of SSH algorithms in preference order. The list given at construction stays the
// category's defaults, the very same entry objects, whatever is done to the current list since.
// Compared by identity.
class VXSSHCipherCategory final : public objc::Object {
 public:
  using Ciphers = std::vector<objc::Ref<VXSSHCipher>>;

  VXSSHCipherCategory() = default;
  static objc::Ref<VXSSHCipherCategory> make(std::string identifier, std::string name, Ciphers ciphers);
  OBJC_OBJECT
  // The list becomes both the current entries and the defaults.
  void initWithIdentifier(std::string identifier, std::string name, Ciphers ciphers);

  const std::string& identifier() const { return identifier_; }
  void setIdentifier(std::string identifier) { identifier_ = std::move(identifier); }
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const Ciphers& ciphers() const { return ciphers_; }
  void setCiphers(Ciphers ciphers) { ciphers_ = std::move(ciphers); }
  const Ciphers& cipherDefaults() const { return cipherDefaults_; }
  std::uint64_t numberOfEnabledCiphers() const;

  // The defaults come back, and exactly the secure ones among them are enabled.
  void resetToDefaults();
  // Indexes outside 0 … count (insertion) or 0 … count − 1 raise NSRangeException and change
  // nothing.
  void insertCipher(const objc::Ref<VXSSHCipher>& cipher, std::int64_t index);
  void removeCipherAt(std::int64_t index);
  objc::Ref<VXSSHCipher> cipherAt(std::int64_t index) const;

 private:
  std::string identifier_;
  std::string name_;
  Ciphers ciphers_;
  Ciphers cipherDefaults_;
};
