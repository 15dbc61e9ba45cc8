#pragma once

#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/AppKit/Window.h"

namespace ns {

// The child window that shows a combo box's open list: a scroll view whose clip view holds a
// table of the entries.
class ComboBoxWindow final : public Window {
 public:
  static constexpr double rowHeight = 17;

  // A borderless window of that many visible rows and width, its table fed by the source (the
  // combo box's cell) and shown to the delegate.
  static objc::Ref<ComboBoxWindow> make(double width, std::int64_t visibleRows, const objc::Id& source,
                                        const objc::Id& delegate);
  OBJC_OBJECT

  const objc::Ref<ScrollView>& scrollView() const { NS_MAIN_THREAD_ONLY(); return scrollView_; }
  const objc::Ref<TableView>& tableView() const { NS_MAIN_THREAD_ONLY(); return tableView_; }

 private:
  objc::Ref<ScrollView> scrollView_;
  objc::Ref<TableView> tableView_;
};

}  // namespace ns
