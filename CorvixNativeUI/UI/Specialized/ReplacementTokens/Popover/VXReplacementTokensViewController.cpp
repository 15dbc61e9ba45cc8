/*
 * Feeds a tree of tokens to an outline view as its data source and delegate, and turns keys,
 * hovering and clicks into a selection, a group toggle or a choice. Each node is wrapped in one
 * item object, and the outline is given those same objects every time, so a row can be found again
 * from its item. viewDidLoad ties the outline to the controller and the destructor unties it.
 * Clicks and Return both end in choose, which flashes a token's row before it tells the
 * controller's delegate.
 */
#include "CorvixNativeUI/UI/Specialized/ReplacementTokens/Popover/VXReplacementTokensViewController.h"

#include "Platform/AppKit/TableCellView.h"
#include "Platform/Base/Fatal.h"
#include "Platform/Dispatch/Clock.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace {

using V = VXReplacementTokensViewController;
using Item = objc::Ref<VXReplacementTokensOutlineItem>;

// Null for nil and for an object of another class, so callers have to check the result.
Item itemOf(const objc::Value& value) {
  const objc::Id* object = value.object();
  return object ? std::dynamic_pointer_cast<VXReplacementTokensOutlineItem>(*object) : nullptr;
}

// Most entries drop the outline argument, as the controller serves a single outline. Answering
// false for isGroupItem keeps token groups looking like ordinary rows instead of AppKit's group
// rows.
std::vector<objc::MethodDef> methods() {
  return {
      objc::unavailableInit(),
      objc::unavailableArchiveInit(),
      {"viewDidLoad", &V::viewDidLoad},
      {"outlineView", &V::outlineView},
      {"outlineView:numberOfChildrenOfItem:",
       [](V& self, const objc::Value&, const objc::Value& item) { return self.numberOfChildrenOfItem(item); }},
      {"outlineView:child:ofItem:",
       [](V& self, const objc::Value&, std::int64_t index, const objc::Value& item) { return self.childOfItem(index, item); }},
      {"outlineView:isItemExpandable:", [](V& self, const objc::Value&, const objc::Value& item) { return self.isGroup(item); }},
      {"outlineView:shouldExpandItem:", [](V& self, const objc::Value&, const objc::Value& item) { return self.isGroup(item); }},
      {"outlineView:isGroupItem:", [](V&, const objc::Value&, const objc::Value&) { return false; }},
      {"outlineView:shouldSelectItem:",
       [](V& self, const objc::Value&, const objc::Value& item) { return self.shouldSelectItem(item); }},
      {"outlineView:heightOfRowByItem:",
       [](V& self, const objc::Value&, const objc::Value& item) { return self.heightOfRowByItem(item); }},
      {"outlineView:viewForTableColumn:item:",
       [](V& self, const objc::Value& outline, const objc::Value&, const objc::Value& item) {
         // A value that is no outline view becomes null here, and viewForItem then returns no
         // view.
         const objc::Id* object = outline.object();
         return self.viewForItem(object ? std::dynamic_pointer_cast<ns::OutlineView>(*object) : nullptr, item);
       }},
      {"outlineViewDidClick:", &V::outlineViewDidClick},
  };
}

}  // namespace

OBJC_CLASS(VXReplacementTokensOutlineItem, "CorvixNativeUI.VXReplacementTokensOutlineItem");

// Wraps the whole subtree at once, so the item objects exist before the outline asks for children
// and stay the same across reloads.
VXReplacementTokensOutlineItem::VXReplacementTokensOutlineItem(const VXReplacementTokenNode& node) : node_(node) {
  for (const auto& child : node.children) children_.push_back(std::make_shared<VXReplacementTokensOutlineItem>(child));
}

OBJC_CLASS(VXReplacementTokensViewController, "CorvixNativeUI.VXReplacementTokensViewController",
           .alloc = objc::allocate<V>, .superclass = "NSViewController", .protocols = {"NSOutlineViewDataSource", "NSOutlineViewDelegate"},
           .instanceMethods = methods());

objc::Ref<V> V::make(const std::vector<VXReplacementTokenNode>& tree, std::string interfaceFile) {
  auto controller = std::make_shared<V>();
  for (const auto& node : tree) controller->items_.push_back(std::make_shared<VXReplacementTokensOutlineItem>(node));
  controller->interfaceFile_ = std::move(interfaceFile);
  return controller;
}

