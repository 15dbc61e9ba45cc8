#include "Platform/AppKit/Dragging.h"

#include <gtest/gtest.h>

#include "Platform/AppKit/View.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

TEST(PasteboardItemTests, KeepsValuesByTypeInTheOrderGiven) {
  const auto item = objc::send<objc::Ref<PasteboardItem>>(objc::getClass("NSPasteboardItem"), "new");
  ASSERT_NE(item, nullptr);
  // The non-ASCII letter makes the string take more than one byte per character in UTF-8.
  EXPECT_TRUE(item->setString("héllo", "a.text"));
  EXPECT_TRUE(item->setData(Data::fromString("\xff"), "b.bytes"));
  EXPECT_TRUE(item->setPropertyList(objc::Array{1, "two"}, "c.list"));
  // An empty value and a plain object are not property lists. Both are refused, and the type list
  // below shows that "d.nothing" and "d.object" leave no entry behind.
  EXPECT_FALSE(item->setPropertyList(objc::Value(), "d.nothing"));
  EXPECT_FALSE(item->setPropertyList(objc::Value(item), "d.object"));
  // Setting a type again replaces its value but keeps its place, so "a.text" still comes first in
  // the list.
  EXPECT_TRUE(item->setString("again", "a.text"));
  EXPECT_EQ(item->types(), (std::vector<std::string>{"a.text", "b.bytes", "c.list"}));
  EXPECT_EQ(item->stringForType("a.text"), "again");
  // String and data are two views of one stored value: the text reads back as its UTF-8 bytes.
  EXPECT_EQ(item->dataForType("a.text"), Data::fromString("again"));
  EXPECT_EQ(item->stringForType("b.bytes"), std::nullopt) << "not UTF-8";
  EXPECT_EQ(item->stringForType("missing"), std::nullopt);
  EXPECT_TRUE(item->dataForType("c.list").has_value());
  // The caller's order of preference decides, not the item's: "x" is absent, so "b.bytes" wins
  // although "a.text" was stored earlier.
  EXPECT_EQ(item->availableTypeFromArray({"x", "b.bytes", "a.text"}), "b.bytes");
}

TEST(PasteboardItemTests, WritersBecomeItemsAndAFailedWriterAddsNothing) {
  const auto board = Pasteboard::make();
  const auto writer = objc::ForeignObject::make({"NSPasteboardWriting"}, [](objc::Selector selector, std::span<const objc::Value> args) {
    if (selector.name() == "writableTypesForPasteboard:") return objc::Value(objc::Array{"x.colour", "x.name"});
    // Any selector other than the type query is taken as a request for one type's value, with the
    // type as the first argument. One type answers with data and the other with a string, so both
    // kinds pass through the board.
    return objc::Value(*args[0].string() == "x.colour" ? objc::Value(Data::fromString("red")) : objc::Value("Red"));
  });
  const auto item = PasteboardItem::make();
  item->setString("first", "y.text");
  EXPECT_TRUE(board->writeObjects({objc::Value(item), objc::Value("plain"), objc::Value(writer)}));
  ASSERT_EQ(board->pasteboardItems().size(), 3u);
  // An existing item is stored as the same object, not rebuilt from its contents.
  EXPECT_EQ(board->pasteboardItems()[0], item);
  EXPECT_EQ(board->types(), (std::vector<std::string>{"y.text", PasteboardTypeString, "x.colour", "x.name"}));
  EXPECT_EQ(board->stringForType(PasteboardTypeString), "plain");
  EXPECT_EQ(board->stringForType("x.name"), "Red");

  const auto before = board->changeCount();
  // The number 42 cannot be written, and it makes the whole call fail: "more", though valid, is
  // not added, and the change count stays put.
  EXPECT_FALSE(board->writeObjects({objc::Value("more"), objc::Value(42)}));
  EXPECT_EQ(board->pasteboardItems().size(), 3u);
  EXPECT_EQ(board->changeCount(), before);
  board->clearContents();
  EXPECT_TRUE(board->pasteboardItems().empty());
  EXPECT_EQ(Pasteboard::withName(PasteboardNameDrag), Pasteboard::withName(PasteboardNameDrag));
  EXPECT_EQ(Pasteboard::withName(PasteboardNameGeneral), Pasteboard::general());
  EXPECT_NE(Pasteboard::withName(PasteboardNameDrag), Pasteboard::general());
}

