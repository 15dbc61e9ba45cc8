#include "Platform/AppKit/ComboBoxWindow.h"

#include <algorithm>

#include "Platform/ObjC/Registration.h"

namespace ns {

OBJC_CLASS(ComboBoxWindow, "NSComboBoxWindow", .superclass = "NSWindow");

objc::Ref<ComboBoxWindow> ComboBoxWindow::make(double width, std::int64_t visibleRows, const objc::Id& source) {
  NS_MAIN_THREAD_ONLY();
  const Rect content{0, 0, std::max(0.0, width), static_cast<double>(std::max<std::int64_t>(1, visibleRows)) * rowHeight};
  auto window = std::make_shared<ComboBoxWindow>();
  window->initWithContentRect(content, borderless);
  window->scrollView_ = ScrollView::make(content);
  window->scrollView_->setHasVerticalScroller(true);
  window->tableView_ = TableView::make({0, 0, content.width(), 0});
  window->tableView_->setRowHeight(rowHeight);
  window->tableView_->setDelegate(source);
  window->tableView_->setDataSource(source);
  window->scrollView_->setDocumentView(window->tableView_);
  window->contentView()->addSubview(window->scrollView_);
  return window;
}

}  // namespace ns
