#pragma once

#include "Platform/AppKit/ImageView.h"
#include "Platform/AppKit/TableCellView.h"

// The header row of one update in the updates outline: icon, name and the incompatibility mark.
class VXPluginUpdatesTableCellView final : public ns::TableCellView {
 public:
  using ns::TableCellView::TableCellView;
  static objc::Ref<VXPluginUpdatesTableCellView> make(ns::Rect frame = {}) {
    return std::make_shared<VXPluginUpdatesTableCellView>(frame);
  }
  OBJC_OBJECT

  objc::Ref<ns::ImageView> imageViewWarning() const { return imageViewWarning_.lock(); }
  void setImageViewWarning(const objc::Ref<ns::ImageView>& view) { imageViewWarning_ = view; }

 private:
  objc::Weak<ns::ImageView> imageViewWarning_;
};
