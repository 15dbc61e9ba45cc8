#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/AppKit/MainThreadChecker.h"
#include "Platform/ObjC/Object.h"

namespace ns {

// A window's toolbar, kept as data: its identifier and size mode.
class Toolbar : public objc::Object {
 public:
  enum SizeMode : std::uint64_t { defaultSize = 0, regularSize = 1, smallSize = 2 };

  Toolbar() = default;
  static objc::Ref<Toolbar> make(std::string identifier);
  OBJC_OBJECT
  void initWithIdentifier(std::string identifier) { NS_MAIN_THREAD_ONLY(); identifier_ = std::move(identifier); }

  const std::string& identifier() const { NS_MAIN_THREAD_ONLY(); return identifier_; }
  std::uint64_t sizeMode() const { NS_MAIN_THREAD_ONLY(); return sizeMode_; }
  void setSizeMode(std::uint64_t mode) { NS_MAIN_THREAD_ONLY(); sizeMode_ = mode; }

  // Whether the mode may be chosen; asked by selector, so a subclass's answer counts.
  virtual bool allowsSizeMode(std::uint64_t mode) const;
  // The modes the toolbar offers the user, each asked through _allowsSizeMode:.
  std::vector<std::uint64_t> offeredSizeModes() const;

 private:
  std::string identifier_;
  std::uint64_t sizeMode_ = defaultSize;
};

}  // namespace ns
