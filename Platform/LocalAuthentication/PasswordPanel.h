#pragma once

#include <optional>
#include <string>

#include "Platform/AppKit/Window.h"

namespace ns {

// The headless prompt for the account password: the reason, what is asked, a secure field, OK and
// Cancel. Runs modally on the main thread.
class PasswordPanel final : public objc::Object {
 public:
  static constexpr const char* okTitle = "OK";
  static constexpr const char* cancelTitle = "Cancel";

  PasswordPanel(std::string reason, std::string prompt) : reason_(std::move(reason)), prompt_(std::move(prompt)) {}
  OBJC_OBJECT

  // What was typed, nothing after Cancel. The field is emptied before the panel closes.
  std::optional<std::string> run();

  void ok();
  void cancel();

 private:
  std::string reason_;
  std::string prompt_;
};

}  // namespace ns
