#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/AppKit/Dragging.h"
#include "Platform/AppKit/TableView.h"

namespace ns {

// A table whose rows are a tree of items (NSOutlineView): the data source answers children by item
// (nil for the root), the delegate views, heights, group items and what may be selected, expanded
// or collapsed. Items are told apart by identity. An item's children are asked when it is expanded
// and on every reload, so an expanded item stays expanded while the data source still offers it.
// A click on a disclosure triangle toggles its item, and a press followed by a drag asks the data
// source to write the row's item for a drag.
class OutlineView : public TableView {
 public:
  static constexpr const char* itemWillExpandNotification = "NSOutlineViewItemWillExpandNotification";
  static constexpr const char* itemDidExpandNotification = "NSOutlineViewItemDidExpandNotification";
  static constexpr const char* itemWillCollapseNotification = "NSOutlineViewItemWillCollapseNotification";
  static constexpr const char* itemDidCollapseNotification = "NSOutlineViewItemDidCollapseNotification";
  // The child index of a drop onto an item rather than between its children.
  static constexpr std::int64_t dropOnItemIndex = -1;
  // The width of a disclosure triangle.
  static constexpr double outlineCellWidth = 16;

  // One expansion or collapse, as the user would see it: animated when asked through the animator.
  struct ExpansionChange {
    objc::Value item;
    bool expanded;
    bool animated;
  };

  OutlineView();
  explicit OutlineView(Rect frame);
  ~OutlineView() override;
  static objc::Ref<OutlineView> make(Rect frame = {}) { return std::make_shared<OutlineView>(frame); }
  OBJC_OBJECT

  // The tree as shown.
  objc::Value itemAtRow(std::int64_t row) const;
  // -1 when the item is not shown (under a collapsed item, or not in the tree).
  std::int64_t rowForItem(const objc::Value& item) const;
  // Nil for a top-level item and for one that is not shown.
  objc::Value parentForItem(const objc::Value& item) const;
  // -1 for an item that is not shown.
  std::int64_t levelForItem(const objc::Value& item) const;
  std::int64_t levelForRow(std::int64_t row) const;
  bool isExpandable(const objc::Value& item) const;
  bool isItemExpanded(const objc::Value& item) const;
  // The children the outline read last for a shown item (nil: the root).
  std::int64_t numberOfChildrenOfItem(const objc::Value& item) const;
  objc::Value childOfItem(std::int64_t index, const objc::Value& item) const;
  // Expanding an item that is not shown, or not expandable, does nothing; nil stands for every
  // top-level item.
  void expandItem(const objc::Value& item, bool expandChildren = false) { changeExpansion(item, true, expandChildren, false); }
  void collapseItem(const objc::Value& item, bool collapseChildren = false) { changeExpansion(item, false, collapseChildren, false); }
  // What the outline expanded and collapsed, oldest first.
  const std::vector<ExpansionChange>& expansionChanges() const { NS_MAIN_THREAD_ONLY(); return expansionChanges_; }
  // Answers expandItem: and collapseItem: (animated), besides the view's animated setters.
  objc::Id animator() override;

  double indentationPerLevel() const { NS_MAIN_THREAD_ONLY(); return indentationPerLevel_; }
  void setIndentationPerLevel(double indentation);
  // The disclosure triangle of an expandable row that is not a group row; the zero rectangle
  // otherwise.
  Rect frameOfOutlineCellAtRow(std::int64_t row) const;

  // A click or a key selects only what the delegate's "outlineView:shouldSelectItem:" allows; a
  // selection made in code is not asked.
  bool isGroupRow(std::int64_t row) const override;
  bool shouldSelectRow(std::int64_t row) const override;
  void mouseDown(const objc::Ref<Event>& event) override;
  void mouseDragged(const objc::Ref<Event>& event) override;
  void keyDown(const objc::Ref<Event>& event) override;

  // Changes between these are one batch on the platform; here they only nest.
  void beginUpdates() { NS_MAIN_THREAD_ONLY(); ++updateDepth_; }
  void endUpdates();
  std::int64_t updateDepth() const { NS_MAIN_THREAD_ONLY(); return updateDepth_; }

  // Drag and drop. As a source the outline allows every operation within the application and
  // copying outside it.
  std::uint64_t draggingSourceOperationMask(DraggingContext context) const;
  // The platform's feedback styles: none -1, regular 0, source list 1, gap 2.
  std::int64_t draggingDestinationFeedbackStyle() const { NS_MAIN_THREAD_ONLY(); return feedbackStyle_; }
  void setDraggingDestinationFeedbackStyle(std::int64_t style) { NS_MAIN_THREAD_ONLY(); feedbackStyle_ = style; }
  // Retargets the drop being validated.
  void setDropItem(const objc::Value& item, std::int64_t childIndex);
  const objc::Value& dropItem() const { NS_MAIN_THREAD_ONLY(); return dropItem_; }
  std::int64_t dropChildIndex() const { NS_MAIN_THREAD_ONLY(); return dropChildIndex_; }
  // A drop proposed onto an item (dropOnItemIndex) or between its children: the data source's
  // "outlineView:validateDrop:proposedItem:proposedChildIndex:" answers the operation, and may
  // retarget it. Accepting goes to "outlineView:acceptDrop:item:childIndex:" with the drop's
  // target, only after a validation that gave an operation.
  std::uint64_t proposeDrop(const objc::Ref<DraggingInfo>& info, const objc::Value& item, std::int64_t childIndex);
  bool acceptProposedDrop(const objc::Ref<DraggingInfo>& info);
  // The destination's side of a drop at a point, as the platform proposes it from the pointer: on
  // a row's middle half a drop onto its item, on its upper or lower quarter between it and its
  // neighbour, below the rows after the last top-level item.
  std::uint64_t draggingEntered(const objc::Ref<DraggingInfo>& info);
  void draggingExited(const objc::Ref<DraggingInfo>&) { NS_MAIN_THREAD_ONLY(); lastOperation_ = DragOperation::none; }
  bool performDragOperation(const objc::Ref<DraggingInfo>& info);

 protected:
  std::int64_t numberOfRowsFromDataSource() override;
  objc::Ref<View> viewFromDelegate(std::int64_t column, std::int64_t row) override;
  double heightOfRow(std::int64_t row) override;
  Rect cellFrame(std::int64_t column, std::int64_t row) const override;

 private:
  struct Node;
  friend class OutlineViewAnimator;

  void changeExpansion(const objc::Value& item, bool expand, bool recursive, bool animated);
  void expandNode(Node& node, bool recursive, bool animated);
  void collapseNode(Node& node, bool recursive, bool animated);
  void loadChildren(Node& node, const std::vector<objc::Value>& keepExpanded);
  void relayout();
  Node* shownNode(const objc::Value& item) const;
  void notify(const char* name, const char* delegateSelector, const objc::Value& item);
  bool delegateAllows(const char* selector, const objc::Value& item) const;
  void toggleFromTriangle(std::int64_t row);

  std::unique_ptr<Node> root_;
  std::vector<Node*> shown_;
  bool keepTree_ = false;
  double indentationPerLevel_ = 16;
  std::vector<ExpansionChange> expansionChanges_;
  bool userSelects_ = false;
  std::int64_t pressedRow_ = -1;
  bool dragging_ = false;
  std::int64_t updateDepth_ = 0;
  std::int64_t feedbackStyle_ = 0;
  objc::Value dropItem_;
  std::int64_t dropChildIndex_ = dropOnItemIndex;
  std::uint64_t lastOperation_ = DragOperation::none;
};

}  // namespace ns