// The outline may outlive the controller, and must not go on calling it through any of these four
// references.
V::~VXReplacementTokensViewController() {
  if (const auto outline = outlineView_.lock()) {
    outline->setDelegate(nullptr);
    outline->setDataSource(nullptr);
    outline->setInputDelegate(nullptr);
    outline->setTarget(nullptr);
  }
}

void V::viewDidLoad() {
  NS_MAIN_THREAD_ONLY();
  // A second call would reload the outline and move the user's selection back to the first token.
  if (didLoad_) return;
  didLoad_ = true;
  const auto outline = outlineView();
  if (!outline) return;
  outline->setTarget(self());
  outline->setAction("outlineViewDidClick:");
  outline->setDataSource(self());
  outline->setDelegate(self());
  outline->setInputDelegate(std::static_pointer_cast<V>(self()));
  outline->reloadData();
  // Has to follow reloadData: until the outline knows its rows, rowForItem finds none and nothing
  // would be selected.
  selectItem(edgeToken(true));
}

std::int64_t V::numberOfChildrenOfItem(const objc::Value& item) const {
  // A nil item stands for the invisible root, whose children are the top-level entries.
  if (item.isNil()) return static_cast<std::int64_t>(items_.size());
  const auto parent = itemOf(item);
  return parent ? static_cast<std::int64_t>(parent->children().size()) : 0;
}

objc::Value V::childOfItem(std::int64_t index, const objc::Value& item) const {
  const auto parent = itemOf(item);
  // The last arm is a temporary, so the whole expression yields a copy of the list, which the
  // reference keeps alive until the function returns.
  const auto& list = item.isNil() ? items_ : parent ? parent->children() : std::vector<Item>{};
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return {};
  return objc::Value(list[static_cast<std::size_t>(index)]);
}

bool V::isGroup(const objc::Value& item) const {
  const auto entry = itemOf(item);
  return entry && entry->kind() == VXReplacementTokenClass::group;
}

// Governs selection by the outline itself, so a click on a group toggles it without selecting it.
// Hovering and the arrows go through selectRow instead and do land on groups.
bool V::shouldSelectItem(const objc::Value& item) const {
  const auto entry = itemOf(item);
  return entry && entry->kind() == VXReplacementTokenClass::insertable;
}

// Goes by kind alone, so a separator with an image is 10 high as well.
double V::heightOfRowByItem(const objc::Value& item) const {
  const auto entry = itemOf(item);
  return entry && entry->kind() == VXReplacementTokenClass::separator ? 10.0 : 22.0;
}

objc::Ref<ns::View> V::viewForItem(const objc::Ref<ns::OutlineView>& outline, const objc::Value& item) {
  NS_MAIN_THREAD_ONLY();
  const auto entry = itemOf(item);
  if (!entry) ns::fatal("Unknown type of item");
  if (!outline) return nullptr;
  const auto& node = entry->node();
  const bool separator = entry->kind() == VXReplacementTokenClass::separator;
  // An image takes precedence over being a separator, so an entry with both gets the image cell.
  const char* identifier = node.image ? dataCellWithImageIdentifier : separator ? separatorIdentifier : dataCellIdentifier;
  const auto view = outline->makeViewWithIdentifier(identifier, nullptr);
  if (!view) ns::fatal(std::string("Failed to make view for identifier \"") + identifier + "\"");
  // Leaves a separator's cell unfilled, even when it is the image cell and the node has a name.
  if (separator) return view;
  if (const auto cell = std::dynamic_pointer_cast<ns::TableCellView>(view)) {
    if (const auto image = cell->imageView()) image->setImage(node.image);
    if (const auto field = cell->textField()) field->setStringValue(node.displayName);
  }
  return view;
}

void V::selectItem(const objc::Value& item) {
  const auto outline = outlineView();
  if (!outline) return;
  if (item.isNil()) {
    outline->selectRow(-1);
    return;
  }
  const std::int64_t row = outline->rowForItem(item);
  // An item inside a closed group has no row; the selection then stays as it is.
  if (row < 0) return;
  outline->selectRow(row);
  outline->scrollRowToVisible(row);
}

// Looks at the top level only and never inside groups. For A, separator, G, separator, B the first
// is A and the last is B; with only groups and separators the result is nil, which selectItem
// takes as clearing the selection.
objc::Value V::edgeToken(bool first) const {
  const auto insertable = [](const Item& entry) { return entry->kind() == VXReplacementTokenClass::insertable; };
  if (first) {
    for (const auto& entry : items_)
      if (insertable(entry)) return objc::Value(entry);
  } else {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
      if (insertable(*it)) return objc::Value(*it);
  }
  return {};
}