TEST(DraggingTests, ABegunSessionWritesTheItemsToTheDragPasteboardAndAsksTheSourceBothContexts) {
  // The list of begun sessions is shared by the process, so it is emptied first to make the exact
  // comparison further down hold.
  DraggingSession::forgetBegun();
  const auto view = View::make({0, 0, 50, 50});
  // Records the contexts in the order the source is asked, 0 for outside the application and then
  // 1 for within it.
  std::vector<std::int64_t> contexts;
  const auto source = objc::ForeignObject::make({"NSDraggingSource"}, [&](objc::Selector, std::span<const objc::Value> args) {
    contexts.push_back(args[1].int64Value());
    return objc::Value(args[1].int64Value() == 1 ? DragOperation::move : DragOperation::copy);
  });
  const auto dragged = objc::send<objc::Ref<DraggingItem>>(objc::send(objc::getClass("NSDraggingItem"), "alloc"),
                                                           "initWithPasteboardWriter:", "text");
  ASSERT_NE(dragged, nullptr);
  objc::send(dragged, "setDraggingFrame:contents:", Rect{1, 2, 16, 16}, objc::Value());
  Event::Fields fields;
  fields.type = Event::Type::leftMouseDragged;
  const auto event = Event::make(fields);
  // Leaves an old type on the drag pasteboard, so the exact type list checked later proves that
  // beginning a session clears it.
  Pasteboard::withName(PasteboardNameDrag)->declareTypes({"stale"}, nullptr);
  const auto session = objc::send<objc::Ref<DraggingSession>>(view, "beginDraggingSessionWithItems:event:source:",
                                                              std::vector{dragged}, event, source);
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(contexts, (std::vector<std::int64_t>{0, 1}));
  EXPECT_EQ(session->sourceOperationMask(DraggingContext::withinApplication), DragOperation::move);
  EXPECT_EQ(session->sourceOperationMask(DraggingContext::outsideApplication), DragOperation::copy);
  EXPECT_EQ(session->draggingPasteboard()->types(), (std::vector<std::string>{PasteboardTypeString}));
  EXPECT_EQ(session->draggingPasteboard()->stringForType(PasteboardTypeString), "text");
  EXPECT_EQ(session->draggingItems()[0]->draggingFrame(), (Rect{1, 2, 16, 16}));
  EXPECT_EQ(session->event(), event);
  EXPECT_EQ(DraggingSession::begun(), std::vector{session});

  // A drag without items and a drag without a source both throw, and neither is added to the begun
  // sessions.
  EXPECT_THROW(view->beginDraggingSession({}, event, source), Exception);
  EXPECT_THROW(view->beginDraggingSession({dragged}, event, nullptr), Exception);
  EXPECT_EQ(DraggingSession::begun().size(), 1u);
  DraggingSession::forgetBegun();
  EXPECT_TRUE(DraggingSession::begun().empty());
}

TEST(DraggingTests, AViewKeepsEachRegisteredTypeOnce) {
  const auto view = View::make();
  objc::send(view, "registerForDraggedTypes:", std::vector<std::string>{"a", "b"});
  // "b" is registered twice but listed once, in its first place, and a second call adds to the
  // first instead of replacing it.
  view->registerForDraggedTypes({"b", "c"});
  EXPECT_EQ(objc::send<std::vector<std::string>>(view, "registeredDraggedTypes"), (std::vector<std::string>{"a", "b", "c"}));
  objc::send(view, "unregisterDraggedTypes");
  EXPECT_TRUE(view->registeredDraggedTypes().empty());
}

}  // namespace
}  // namespace ns
