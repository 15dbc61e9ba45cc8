#pragma once

#include <optional>
#include <string>

#include "Platform/AppKit/Window.h"

namespace ns {

class ViewController;

// Owns a window. Without one given, the first call of window() runs windowWillLoad, loadWindow
// (which builds it in code) and windowDidLoad, in that order.
class WindowController : public Responder {
 public:
  static objc::Ref<WindowController> make(const objc::Ref<Window>& window = nullptr);
  OBJC_OBJECT
  void initWithWindow(const objc::Ref<Window>& window) { NS_MAIN_THREAD_ONLY(); setWindow(window); }

  objc::Ref<Window> window();
  void setWindow(const objc::Ref<Window>& window);
  bool isWindowLoaded() const { NS_MAIN_THREAD_ONLY(); return window_ != nullptr; }
  virtual void windowWillLoad() {}
  // The interface file the window comes from; none by default.
  virtual std::optional<std::string> windowNibName() const { return std::nullopt; }
  // Builds the window and sets it: the default builds the interface file's, when there is one.
  virtual void loadWindow();
  virtual void windowDidLoad() {}

  void showWindow();
  void close();
  objc::Ref<ViewController> contentViewController();
  void setContentViewController(const objc::Ref<ViewController>& controller);


 private:
  objc::Ref<Window> window_;
  bool loading_ = false;
};

}  // namespace ns
