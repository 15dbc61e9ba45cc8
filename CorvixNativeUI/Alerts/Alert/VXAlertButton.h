#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Platform/AppKit/Button.h"

// A button's position in an alert configuration, and the platform response it answers to.
enum class VXAlertButtonIndex : std::int64_t { none = 0, first = 1, second = 2, third = 3 };

// The index of a raw value, accepting 0 to 3 only.
std::optional<VXAlertButtonIndex> VXAlertButtonIndexFromRawValue(std::int64_t raw);

// One button of an alert configuration: its caption, whether it destroys something, and the
// platform button the configuration last made for it.
class VXAlertButton final : public objc::Object {
 public:
  VXAlertButton() = default;
  VXAlertButton(std::string title, bool hasDestructiveAction)
      : title_(std::move(title)), hasDestructiveAction_(hasDestructiveAction) {}
  static objc::Ref<VXAlertButton> make(std::string title, bool hasDestructiveAction = false) {
    return std::make_shared<VXAlertButton>(std::move(title), hasDestructiveAction);
  }
  OBJC_OBJECT
  void initWithTitle(std::optional<std::string> title, bool hasDestructiveAction);

  const std::string& title() const { return title_; }
  bool hasDestructiveAction() const { return hasDestructiveAction_; }
  // Held weakly: it lapses when that alert goes away.
  objc::Ref<ns::Button> nsButton() const { return nsButton_.lock(); }
  void setNsButton(const objc::Ref<ns::Button>& button) { nsButton_ = button; }
  VXAlertButtonIndex index() const { return index_; }
  void setIndex(VXAlertButtonIndex index) { index_ = index; }

 private:
  std::string title_;
  bool hasDestructiveAction_ = false;
  objc::Weak<ns::Button> nsButton_;
  VXAlertButtonIndex index_ = VXAlertButtonIndex::none;
};
