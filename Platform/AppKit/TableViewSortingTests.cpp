/*
 * Checks how header clicks and setSortDescriptors: reorder the table's sort orders, and how the
 * last column is sized. The fixture makes one recording object both data source and delegate, and
 * each message it cares about becomes a line in heard_. Comparing those lines checks the messages,
 * their order and the orders before and after at once.
 */
#include <gtest/gtest.h>

#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

// "key+" or "key-" for each descriptor, comma-separated.
std::string orders(const objc::Value& descriptors) {
  std::string text;
  if (const auto* array = descriptors.array())
    for (const auto& item : *array) {
      // A separator is added only once there is text, so an empty list gives an empty string.
      if (!text.empty()) text += ",";
      text += objc::send<std::string>(item, "key") + (objc::send<bool>(item, "ascending") ? "+" : "-");
    }
  return text;
}

class TableViewSortingTests : public ::testing::Test {
 protected:
  // The member initialisers below have already run when this body starts, so the table and the
  // listener exist here.
  TableViewSortingTests() {
    for (const auto& [identifier, key] : {std::pair{"Name", "CredentialName"}, {"User", "Username"}, {"Plain", ""}}) {
      auto column = TableColumn::make(identifier);
      if (*key) column->setSortDescriptorPrototype(SortDescriptor::make(key, true));
      table_->addTableColumn(column);
    }
    table_->setDataSource(listener_);
    table_->setDelegate(listener_);
  }

  // Declared before the listener that writes to it, and so destroyed after both the listener and
  // the table.
  std::vector<std::string> heard_;
  objc::Ref<objc::ForeignObject> listener_ = objc::ForeignObject::make(
      {"NSTableViewDataSource", "NSTableViewDelegate"}, [this](objc::Selector selector, std::span<const objc::Value> args) {
        // For a change, args[1] holds the former orders, while the current ones are asked of the
        // table in args[0] during the message. That shows the table has switched before it tells
        // anyone.
        const std::string name(selector.name());
        if (name == "numberOfRowsInTableView:") return objc::Value(0);
        if (name == "tableView:sortDescriptorsDidChange:")
          heard_.push_back("changed from [" + orders(args[1]) + "] to [" +
                           orders(objc::send<objc::Value>(args[0], "sortDescriptors")) + "]");
        else if (name == "tableView:didClickTableColumn:" || name == "tableView:mouseDownInHeaderOfTableColumn:")
          heard_.push_back(name.substr(10) + objc::send<std::string>(args[1], "identifier"));
        return objc::Value();
      });
  objc::Ref<TableView> table_ = TableView::make({0, 0, 300, 0});
};

TEST_F(TableViewSortingTests, HeaderClicksPutTheColumnsOrderFirstAndReverseItOnTheSecondClick) {
  // Gives the table a leading order on the first column's key, so that the very first click
  // already reverses. The message this causes is cleared before the first click.
  table_->setSortDescriptors({SortDescriptor::make("CredentialName", true)});
  struct Click {
    std::int64_t column;
    std::vector<std::string> heard;
  };
  // The clicks build on one another: each "from" list is the "to" list of the change before.
  // Column 2 reports its two mouse messages with no change between them, and column 3 does not
  // exist, so nothing is heard.
  const Click clicks[] = {
      {0, {"mouseDownInHeaderOfTableColumn:Name", "changed from [CredentialName+] to [CredentialName-]", "didClickTableColumn:Name"}},
      {1, {"mouseDownInHeaderOfTableColumn:User", "changed from [CredentialName-] to [Username+,CredentialName-]",
           "didClickTableColumn:User"}},
      {1, {"mouseDownInHeaderOfTableColumn:User", "changed from [Username+,CredentialName-] to [Username-,CredentialName-]",
           "didClickTableColumn:User"}},
      {0, {"mouseDownInHeaderOfTableColumn:Name", "changed from [Username-,CredentialName-] to [CredentialName+,Username-]",
           "didClickTableColumn:Name"}},
      {2, {"mouseDownInHeaderOfTableColumn:Plain", "didClickTableColumn:Plain"}},
      {3, {}},
  };
  for (const auto& click : clicks) {
    heard_.clear();
    table_->clickHeaderOfColumn(click.column);
    EXPECT_EQ(heard_, click.heard) << "column " << click.column;
  }
  heard_.clear();
  // A disabled table drops the click before any message, the mouse-down one included.
  table_->setEnabled(false);
  table_->clickHeaderOfColumn(0);
  EXPECT_TRUE(heard_.empty());
}

TEST_F(TableViewSortingTests, OnlyAChangeOfOrdersIsToldAndOnlyDescriptorsAreKept) {
  const auto table = objc::Value(table_);
  const auto descriptor = [](const char* key, bool ascending) {
    return objc::send<objc::Value>(objc::Value(objc::getClass("NSSortDescriptor")), "sortDescriptorWithKey:ascending:", key,
                                   ascending);
  };
  // The string and the nil are filtered out, leaving Path- alone. The second call brings a new but
  // equal descriptor, so only the first is heard.
  objc::send(table, "setSortDescriptors:", objc::Array{descriptor("Path", false), objc::Value("not one"), objc::Value()});
  objc::send(table, "setSortDescriptors:", objc::Array{descriptor("Path", false)});
  EXPECT_EQ(heard_, (std::vector<std::string>{"changed from [] to [Path-]"}));
  EXPECT_EQ(orders(objc::send<objc::Value>(table, "sortDescriptors")), "Path-");
  EXPECT_TRUE(objc::send<bool>(descriptor("Path", false), "isEqual:", descriptor("Path", false)));
  EXPECT_FALSE(objc::send<bool>(descriptor("Path", false), "isEqual:", objc::Value("Path")));
  EXPECT_EQ(orders(objc::Array{objc::send<objc::Value>(descriptor("Path", false), "reversedSortDescriptor")}), "Path+");
}

TEST_F(TableViewSortingTests, SizeToFitGivesTheLastColumnWhatTheOthersLeaveOfTheClipView) {
  // The first two columns take 150 together, so clip widths of 400, 160 and 120 leave 250, 10 and,
  // instead of -30, 0.
  table_->tableColumns()[0]->setWidth(100);
  table_->tableColumns()[1]->setWidth(50);
  const auto scroll = ScrollView::make({0, 0, 400, 100});
  // As the document view the table sits in a clip view, whose width sizeToFit then uses in place
  // of the table's own.
  scroll->setDocumentView(table_);
  for (const auto& [width, last] : {std::pair{400.0, 250.0}, {160.0, 10.0}, {120.0, 0.0}}) {
    scroll->setFrameSize({width, 100});
    table_->sizeToFit();
    EXPECT_EQ(table_->tableColumns()[2]->width(), last) << "clip view " << width;
  }
  EXPECT_EQ(table_->columnWithIdentifier("User"), 1);
  EXPECT_EQ(table_->tableColumnWithIdentifier("Plain"), table_->tableColumns()[2]);
  EXPECT_EQ(table_->columnWithIdentifier("None"), -1);
}

}  // namespace
}  // namespace ns
