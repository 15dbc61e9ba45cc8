#pragma once

#include "Platform/AppKit/ImageView.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/View.h"

namespace ns {

// The view of one cell of a view-based table (NSTableCellView): its text field and image view
// (held weakly, as outlets are), the object it shows, and the two moments its table tells it of.
class TableCellView : public View {
 public:
  using View::View;
  static objc::Ref<TableCellView> make(Rect frame = {}) { return std::make_shared<TableCellView>(frame); }
  OBJC_OBJECT

  objc::Ref<TextField> textField() const { NS_MAIN_THREAD_ONLY(); return textField_.lock(); }
  void setTextField(const objc::Ref<TextField>& field) { NS_MAIN_THREAD_ONLY(); textField_ = field; }
  objc::Ref<ImageView> imageView() const { NS_MAIN_THREAD_ONLY(); return imageView_.lock(); }
  void setImageView(const objc::Ref<ImageView>& view) { NS_MAIN_THREAD_ONLY(); imageView_ = view; }
  const objc::Value& objectValue() const { NS_MAIN_THREAD_ONLY(); return objectValue_; }
  void setObjectValue(objc::Value value) { NS_MAIN_THREAD_ONLY(); objectValue_ = std::move(value); }

  // After the interface file that holds the cell connected it.
  virtual void awakeFromNib() { NS_MAIN_THREAD_ONLY(); }
  // Before the table hands out the cell again for another row.
  virtual void prepareForReuse() { NS_MAIN_THREAD_ONLY(); }

 private:
  objc::Weak<TextField> textField_;
  objc::Weak<ImageView> imageView_;
  objc::Value objectValue_;
};

}  // namespace ns
