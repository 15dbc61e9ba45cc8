#pragma once

#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/TableCellView.h"

// The cell of an algorithm row, around its check box. Made, woken from its interface file or
// reused, the box is off and has no target or action, so that a recycled cell never toggles the
// algorithm it showed before; the row's owner sets them as it fills the row.
class VXSSHCipherTableCellView final : public ns::TableCellView {
 public:
  using ns::TableCellView::TableCellView;
  static objc::Ref<VXSSHCipherTableCellView> make(ns::Rect frame = {}, const objc::Ref<ns::Button>& checkBox = nullptr);
  OBJC_OBJECT

  objc::Ref<ns::Button> checkBox() const { NS_MAIN_THREAD_ONLY(); return checkBox_.lock(); }
  void setCheckBox(const objc::Ref<ns::Button>& box) { NS_MAIN_THREAD_ONLY(); checkBox_ = box; }

  void awakeFromNib() override;
  void prepareForReuse() override;

 private:
  void clearCheckBox();

  objc::Weak<ns::Button> checkBox_;
};
