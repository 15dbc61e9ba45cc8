#pragma once

#include <string>
#include <vector>

#include "Platform/AppKit/ComboBox.h"
#include "Platform/AppKit/ClipView.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/Notification.h"

// A combo box whose open list takes a table-view delegate of the owner's choosing: while the list
// is shown, the box finds the list's table in its pop-up window and installs the delegate there.
class VXComboBox final : public ns::ComboBox {
 public:
  using ns::ComboBox::ComboBox;
  static objc::Ref<VXComboBox> make(ns::Rect frame = {});
  OBJC_OBJECT
  // The keys under which objects ride along with a box as associated objects.
  struct AssociatedKey {
    static const char dataSource[];
    static const char tableViewDelegate[];
  };
  ~VXComboBox() override;
  void initWithFrame(ns::Rect frame);
  // A box read from an archive registers in awakeFromNib.
  void awakeFromNib();

  const std::string& nsComboBoxWindowClassName() const { return windowClassName_; }
  bool isInitialized() const { return isInitialized_; }
  bool isPopUpOpen() const { return isPopUpOpen_; }
  // Held weakly. An object that is no table-view delegate (NSTableViewDelegate) clears it.
  objc::Id tableViewDelegate() const { return tableViewDelegate_.lock(); }
  void setTableViewDelegate(const objc::Value& delegate);
  // The managed program's view of it, typed as any value.
  objc::Value monobjcTableViewDelegate() const { return objc::Value(tableViewDelegate()); }
  void setMonobjcTableViewDelegate(const objc::Value& delegate) { setTableViewDelegate(delegate); }

  void willPopUp(const objc::Ref<ns::Notification>& notification);
  void willDismiss(const objc::Ref<ns::Notification>& notification);
  // Installs the delegate first while the list is open.
  void draw(ns::Rect dirtyRect) override;

  // The open list's window among the window's child windows, by class name; nothing when closed.
  objc::Ref<ns::Window> comboBoxPopUpWindow() const;
  static objc::Ref<ns::ClipView> clipViewOfPopUpWindow(const objc::Ref<ns::Window>& window);

 private:
  void commonInit();
  void installTableViewDelegate();

  std::string windowClassName_ = "NSComboBoxWindow";
  bool isInitialized_ = false;
  bool isPopUpOpen_ = false;
  objc::Weak<objc::Object> tableViewDelegate_;
  std::vector<objc::Id> observers_;
};
