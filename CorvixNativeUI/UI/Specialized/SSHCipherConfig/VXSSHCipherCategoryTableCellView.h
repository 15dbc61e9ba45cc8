#pragma once

#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/TableCellView.h"

// The cell of a cipher category row, with the category's reset button. Whenever it is made, wakes
// from its interface file or is reused, the button loses its target and action, so that a recycled
// cell never resets the category it showed before; the row's owner sets them as it fills the row.
class VXSSHCipherCategoryTableCellView final : public ns::TableCellView {
 public:
  using ns::TableCellView::TableCellView;
  static objc::Ref<VXSSHCipherCategoryTableCellView> make(ns::Rect frame = {});
  OBJC_OBJECT

  objc::Ref<ns::Button> buttonReset() const { NS_MAIN_THREAD_ONLY(); return buttonReset_.lock(); }
  void setButtonReset(const objc::Ref<ns::Button>& button) { NS_MAIN_THREAD_ONLY(); buttonReset_ = button; }

  void awakeFromNib() override;
  void prepareForReuse() override;

 private:
  void clearResetAction();

  objc::Weak<ns::Button> buttonReset_;
};