void V::selectNextToken(bool forward) {
  const auto outline = outlineView();
  if (!outline) return;
  const std::int64_t selected = outline->selectedRow();
  // With no selection, moving forward starts at the first token and moving back at the last.
  if (selected < 0) {
    selectItem(edgeToken(forward));
    return;
  }
  const std::int64_t step = forward ? 1 : -1;
  // Walks the visible rows past separators. From row 0 of A, separator, G it skips row 1 and
  // selects G at row 2. Running off either end leaves the selection alone, so it does not wrap.
  for (std::int64_t row = selected + step; row >= 0 && row < outline->numberOfRows(); row += step) {
    const auto entry = itemOf(outline->itemAtRow(row));
    if (entry && entry->kind() != VXReplacementTokenClass::separator) {
      selectItem(objc::Value(entry));
      return;
    }
  }
}

void V::choose(const objc::Value& item) {
  const auto entry = itemOf(item);
  const auto outline = outlineView();
  if (!entry || !outline) return;
  switch (entry->kind()) {
    case VXReplacementTokenClass::group: {
      // Going through the animator makes the change animated. The false argument limits it to this
      // group and leaves nested groups in their own state.
      const objc::Value animator(outline->animator());
      if (outline->isItemExpanded(item))
        objc::send(animator, "collapseItem:collapseChildren:", item, false);
      else
        objc::send(animator, "expandItem:expandChildren:", item, false);
      return;
    }
    case VXReplacementTokenClass::separator: return;
    case VXReplacementTokenClass::insertable: break;
  }
  // One blink of the chosen row; keys and the pointer do nothing meanwhile.
  outline->setInputDelegate(nullptr);
  outline->selectRow(-1);
  // Held weakly so that a pending timer does not keep a released picker alive; the flash then
  // simply ends.
  const objc::Weak<V> weak = std::static_pointer_cast<V>(self());
  // The timers are nested, so the row is selected again after one step and the delegate is told
  // after two.
  ns::Clock::shared().schedule(flashStepSeconds, [weak, item] {
    const auto controller = weak.lock();
    if (!controller) return;
    controller->selectItem(item);
    ns::Clock::shared().schedule(flashStepSeconds, [weak, item] {
      // This strong reference keeps the controller alive through the callback, even if the
      // delegate lets go of the picker there, so restoring the input delegate afterwards still
      // works.
      const auto again = weak.lock();
      if (!again) return;
      if (const auto delegate = again->delegate_.lock())
        delegate->replacementTokensViewControllerDidSelectToken(*again, itemOf(item)->node().token);
      if (const auto shown = again->outlineView()) shown->setInputDelegate(again);
    });
  });
}

void V::outlineViewDidClick(const objc::Value&) {
  NS_MAIN_THREAD_ONLY();
  const auto outline = outlineView();
  if (!outline) return;
  const std::int64_t row = outline->clickedRow();
  // clickedRow is -1 for a click outside the rows.
  if (row < 0 || row >= outline->numberOfRows()) return;
  choose(outline->itemAtRow(row));
}

// Groups are let through, so the pointer can select one and Return can then toggle it.
bool V::outlineViewShouldHoverItem(VXReplacementTokensOutlineView&, const objc::Value& item) {
  const auto entry = itemOf(item);
  return entry && entry->kind() != VXReplacementTokenClass::separator;
}

void V::outlineViewDidPressReturn(VXReplacementTokensOutlineView& outline) {
  const std::int64_t row = outline.selectedRow();
  // With nothing selected Return does nothing here, yet the outline still counts the key as
  // handled.
  if (row >= 0) choose(outline.itemAtRow(row));
}

void V::outlineViewDidPressEscape(VXReplacementTokensOutlineView&) {
  // Only asks for closing; the delegate owns the popover and closes it.
  if (const auto delegate = delegate_.lock()) delegate->replacementTokensViewControllerDidRequestClose(*this);
}

void V::outlineViewDidPressCursorUp(VXReplacementTokensOutlineView&) { selectNextToken(false); }

void V::outlineViewDidPressCursorDown(VXReplacementTokensOutlineView&) { selectNextToken(true); }
