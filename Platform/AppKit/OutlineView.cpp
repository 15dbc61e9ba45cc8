/*
 * Shows a data source's hierarchy as table rows, using a tree of nodes and a flat list, shown_, of
 * the nodes whose ancestors are all expanded. A full reload rebuilds the tree and reopens what was
 * open, while relayout() keeps the tree and flattens it again. Expanding or collapsing changes a
 * node, records the change and lays out anew; the table's questions about a row are answered
 * through shown_. A delegate may change the tree while it is being notified, so expansion carries
 * items across those calls and looks their nodes up again. Drops are proposed first and accepted
 * later from the stored proposal.
 */
#include "Platform/AppKit/OutlineView.h"

#include <algorithm>
#include <cmath>

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace ns {

// One item of the tree. The root has a nil item and level -1, which puts top-level items at level
// 0 with the root as their parent. Children are held by pointer, so a node keeps its address when
// the vector grows, but not when its parent's children are loaded again.
struct OutlineView::Node {
  objc::Value item;
  Node* parent = nullptr;
  std::int64_t level = -1;
  // A collapsed node may still hold the children of its last opening; shown_ leaves them out.
  bool expanded = false;
  std::vector<std::unique_ptr<Node>> children;
};

namespace {

// Each of these is looked for before it is sent, so a data source may implement just some of them.
// Without both the count and the child selector the outline is empty.
const objc::ProtocolRegistration dataSourceProtocol{{
    .name = "NSOutlineViewDataSource",
    .selectors = {"outlineView:numberOfChildrenOfItem:", "outlineView:child:ofItem:", "outlineView:isItemExpandable:",
                  "outlineView:writeItems:toPasteboard:", "outlineView:validateDrop:proposedItem:proposedChildIndex:",
                  "outlineView:acceptDrop:item:childIndex:"},
}};

// All optional too: a missing "should" method permits the action, and a missing height or view
// method falls back to the row height or to no view.
const objc::ProtocolRegistration delegateProtocol{{
    .name = "NSOutlineViewDelegate",
    .selectors = {"outlineView:viewForTableColumn:item:", "outlineView:isGroupItem:", "outlineView:shouldSelectItem:",
                  "outlineView:heightOfRowByItem:", "outlineView:shouldExpandItem:", "outlineView:shouldCollapseItem:",
                  "outlineViewItemWillExpand:", "outlineViewItemDidExpand:", "outlineViewItemWillCollapse:",
                  "outlineViewItemDidCollapse:"},
}};

// A data source's count, read leniently: anything but a number counts as none.
std::int64_t countFrom(const objc::Value& answer) { return answer.isNumber() ? std::max<std::int64_t>(0, answer.int64Value()) : 0; }

// Compares by identity, so an item counts as kept only if the data source hands out the same one
// again.
bool contains(const std::vector<objc::Value>& items, const objc::Value& item) {
  return std::any_of(items.begin(), items.end(), [&](const objc::Value& kept) { return identical(kept, item); });
}

}  // namespace

// What an outline's animator answers: expansions and collapses marked animated, and the view's
// setters.
class OutlineViewAnimator final : public objc::Object {
 public:
  // The weak reference keeps an animator from holding its outline alive; calls made after the
  // outline has gone do nothing.
  explicit OutlineViewAnimator(objc::Weak<OutlineView> outline) : outline_(std::move(outline)) {}
  OBJC_OBJECT
  void expand(const objc::Value& item, bool children) const {
    // The last argument marks the change as animated in the outline's record of expansion changes.
    if (const auto outline = outline_.lock()) outline->changeExpansion(item, true, children, true);
  }
  void collapse(const objc::Value& item, bool children) const {
    if (const auto outline = outline_.lock()) outline->changeExpansion(item, false, children, true);
  }
  void setAlphaValue(double alpha) const {
    if (const auto outline = outline_.lock()) outline->setAlphaValue(alpha);
  }
  void setFrame(Rect frame) const {
    if (const auto outline = outline_.lock()) outline->setFrame(frame);
  }
  void setHidden(bool hidden) const {
    if (const auto outline = outline_.lock()) outline->setHidden(hidden);
  }

 private:
  objc::Weak<OutlineView> outline_;
};

OBJC_CLASS(OutlineViewAnimator, "NSOutlineViewAnimator",
           .instanceMethods = {
               {"expandItem:", [](OutlineViewAnimator& self, const objc::Value& item) { self.expand(item, false); }},
               {"expandItem:expandChildren:", &OutlineViewAnimator::expand},
               {"collapseItem:", [](OutlineViewAnimator& self, const objc::Value& item) { self.collapse(item, false); }},
               {"collapseItem:collapseChildren:", &OutlineViewAnimator::collapse},
               {"setAlphaValue:", &OutlineViewAnimator::setAlphaValue},
               {"setFrame:", &OutlineViewAnimator::setFrame},
               {"setHidden:", &OutlineViewAnimator::setHidden},
           });

// The one-argument expand and collapse selectors use the C++ default for children.
// draggingUpdated: shares draggingEntered:, so a drop is proposed afresh on each move.
OBJC_CLASS(OutlineView, "NSOutlineView", .alloc = objc::allocate<OutlineView>, .superclass = "NSTableView",
           .instanceMethods = {
               {"itemAtRow:", &OutlineView::itemAtRow},
               {"rowForItem:", &OutlineView::rowForItem},
               {"parentForItem:", &OutlineView::parentForItem},
               {"levelForItem:", &OutlineView::levelForItem},
               {"levelForRow:", &OutlineView::levelForRow},
               {"isExpandable:", &OutlineView::isExpandable},
               {"isItemExpanded:", &OutlineView::isItemExpanded},
               {"numberOfChildrenOfItem:", &OutlineView::numberOfChildrenOfItem},
               {"child:ofItem:", &OutlineView::childOfItem},
               {"expandItem:", [](OutlineView& self, const objc::Value& item) { self.expandItem(item); }},
               {"expandItem:expandChildren:", &OutlineView::expandItem},
               {"collapseItem:", [](OutlineView& self, const objc::Value& item) { self.collapseItem(item); }},
               {"collapseItem:collapseChildren:", &OutlineView::collapseItem},
               {"indentationPerLevel", &OutlineView::indentationPerLevel},
               {"setIndentationPerLevel:", &OutlineView::setIndentationPerLevel},
               {"frameOfOutlineCellAtRow:", &OutlineView::frameOfOutlineCellAtRow},
               {"beginUpdates", &OutlineView::beginUpdates},
               {"endUpdates", &OutlineView::endUpdates},
               {"draggingSession:sourceOperationMaskForDraggingContext:",
                [](OutlineView& self, const objc::Value&, std::int64_t context) {
                  return self.draggingSourceOperationMask(static_cast<DraggingContext>(context));
                }},
               {"draggingDestinationFeedbackStyle", &OutlineView::draggingDestinationFeedbackStyle},
               {"setDraggingDestinationFeedbackStyle:", &OutlineView::setDraggingDestinationFeedbackStyle},
               {"setDropItem:dropChildIndex:", &OutlineView::setDropItem},
               {"draggingEntered:", &OutlineView::draggingEntered},
               {"draggingUpdated:", &OutlineView::draggingEntered},
               {"draggingExited:", &OutlineView::draggingExited},
               {"performDragOperation:", &OutlineView::performDragOperation},
           });

OutlineView::OutlineView() : OutlineView(Rect{}) {}

OutlineView::OutlineView(Rect frame) : TableView(frame), root_(std::make_unique<Node>()) {}

// Defined here because destroying root_ needs the complete Node type.
OutlineView::~OutlineView() = default;

objc::Id OutlineView::animator() {
  NS_MAIN_THREAD_ONLY();
  return std::make_shared<OutlineViewAnimator>(std::static_pointer_cast<OutlineView>(self()));
}

// The tree.

std::int64_t OutlineView::numberOfRowsFromDataSource() {
  // Skipped during relayout(). The open items are gathered before the old tree is dropped, as its
  // nodes are the record of what was open. An open item below a closed one is not visited, so it
  // comes back closed.
  if (!keepTree_) {
    std::vector<objc::Value> expanded;
    const auto collect = [&](auto& self, const Node& node) -> void {
      for (const auto& child : node.children)
        if (child->expanded) {
          expanded.push_back(child->item);
          self(self, *child);
        }
    };
    collect(collect, *root_);
    root_ = std::make_unique<Node>();
    loadChildren(*root_, expanded);
  }
  // Holds plain pointers into the tree, so it has to be refilled whenever nodes are replaced,
  // opened or closed.
  shown_.clear();
  // Walks depth first, each item before its children. With A open over A1 and A2, and B beside it,
  // the rows are A, A1, A2, B and the count is 4.
  const auto show = [&](auto& self, const Node& node) -> void {
    for (const auto& child : node.children) {
      shown_.push_back(child.get());
      if (child->expanded) self(self, *child);
    }
  };
  show(show, *root_);
  return static_cast<std::int64_t>(shown_.size());
}

// Replaces a node's children with what the data source answers now, then goes down into those that
// are in keepExpanded. The old child nodes are destroyed, so pointers to them, including those in
// shown_, must not be used until the rows are laid out again.
void OutlineView::loadChildren(Node& node, const std::vector<objc::Value>& keepExpanded) {
  node.children.clear();
  const objc::Value source(dataSource());
  if (source.isNil() || !objc::respondsToSelector(source, "outlineView:numberOfChildrenOfItem:") ||
      !objc::respondsToSelector(source, "outlineView:child:ofItem:"))
    return;
  const objc::Value me(self());
  const std::int64_t count = countFrom(objc::send(source, "outlineView:numberOfChildrenOfItem:", me, node.item));
  for (std::int64_t index = 0; index < count; ++index) {
    auto child = std::make_unique<Node>();
    child->item = objc::send(source, "outlineView:child:ofItem:", me, index, node.item);
    child->parent = &node;
    child->level = node.level + 1;
    node.children.push_back(std::move(child));
  }
  for (auto& child : node.children) {
    // An item that was open but is no longer expandable comes back closed.
    if (!contains(keepExpanded, child->item) || !isExpandable(child->item)) continue;
    // An item among its own ancestors (a cyclic data source) stays closed.
    bool cycle = false;
    // The walk begins at the child's parent and leaves out the root, which stands for no item. If
    // A holds B and B holds A, with both open before, the inner A meets the outer one and the
    // loading ends there.
    for (const Node* up = &node; up && !cycle; up = up->parent) cycle = up->parent && identical(up->item, child->item);
    if (cycle) continue;
    child->expanded = true;
    loadChildren(*child, keepExpanded);
  }
}

void OutlineView::relayout() {
  // The selection is remembered by item because row numbers shift: opening row 0 with two children
  // moves a selected row 1 to row 3. If the item is no longer shown, the selection becomes -1.
  const objc::Value selected = itemAtRow(selectedRow());
  // Set around the reload so that the rows are counted from the existing tree, without asking the
  // data source for children.
  keepTree_ = true;
  reloadData();
  keepTree_ = false;
  selectRow(selected.isNil() ? -1 : rowForItem(selected));
}

// Finds an item by identity among the shown rows. An item inside a collapsed parent is not found,
// and one that appears twice gives its first row; the item lookups below share both rules.
OutlineView::Node* OutlineView::shownNode(const objc::Value& item) const {
  if (item.isNil()) return nullptr;
  for (Node* node : shown_)
    if (identical(node->item, item)) return node;
  return nullptr;
}

objc::Value OutlineView::itemAtRow(std::int64_t row) const {
  NS_MAIN_THREAD_ONLY();
  if (row < 0 || row >= static_cast<std::int64_t>(shown_.size())) return {};
  return shown_[static_cast<std::size_t>(row)]->item;
}

std::int64_t OutlineView::rowForItem(const objc::Value& item) const {
  NS_MAIN_THREAD_ONLY();
  const Node* node = shownNode(item);
  if (!node) return -1;
  return static_cast<std::int64_t>(std::find(shown_.begin(), shown_.end(), node) - shown_.begin());
}

objc::Value OutlineView::parentForItem(const objc::Value& item) const {
  NS_MAIN_THREAD_ONLY();
  const Node* node = shownNode(item);
  // A top-level item's parent is the root, whose item is nil, so it answers nil just as an unknown
  // item does.
  return node && node->parent ? node->parent->item : objc::Value();
}

std::int64_t OutlineView::levelForItem(const objc::Value& item) const {
  NS_MAIN_THREAD_ONLY();
  const Node* node = shownNode(item);
  return node ? node->level : -1;
}

std::int64_t OutlineView::levelForRow(std::int64_t row) const {
  NS_MAIN_THREAD_ONLY();
  if (row < 0 || row >= static_cast<std::int64_t>(shown_.size())) return -1;
  return shown_[static_cast<std::size_t>(row)]->level;
}

bool OutlineView::isExpandable(const objc::Value& item) const {
  NS_MAIN_THREAD_ONLY();
  const objc::Value source(dataSource());
  // Asked of the data source each time rather than stored in the node; a missing method or an
  // answer that is not a number means no.
  if (item.isNil() || source.isNil() || !objc::respondsToSelector(source, "outlineView:isItemExpandable:")) return false;
  const auto answer = objc::send(source, "outlineView:isItemExpandable:", objc::Value(self()), item);
  return answer.isNumber() && answer.boolValue();
}

bool OutlineView::isItemExpanded(const objc::Value& item) const {
  NS_MAIN_THREAD_ONLY();
  // Nil stands for the root, whose children are always shown.
  if (item.isNil()) return true;
  const Node* node = shownNode(item);
  return node && node->expanded;
}

std::int64_t OutlineView::numberOfChildrenOfItem(const objc::Value& item) const {
  NS_MAIN_THREAD_ONLY();
  // Counts the children already loaded, so an item that has not been opened yet gives 0 even if
  // the data source has some for it.
  const Node* node = item.isNil() ? root_.get() : shownNode(item);
  return node ? static_cast<std::int64_t>(node->children.size()) : 0;
}

objc::Value OutlineView::childOfItem(std::int64_t index, const objc::Value& item) const {
  NS_MAIN_THREAD_ONLY();
  const Node* node = item.isNil() ? root_.get() : shownNode(item);
  if (!node || index < 0 || index >= static_cast<std::int64_t>(node->children.size())) return {};
  return node->children[static_cast<std::size_t>(index)]->item;
}

// Expanding and collapsing.

void OutlineView::notify(const char* name, const char* delegateSelector, const objc::Value& item) {
  // The delegate hears the notification directly before the notification center posts the same
  // object, with the item under the NSObject key.
  auto notification = Notification::make(name, objc::Value(self()), objc::Dictionary{{"NSObject", item}});
  const objc::Value delegate(this->delegate());
  if (!delegate.isNil() && objc::respondsToSelector(delegate, delegateSelector))
    objc::send(delegate, delegateSelector, notification);
  NotificationCenter::defaultCenter()->post(notification);
}

bool OutlineView::delegateAllows(const char* selector, const objc::Value& item) const {
  const objc::Value delegate(this->delegate());
  // Having no opinion permits, but a delegate that does answer must answer with a true number.
  if (delegate.isNil() || !objc::respondsToSelector(delegate, selector)) return true;
  const auto answer = objc::send(delegate, selector, objc::Value(self()), item);
  return answer.isNumber() && answer.boolValue();
}

void OutlineView::changeExpansion(const objc::Value& item, bool expand, bool recursive, bool animated) {
  NS_MAIN_THREAD_ONLY();
  std::vector<objc::Value> items;
  if (item.isNil()) {
    // Nil means every top-level item. The items are copied first, since opening one can lead to
    // the list being rebuilt.
    for (const auto& child : root_->children) items.push_back(child->item);
  } else {
    items.push_back(item);
  }
  bool changed = false;
  for (const auto& one : items) {
    // Each step may change the tree (a delegate collapsing others), so the node is looked up anew.
    Node* node = shownNode(one);
    if (!node) continue;
    changed = true;
    if (expand)
      expandNode(*node, recursive, animated);
    else
      collapseNode(*node, recursive, animated);
  }
  if (changed) relayout();
}

void OutlineView::expandNode(Node& node, bool recursive, bool animated) {
  // Opens a closed item in steps: announce, find it again, load its children, mark it open, lay
  // out, announce again. An item that is already open goes straight to its children when
  // recursive, with no notification of its own.
  if (!node.expanded && isExpandable(node.item)) {
    // Copied because the node may be gone once the delegate has run.
    const objc::Value item = node.item;
    notify(itemWillExpandNotification, "outlineViewItemWillExpand:", item);
    // The delegate may have reloaded or collapsed meanwhile: find the item again.
    relayout();
    Node* again = shownNode(item);
    if (!again) return;
    // Left empty, so the children arrive closed even if some were open before the item was last
    // collapsed.
    std::vector<objc::Value> keep;
    loadChildren(*again, keep);
    again->expanded = true;
    // Recorded before the layout, so the change is already on the list when the reload runs.
    expansionChanges_.push_back({item, true, animated});
    relayout();
    notify(itemDidExpandNotification, "outlineViewItemDidExpand:", item);
    if (!recursive) return;
    if (Node* expanded = shownNode(item)) {
      std::vector<objc::Value> children;
      // Children are carried as items and looked up one at a time, because opening one runs
      // delegate code that may remove the next.
      for (const auto& child : expanded->children) children.push_back(child->item);
      for (const auto& child : children)
        if (Node* shown = shownNode(child)) expandNode(*shown, true, animated);
    }
    return;
  }
  if (node.expanded && recursive) {
    std::vector<objc::Value> children;
    for (const auto& child : node.children) children.push_back(child->item);
    for (const auto& child : children)
      if (Node* shown = shownNode(child)) expandNode(*shown, true, animated);
  }
}

void OutlineView::collapseNode(Node& node, bool recursive, bool animated) {
  if (recursive)
    for (const auto& child : node.children)
      if (child->expanded) collapseNode(*child, true, animated);
  if (!node.expanded) return;
  const objc::Value item = node.item;
  notify(itemWillCollapseNotification, "outlineViewItemWillCollapse:", item);
  // The delegate may have removed or closed the item during the first notification; then nothing
  // is recorded and no second notification follows.
  if (Node* again = shownNode(item); again && again->expanded) {
    again->expanded = false;
    expansionChanges_.push_back({item, false, animated});
    relayout();
    notify(itemDidCollapseNotification, "outlineViewItemDidCollapse:", item);
  }
}

void OutlineView::setIndentationPerLevel(double indentation) {
  NS_MAIN_THREAD_ONLY();
  // Negative, infinite and NaN values are ignored and the old indentation stays.
  if (!std::isfinite(indentation) || indentation < 0) return;
  indentationPerLevel_ = indentation;
  relayout();
}

bool OutlineView::isGroupRow(std::int64_t row) const {
  NS_MAIN_THREAD_ONLY();
  const objc::Value item = itemAtRow(row);
  const objc::Value delegate(this->delegate());
  if (item.isNil() || delegate.isNil() || !objc::respondsToSelector(delegate, "outlineView:isGroupItem:")) return false;
  const auto answer = objc::send(delegate, "outlineView:isGroupItem:", objc::Value(self()), item);
  return answer.isNumber() && answer.boolValue();
}

bool OutlineView::shouldSelectRow(std::int64_t row) const {
  NS_MAIN_THREAD_ONLY();
  const objc::Value item = itemAtRow(row);
  if (item.isNil()) return false;
  // The delegate is asked just while a click or key press is being handled, so a selection made by
  // code, such as the one relayout() restores, is not refused.
  return !userSelects_ || delegateAllows("outlineView:shouldSelectItem:", item);
}

Rect OutlineView::frameOfOutlineCellAtRow(std::int64_t row) const {
  NS_MAIN_THREAD_ONLY();
  const objc::Value item = itemAtRow(row);
  // An empty rectangle means no triangle, and as it contains no point, mouseDown() treats a click
  // there as an ordinary one.
  if (item.isNil() || isGroupRow(row) || !isExpandable(item)) return {};
  const Rect rowRect = rectOfRow(row);
  // At level 2 with an indentation of 16 the triangle starts at 32.
  return {indentationPerLevel_ * static_cast<double>(levelForRow(row)), rowRect.minY(), outlineCellWidth, rowRect.height()};
}

// The table's questions, answered from the tree.

objc::Ref<View> OutlineView::viewFromDelegate(std::int64_t column, std::int64_t row) {
  const objc::Value delegate(this->delegate());
  if (delegate.isNil() || !objc::respondsToSelector(delegate, "outlineView:viewForTableColumn:item:")) return nullptr;
  // A group row is one view across the row, asked with no column.
  const bool group = isGroupRow(row);
  // Column 0 supplies the single view of a group row; the other columns get none.
  if (group && column > 0) return nullptr;
  const auto& columns = tableColumns();
  const objc::Value tableColumn = group || column >= static_cast<std::int64_t>(columns.size())
                                      ? objc::Value()
                                      : objc::Value(columns[static_cast<std::size_t>(column)]);
  const auto answer = objc::send(delegate, "outlineView:viewForTableColumn:item:", objc::Value(self()), tableColumn,
                                 itemAtRow(row));
  const auto* object = answer.object();
  // An answer that is not a view counts as none.
  return object ? std::dynamic_pointer_cast<View>(*object) : nullptr;
}

double OutlineView::heightOfRow(std::int64_t row) {
  const objc::Value delegate(this->delegate());
  if (delegate.isNil() || !objc::respondsToSelector(delegate, "outlineView:heightOfRowByItem:")) return rowHeight();
  const auto answer = objc::send(delegate, "outlineView:heightOfRowByItem:", objc::Value(self()), itemAtRow(row));
  return answer.isNumber() ? answer.doubleValue() : rowHeight();
}

Rect OutlineView::cellFrame(std::int64_t column, std::int64_t row) const {
  const Rect frame = TableView::cellFrame(column, row);
  if (column != 0 || isGroupRow(row)) return frame;
  // The first column gives way to the indentation and the triangle. The shift is capped at the
  // cell's width, so a deep level in a narrow column leaves a width of 0 and not a negative one.
  const double indent = std::min(frame.width(), indentationPerLevel_ * static_cast<double>(levelForRow(row)) + outlineCellWidth);
  return {frame.minX() + indent, frame.minY(), frame.width() - indent, frame.height()};
}

// Clicks and drags.

void OutlineView::toggleFromTriangle(std::int64_t row) {
  // The "should" questions are put to the delegate here, for clicks on the triangle;
  // changeExpansion() itself does not ask them.
  const objc::Value item = itemAtRow(row);
  if (isItemExpanded(item)) {
    if (delegateAllows("outlineView:shouldCollapseItem:", item)) collapseItem(item);
  } else if (delegateAllows("outlineView:shouldExpandItem:", item)) {
    expandItem(item);
  }
}

void OutlineView::mouseDown(const objc::Ref<Event>& event) {
  NS_MAIN_THREAD_ONLY();
  // Reset before the early returns, so a drag after a press on a disabled outline or on a triangle
  // starts nothing.
  pressedRow_ = -1;
  dragging_ = false;
  if (!isEnabled() || !event) return;
  const Point point = convertPointFromView(event->locationInWindow(), nullptr);
  const std::int64_t row = rowAtPoint(point);
  // A press on the triangle ends here and leaves the selection alone.
  if (row >= 0 && frameOfOutlineCellAtRow(row).contains(point)) {
    toggleFromTriangle(row);
    return;
  }
  pressedRow_ = row;
  // Lets shouldSelectRow() consult the delegate for the time the table handles the press, and no
  // longer.
  userSelects_ = true;
  TableView::mouseDown(event);
  userSelects_ = false;
}

void OutlineView::keyDown(const objc::Ref<Event>& event) {
  NS_MAIN_THREAD_ONLY();
  userSelects_ = true;
  TableView::keyDown(event);
  userSelects_ = false;
}

void OutlineView::mouseDragged(const objc::Ref<Event>& event) {
  NS_MAIN_THREAD_ONLY();
  if (!isEnabled() || dragging_ || pressedRow_ < 0) return;
  // Set before the data source is asked, so a refusal holds until the next press and is not asked
  // about again on every move.
  dragging_ = true;
  const objc::Value source(dataSource());
  const objc::Value item = itemAtRow(pressedRow_);
  if (source.isNil() || item.isNil() || !objc::respondsToSelector(source, "outlineView:writeItems:toPasteboard:")) return;
  const auto pasteboard = Pasteboard::withName(PasteboardNameDrag);
  // Emptied first, so the items read back below are those written for this drag.
  pasteboard->clearContents();
  const auto wrote = objc::send(source, "outlineView:writeItems:toPasteboard:", objc::Value(self()), objc::Array{item},
                                pasteboard);
  if (!wrote.isNumber() || !wrote.boolValue()) return;
  std::vector<objc::Ref<DraggingItem>> items;
  for (const auto& written : pasteboard->pasteboardItems()) {
    auto dragged = DraggingItem::make(objc::Value(written));
    // Every pasteboard item starts from the pressed row's rectangle, even if the data source wrote
    // several for it.
    dragged->setDraggingFrame(rectOfRow(pressedRow_));
    items.push_back(std::move(dragged));
  }
  DraggingSession::begin(items, event, self(), false);
}

void OutlineView::endUpdates() {
  NS_MAIN_THREAD_ONLY();
  // An unmatched call is ignored, so the depth does not go below 0.
  if (updateDepth_ > 0) --updateDepth_;
}

// Drag and drop.

std::uint64_t OutlineView::draggingSourceOperationMask(DraggingContext context) const {
  NS_MAIN_THREAD_ONLY();
  // Other applications are offered a copy and nothing else.
  return context == DraggingContext::withinApplication ? DragOperation::every : DragOperation::copy;
}

void OutlineView::setDropItem(const objc::Value& item, std::int64_t childIndex) {
  NS_MAIN_THREAD_ONLY();
  // A data source can call this while validating to redirect the drop, as proposeDrop() stores its
  // own proposal before asking and acceptProposedDrop() reads what is stored.
  dropItem_ = item;
  dropChildIndex_ = childIndex;
}

std::uint64_t OutlineView::proposeDrop(const objc::Ref<DraggingInfo>& info, const objc::Value& item,
                                       std::int64_t childIndex) {
  NS_MAIN_THREAD_ONLY();
  dropItem_ = item;
  dropChildIndex_ = childIndex;
  // Cleared first, so a proposal that cannot be validated also withdraws the approval of the one
  // before.
  lastOperation_ = DragOperation::none;
  const objc::Value source(dataSource());
  if (!info || source.isNil() || !objc::respondsToSelector(source, "outlineView:validateDrop:proposedItem:proposedChildIndex:"))
    return lastOperation_;
  const auto answer = objc::send(source, "outlineView:validateDrop:proposedItem:proposedChildIndex:",
                                 objc::Value(self()), info, item, childIndex);
  // Limited to what the drag's source permits: an answer of 3 against a mask of 1 leaves 1.
  lastOperation_ = answer.isNumber() ? answer.uint64Value() & info->draggingSourceOperationMask() : DragOperation::none;
  return lastOperation_;
}

bool OutlineView::acceptProposedDrop(const objc::Ref<DraggingInfo>& info) {
  NS_MAIN_THREAD_ONLY();
  const bool validated = lastOperation_ != DragOperation::none;
  // Used up before the data source is asked, so each approval serves for one drop.
  lastOperation_ = DragOperation::none;
  const objc::Value source(dataSource());
  if (!validated || !info || source.isNil() || !objc::respondsToSelector(source, "outlineView:acceptDrop:item:childIndex:"))
    return false;
  const auto answer = objc::send(source, "outlineView:acceptDrop:item:childIndex:", objc::Value(self()), info, dropItem_,
                                 dropChildIndex_);
  return answer.isNumber() && answer.boolValue();
}

std::uint64_t OutlineView::draggingEntered(const objc::Ref<DraggingInfo>& info) {
  NS_MAIN_THREAD_ONLY();
  if (!info) return DragOperation::none;
  const Point point = convertPointFromView(info->draggingLocation(), nullptr);
  const std::int64_t row = rowAtPoint(point);
  // Below or beside the rows the drop goes to the end of the top level.
  if (row < 0) return proposeDrop(info, {}, static_cast<std::int64_t>(root_->children.size()));
  const Node* node = shown_[static_cast<std::size_t>(row)];
  // Never null here, as shown_ does not include the root.
  const Node* parent = node->parent;
  const auto index = static_cast<std::int64_t>(
      std::find_if(parent->children.begin(), parent->children.end(), [&](const auto& child) { return child.get() == node; }) -
      parent->children.begin());
  const Rect rect = rectOfRow(row);
  // The row is split into a quarter, a half and a quarter. For a row from 40 to 60, a point at 44
  // gives 0.2 and drops before the item, 50 gives 0.5 and drops on it, and 56 gives 0.8 and drops
  // after it.
  const double fraction = (point.y - rect.minY()) / rect.height();
  if (fraction < 0.25) return proposeDrop(info, parent->item, index);
  if (fraction >= 0.75) {
    // The gap under an open item lies above its first child, so the drop goes in there at index 0
    // and not after the item among its siblings.
    if (node->expanded && !node->children.empty()) return proposeDrop(info, node->item, 0);
    return proposeDrop(info, parent->item, index + 1);
  }
  return proposeDrop(info, node->item, dropOnItemIndex);
}

bool OutlineView::performDragOperation(const objc::Ref<DraggingInfo>& info) {
  NS_MAIN_THREAD_ONLY();
  return acceptProposedDrop(info);
}

}  // namespace ns
