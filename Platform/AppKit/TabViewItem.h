#pragma once

#include <string>

#include "Platform/AppKit/MainThreadChecker.h"
#include "Platform/AppKit/View.h"
#include "Platform/ObjC/Object.h"

namespace ns {

// One tab of a tab view: an identifier chosen by its owner, the label shown on the tab and the view
// shown while the tab is selected.
class TabViewItem final : public objc::Object {
 public:
  TabViewItem() = default;
  explicit TabViewItem(objc::Value identifier) : identifier_(std::move(identifier)) {}
  static objc::Ref<TabViewItem> make(objc::Value identifier) {
    return std::make_shared<TabViewItem>(std::move(identifier));
  }
  OBJC_OBJECT

  const objc::Value& identifier() const { NS_MAIN_THREAD_ONLY(); return identifier_; }
  void setIdentifier(objc::Value identifier) { NS_MAIN_THREAD_ONLY(); identifier_ = std::move(identifier); }
  const std::string& label() const { NS_MAIN_THREAD_ONLY(); return label_; }
  void setLabel(std::string label) { NS_MAIN_THREAD_ONLY(); label_ = std::move(label); }
  const objc::Ref<View>& view() const { NS_MAIN_THREAD_ONLY(); return view_; }
  void setView(const objc::Ref<View>& view) { NS_MAIN_THREAD_ONLY(); view_ = view; }

  // The runtime's initWithIdentifier: on an allocated instance.
  void initWithIdentifier(objc::Value identifier) { NS_MAIN_THREAD_ONLY(); identifier_ = std::move(identifier); }

 private:
  objc::Value identifier_;
  std::string label_;
  objc::Ref<View> view_;
};

}  // namespace ns
