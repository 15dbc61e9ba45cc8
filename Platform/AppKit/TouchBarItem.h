#pragma once

#include <string>

#include "Platform/AppKit/MainThreadChecker.h"
#include "Platform/ObjC/Object.h"

namespace ns {

// One item of a Touch Bar (NSTouchBarItem), known by its identifier. Kept as data: nothing shows it.
class TouchBarItem : public objc::Object {
 public:
  TouchBarItem() = default;
  explicit TouchBarItem(std::string identifier) : identifier_(std::move(identifier)) {}
  OBJC_OBJECT
  void initWithIdentifier(std::string identifier) { NS_MAIN_THREAD_ONLY(); identifier_ = std::move(identifier); }

  const std::string& identifier() const { NS_MAIN_THREAD_ONLY(); return identifier_; }
  const std::string& customizationLabel() const { NS_MAIN_THREAD_ONLY(); return customizationLabel_; }
  void setCustomizationLabel(std::string label) { NS_MAIN_THREAD_ONLY(); customizationLabel_ = std::move(label); }

 private:
  std::string identifier_;
  std::string customizationLabel_;
};

}  // namespace ns
