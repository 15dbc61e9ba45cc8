#pragma once

#include <string>

#include "Platform/AppKit/View.h"

namespace ns {

// Owns a view built in code: loadView builds it on first use, then viewDidLoad runs.
class ViewController : public Responder {
 public:
  static objc::Ref<ViewController> make() { return std::make_shared<ViewController>(); }
  OBJC_OBJECT

  const objc::Ref<View>& view();
  void setView(const objc::Ref<View>& view);
  bool isViewLoaded() const { NS_MAIN_THREAD_ONLY(); return view_ != nullptr; }
  // Builds the view; the default is an empty one.
  virtual void loadView();
  virtual void viewDidLoad() {}
  virtual void viewWillAppear() {}
  virtual void viewDidAppear() {}
  virtual void viewWillDisappear() {}
  virtual void viewDidDisappear() {}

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
};

}  // namespace ns
