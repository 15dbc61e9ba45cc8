#pragma once

#include <optional>
#include <string>

#include "Platform/AppKit/View.h"

namespace ns {

// Owns a view built in code: loadView builds it on first use, then viewDidLoad runs. A controller
// with an interface file takes the content view of the window its builder makes, then hears
// awakeFromNib.
class ViewController : public Responder {
 public:
  static objc::Ref<ViewController> make() { return std::make_shared<ViewController>(); }
  OBJC_OBJECT

  const objc::Ref<View>& view();
  void setView(const objc::Ref<View>& view);
  bool isViewLoaded() const { NS_MAIN_THREAD_ONLY(); return view_ != nullptr; }
  // The interface file the view comes from; none by default.
  virtual std::optional<std::string> nibName() const { return std::nullopt; }
  // Builds the view: the interface file's when a builder has it (a window's content view, or the
  // view a view builder makes), else an empty one.
  virtual void loadView();
  // After the interface file's objects are connected.
  virtual void awakeFromNib() {}
  virtual void viewDidLoad() {}
  virtual void viewWillAppear() {}
  virtual void viewDidAppear() {}
  virtual void viewWillDisappear() {}
  virtual void viewDidDisappear() {}
  // After the view's frame or its superview's changed size.
  virtual void viewDidLayout() {}
  // Tells the controllers of the view and of its subviews that the view changed size.
  static void viewDidChangeSize(View& view);
  // Before the view's subviews are placed; a shown popover lays out its content.
  virtual void viewWillLayout() {}

  // The size the controller asks a popover to give its view; kept as data.
  Size preferredContentSize() const { NS_MAIN_THREAD_ONLY(); return preferredContentSize_; }
  void setPreferredContentSize(Size size) { NS_MAIN_THREAD_ONLY(); preferredContentSize_ = size; }

  const std::string& title() const { NS_MAIN_THREAD_ONLY(); return title_; }
  void setTitle(std::string title) { NS_MAIN_THREAD_ONLY(); title_ = std::move(title); }
  const objc::Value& representedObject() const { NS_MAIN_THREAD_ONLY(); return representedObject_; }
  void setRepresentedObject(objc::Value object) { NS_MAIN_THREAD_ONLY(); representedObject_ = std::move(object); }

  // After its view: the view's superview or window.
  objc::Ref<Responder> nextResponder() const override;


 private:
  objc::Ref<View> view_;
  std::string title_;
  objc::Value representedObject_;
  Size preferredContentSize_{};
};

}  // namespace ns
