#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Image.h"
#include "Platform/AppKit/Window.h"

namespace ns {

// A message box (NSAlert): a message, an informative text, buttons that end it with their tags
// (1000 for the first added, then 1001, …), an optional suppression check box, icon and accessory
// view, shown application-modal or as a sheet in its own window.
class Alert final : public objc::Object {
 public:
  enum Style : std::uint64_t { warning = 0, informational = 1, critical = 2 };
  static constexpr std::int64_t firstButtonReturn = 1000;
  static constexpr const char* defaultMessageText = "Alert";
  // The platform's own caption of the suppression check box.
  static constexpr const char* suppressionButtonCaption = "Do not show this message again";
  static constexpr double width = 420;

  static objc::Ref<Alert> make() { return std::make_shared<Alert>(); }
  OBJC_OBJECT

  std::uint64_t alertStyle() const { NS_MAIN_THREAD_ONLY(); return style_; }
  void setAlertStyle(std::uint64_t style) { NS_MAIN_THREAD_ONLY(); style_ = style; }
  const std::string& messageText() const { NS_MAIN_THREAD_ONLY(); return messageText_; }
  void setMessageText(std::string text) { NS_MAIN_THREAD_ONLY(); messageText_ = std::move(text); }
  const std::string& informativeText() const { NS_MAIN_THREAD_ONLY(); return informativeText_; }
  void setInformativeText(std::string text) { NS_MAIN_THREAD_ONLY(); informativeText_ = std::move(text); }

  // The new button targets the alert; the first answers Return, one titled "Cancel" Escape.
  objc::Ref<Button> addButton(std::string title);
  const std::vector<objc::Ref<Button>>& buttons() const { NS_MAIN_THREAD_ONLY(); return buttons_; }

  bool showsSuppressionButton() const { NS_MAIN_THREAD_ONLY(); return showsSuppressionButton_; }
  void setShowsSuppressionButton(bool shows) { NS_MAIN_THREAD_ONLY(); showsSuppressionButton_ = shows; }
  // A check box, made on first request whether it is shown or not.
  const objc::Ref<Button>& suppressionButton();
  const objc::Ref<Image>& icon() const { NS_MAIN_THREAD_ONLY(); return icon_; }
  void setIcon(const objc::Ref<Image>& icon) { NS_MAIN_THREAD_ONLY(); icon_ = icon; }
  const objc::Ref<View>& accessoryView() const { NS_MAIN_THREAD_ONLY(); return accessoryView_; }
  void setAccessoryView(const objc::Ref<View>& view) { NS_MAIN_THREAD_ONLY(); accessoryView_ = view; }
  // The alert's own window, made on first request.
  const objc::Ref<Window>& window();

  // Builds the window's content: texts measured in the alert's fonts, the accessory view, the
  // suppression check box when shown, and the buttons (an "OK" one when none was added).
  void layout();
  // Runs the alert application-modal; the tag of the button that ended it, or the code of
  // whatever stopped the session.
  std::int64_t runModal();
  // Runs it as a sheet of the window; the handler gets the ending button's tag.
  void beginSheetModal(const objc::Ref<Window>& window, Window::SheetHandler handler);
  // What the buttons do: end the run with the sender's tag.
  void buttonPressed(const objc::Ref<Control>& sender);

 private:
  std::uint64_t style_ = warning;
  std::string messageText_ = defaultMessageText;
  std::string informativeText_;
  std::vector<objc::Ref<Button>> buttons_;
  bool showsSuppressionButton_ = false;
  objc::Ref<Button> suppressionButton_;
  objc::Ref<Image> icon_;
  objc::Ref<View> accessoryView_;
  objc::Ref<Window> window_;
};

}  // namespace ns
