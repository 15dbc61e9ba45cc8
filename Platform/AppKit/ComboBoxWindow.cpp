#include "Platform/AppKit/ComboBoxWindow.h"

#include <algorithm>

#include "Platform/AppKit/TextField.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

// The list's table draws each row as a text field cell holding the box's entry, shown to the
// delegate first (tableView:willDisplayCell:forTableColumn:row:), and takes each row's height
// from the delegate's tableView:heightOfRow:.
class ComboBoxListTableView final : public TableView {
 public:
  ComboBoxListTableView(Rect frame, objc::Weak<objc::Object> box) : TableView(frame), box_(std::move(box)) {}

 protected:
  objc::Ref<View> viewFromDelegate(std::int64_t column, std::int64_t row) override {
    auto field = TextField::makeLabel("");
    const objc::Value box(box_.lock());
    if (!box.isNil() && row < objc::send<std::int64_t>(box, "numberOfItems")) {
      const auto value = objc::send<objc::Value>(box, "itemObjectValueAtIndex:", row);
      if (const auto* text = value.string()) field->setStringValue(*text);
    }
    const objc::Value d(delegate());
    if (!d.isNil() && objc::respondsToSelector(d, "tableView:willDisplayCell:forTableColumn:row:")) {
      const auto& columns = tableColumns();
      const objc::Value tableColumn =
          column < static_cast<std::int64_t>(columns.size()) ? objc::Value(columns[static_cast<std::size_t>(column)]) : objc::Value();
      objc::send<void>(d, "tableView:willDisplayCell:forTableColumn:row:", objc::Value(self()), objc::Value(field->cell()),
                       tableColumn, row);
    }
    return field;
  }
  double heightOfRow(std::int64_t row) override {
    const objc::Value d(delegate());
    if (d.isNil() || !objc::respondsToSelector(d, "tableView:heightOfRow:")) return rowHeight();
    return objc::send<double>(d, "tableView:heightOfRow:", objc::Value(self()), row);
  }

 private:
  objc::Weak<objc::Object> box_;
};

}  // namespace

OBJC_CLASS(ComboBoxWindow, "NSComboBoxWindow", .superclass = "NSWindow");

objc::Ref<ComboBoxWindow> ComboBoxWindow::make(double width, std::int64_t visibleRows, const objc::Id& source) {
  NS_MAIN_THREAD_ONLY();
  const Rect content{0, 0, std::max(0.0, width), static_cast<double>(std::max<std::int64_t>(1, visibleRows)) * rowHeight};
  auto window = std::make_shared<ComboBoxWindow>();
  window->initWithContentRect(content, borderless);
  window->scrollView_ = ScrollView::make(content);
  window->scrollView_->setHasVerticalScroller(true);
  window->tableView_ = std::make_shared<ComboBoxListTableView>(Rect{0, 0, content.width(), 0}, source);
  window->tableView_->addTableColumn(TableColumn::make("NSComboBoxColumn"));
  window->tableView_->setRowHeight(rowHeight);
  window->tableView_->setDelegate(source);
  window->tableView_->setDataSource(source);
  window->scrollView_->setDocumentView(window->tableView_);
  window->contentView()->addSubview(window->scrollView_);
  return window;
}

}  // namespace ns
