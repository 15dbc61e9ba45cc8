#pragma once

#include <string>
#include <vector>

#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/Window.h"

namespace ns {

// A platform alert: message, informative text and buttons, laid out into a window of its own.
class Alert final : public objc::Object {
 public:
  static constexpr std::int64_t firstButtonReturn = 1000;

  static objc::Ref<Alert> make() { return std::make_shared<Alert>(); }
  OBJC_OBJECT

  const std::string& messageText() const { NS_MAIN_THREAD_ONLY(); return messageText_; }
  void setMessageText(std::string text) { NS_MAIN_THREAD_ONLY(); messageText_ = std::move(text); }
  const std::string& informativeText() const { NS_MAIN_THREAD_ONLY(); return informativeText_; }
  void setInformativeText(std::string text) { NS_MAIN_THREAD_ONLY(); informativeText_ = std::move(text); }
  // Buttons in the order added; the first answers 1000, the next 1001, and so on.
  objc::Ref<Button> addButtonWithTitle(std::string title);
  const std::vector<objc::Ref<Button>>& buttons() const { NS_MAIN_THREAD_ONLY(); return buttons_; }
  // The alert's window, whose content view holds the texts and the buttons once laid out.
  const objc::Ref<Window>& window();
  // Places the texts and the buttons (right to left, the first rightmost) in the window's content.
  void layout();

 private:
  std::string messageText_;
  std::string informativeText_;
  std::vector<objc::Ref<Button>> buttons_;
  objc::Ref<Window> window_;
};

}  // namespace ns
