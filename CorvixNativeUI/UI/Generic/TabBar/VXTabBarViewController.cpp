/*
 * Keeps an ordered list of tab cells and stands their views edge to edge in a scroll view's
 * document, so a tab's index is its place in the list. Messages from outside bring signed indexes,
 * which cellAt turns into a cell or null; the cells call back with themselves, and indexOfCell
 * finds their place. The cells hold the selected flag, and the delegate that hears of selections
 * and removals may change the list in the middle of either. The view must be loaded before the
 * first tab is added, because the scroll view comes with it.
 */
#include "CorvixNativeUI/UI/Generic/TabBar/VXTabBarViewController.h"

#include <algorithm>

#include "CorvixNativeUI/Desktop/Extensions/AppKit/ViewAdditions.h"
#include "Platform/AppKit/InterfaceBuilders.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Base/Fatal.h"
#include "Platform/Dispatch/Queue.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/SystemLog.h"
#include "Platform/ObjC/Send.h"

namespace {

using C = VXTabBarViewController;

// A caller by message gets a plain integer, so an empty index becomes notFound, the largest 64-bit
// value, and not -1; 0 stays the first tab.
std::int64_t plainIndex(std::optional<std::size_t> index) {
  return index ? static_cast<std::int64_t>(*index) : C::notFound;
}

std::vector<objc::MethodDef> tabBarMethods() {
  // A lambda stands where the message and the member differ: a nil label becomes empty text, an
  // optional index becomes a plain one, and the overloaded removeTab is picked by its index
  // argument.
  return {
      {"initWithNibName:bundle:",
       [](C&, const objc::Value&, const objc::Value&) { ns::fatal("init(nibName:bundle:) is not supported"); }},
      objc::unavailableArchiveInit(),
      {"addTabWithLabel:icon:representedObject:",
       [](C& c, const std::optional<std::string>& label, const objc::Ref<ns::Image>& icon, const objc::Value& object) {
         return c.addTab(label.value_or(""), icon, object);
       }},
      {"updateTabAtIndex:withLabel:",
       [](C& c, std::int64_t index, const std::optional<std::string>& label) {
         return c.updateTabLabel(index, label.value_or(""));
       }},
      {"updateTabAtIndex:withIcon:", &C::updateTabIcon},
      {"updateTabAtIndex:withRepresentedObject:", &C::updateTabRepresentedObject},
      {"representedObjectOfTabAtIndex:", &C::representedObjectOfTab},
      {"selectTabAtIndex:", &C::selectTab},
      {"scrollTabToVisibleAtIndex:", &C::scrollTabToVisible},
      {"removeTabAtIndex:", [](C& c, std::int64_t index) { return c.removeTab(index); }},
      {"indexOfSelectedTab", [](const C& c) { return plainIndex(c.indexOfSelectedTab()); }},
      {"indexOfTabWithRepresentedObject:",
       [](const C& c, const objc::Value& object) { return plainIndex(c.indexOfTab(object)); }},
      {"isDragAndDropEnabled", &C::isDragAndDropEnabled},
      {"setIsDragAndDropEnabled:", &C::setIsDragAndDropEnabled},
      {"delegate", &C::delegate},
      {"setDelegate:", &C::setDelegate},
      {"visualEffectView", &C::visualEffectView},
      {"setVisualEffectView:", &C::setVisualEffectView},
      {"scrollView", &C::scrollView},
      {"setScrollView:", &C::setScrollView},
      {"windowStatusDidChange", &C::windowStatusDidChange},
  };
}

// The bar's own view: moving into a window changes the key state the bar shows, so the bar
// re-applies its materials then, as it does when its window becomes or resigns key.
class TabBarView final : public ns::View {
 public:
  TabBarView(ns::Rect frame, objc::Weak<VXTabBarViewController> bar) : ns::View(frame), bar_(std::move(bar)) {}
  void viewDidMoveToWindow() override {
    if (const auto bar = bar_.lock(); bar && bar->isViewLoaded()) bar->windowStatusDidChange();
  }

 private:
  // Weak, because the controller holds this view: a strong pointer back would keep both alive for
  // ever. The view can outlive its bar, and moving it then does nothing.
  objc::Weak<VXTabBarViewController> bar_;
};

// The bar: a background material under a horizontal scroll view, both filling it.
objc::Ref<ns::View> buildTabBarView(const objc::Id& owner) {
  constexpr ns::Rect frame{0, 0, 600, 28};
  // An owner of another class casts to null, which leaves the view without a bar to tell.
  auto view = std::make_shared<TabBarView>(frame, std::dynamic_pointer_cast<VXTabBarViewController>(owner));
  auto background = ns::VisualEffectView::make(frame);
  background->setBlendingMode(ns::VisualEffectView::BlendingMode::withinWindow);
  background->setAutoresizingMask(ns::View::widthSizable | ns::View::heightSizable);
  auto scrollView = ns::ScrollView::make(frame);
  scrollView->setHasHorizontalScroller(false);
  scrollView->setDrawsBackground(false);
  scrollView->setAutoresizingMask(ns::View::widthSizable | ns::View::heightSizable);
  // The order is the stacking order: the scroll view is added second so that the tabs lie over the
  // material.
  view->addSubview(background);
  view->addSubview(scrollView);
  const objc::Value o(owner);
  // The bar keeps both views weakly; it is the subview list filled above that keeps them alive
  // once this function returns.
  objc::send(o, "setVisualEffectView:", background);
  objc::send(o, "setScrollView:", scrollView);
  return view;
}

// The constant exists for its initializer, which registers the builder under the name that
// loadView asks for.
const bool builderAdded = ns::InterfaceBuilders::addView(VXTabBarViewController::interfaceFileName, buildTabBarView);

}  // namespace

VX_CLASS(VXTabBarViewController, .superclass = "NSViewController", .instanceMethods = tabBarMethods());

VXTabBarViewController::~VXTabBarViewController() {
  if (effectiveAppearanceObserver_) effectiveAppearanceObserver_->invalidate();
  // The blocks hold the bar weakly, so a late one would find nothing, but the center would keep
  // them registered until they are removed here.
  for (const auto& token : windowKeyObservers_) ns::NotificationCenter::defaultCenter()->removeObserver(objc::Value(token));
}

void VXTabBarViewController::loadView() {
  NS_MAIN_THREAD_ONLY();
  // The bar passes itself as the owner so that the builder can hand it the scroll view, which
  // viewDidLoad requires.
  setView(ns::InterfaceBuilders::buildView(interfaceFileName, self()));
}

void VXTabBarViewController::viewDidLoad() {
  NS_MAIN_THREAD_ONLY();
  // A second run would replace the document view, tabs and all, and register the key observers
  // twice.
  if (didLoad_) return;
  didLoad_ = true;
  const auto scroll = scrollView();
  if (!scroll) ns::fatal("Scroll view is nil");
  scroll->setHasVerticalScroller(false);
  scroll->setDocumentView(ns::View::make({0, 0, initialDocumentWidth, scroll->bounds().height()}));
  const objc::Weak<VXTabBarViewController> weak = me();
  effectiveAppearanceObserver_ = ns::KeyValueObservation::observe(view(), "effectiveAppearance", [weak] {
    // The work is put off to a later pass of the main queue, so a material read right after an
    // appearance change is still the old one. The bar is locked only when the block runs, and one
    // freed in between is skipped.
    dispatch::Queue::main().async([weak] {
      if (const auto bar = weak.lock()) bar->updateVisualEffectViews();
    });
  });
  observeWindowKeyState();
  updateVisualEffectViews();
}

void VXTabBarViewController::observeWindowKeyState() {
  const objc::Weak<VXTabBarViewController> weak = me();
  for (const char* name : {ns::Window::didBecomeKeyNotification, ns::Window::didResignKeyNotification}) {
    // No sender is named, because the bar may have no window yet and may move to another later.
    // The block therefore hears every window and compares the sender with the window the bar is in
    // now.
    windowKeyObservers_.push_back(ns::NotificationCenter::defaultCenter()->addObserver(
        name, {}, [weak](const objc::Ref<ns::Notification>& notification) {
          const auto bar = weak.lock();
          // The check comes before view(), which would load a view that is not there yet.
          if (!bar || !bar->isViewLoaded()) return;
          const auto window = bar->view()->window();
          if (window && objc::identical(notification->object(), objc::Value(window))) bar->windowStatusDidChange();
        }));
  }
}

objc::Ref<VXTabBarCellViewController> VXTabBarViewController::cellAt(std::int64_t index) const {
  // With three tabs, 0 to 2 give a cell, while -1, 3 and notFound give null. The sign is tested
  // before the cast, so the comparison with size() is between unsigned values.
  if (index < 0 || static_cast<std::uint64_t>(index) >= cellViewControllers_.size()) return nullptr;
  return cellViewControllers_[static_cast<std::size_t>(index)];
}

std::optional<std::size_t> VXTabBarViewController::indexOfCell(const VXTabBarCellViewController* cell) const {
  const auto it = std::ranges::find_if(cellViewControllers_, [&](const auto& c) { return c.get() == cell; });
  // Null is accepted and has no index, which lets indexOfSelectedTab pass on the result of
  // selectedCell unchecked.
  if (!cell || it == cellViewControllers_.end()) return std::nullopt;
  return static_cast<std::size_t>(it - cellViewControllers_.begin());
}

// The tab goes to the end of the list. It is not selected and the delegate is not told.
std::int64_t VXTabBarViewController::addTab(std::string label, const objc::Ref<ns::Image>& icon,
                                            const objc::Value& representedObject) {
  NS_MAIN_THREAD_ONLY();
  auto cell = VXTabBarCellViewController::make(me());
  cell->setLabel(std::move(label));
  cell->setIcon(icon);
  cell->setRepresentedObject(representedObject);
  const auto scroll = scrollView();
  if (!scroll) ns::fatal("scrollView is nil");
  const auto document = scroll->documentView();
  if (!document) ns::fatal("documentView is nil");
  // Read before the push, or the new cell would be its own left neighbour.
  const auto last = cellViewControllers_.empty() ? nullptr : cellViewControllers_.back();
  // The cell joins the list before its view is placed: cellShouldDrawLeftSeparator stops the
  // program for a cell that is not in it.
  cellViewControllers_.push_back(cell);
  const auto& cellView = cell->view();
  // The new tab starts where the last one ends: after two tabs of width 100 it gets x = 200. It
  // keeps its own width and height.
  const double x = last ? last->view()->frame().maxX() : 0;
  cellView->setFrame({x, 0, cellView->frame().width(), cellView->frame().height()});
  document->addSubview(cellView);
  // Must follow setFrame, because the document's width is the right edge of the last cell.
  resizeDocumentView();
  const auto index = indexOfCell(cell.get());
  if (!index) ns::fatal("Could not find cell after adding it");
  return static_cast<std::int64_t>(*index);
}

bool VXTabBarViewController::updateTabLabel(std::int64_t index, std::string label) {
  NS_MAIN_THREAD_ONLY();
  const auto cell = cellAt(index);
  if (cell) cell->setLabel(std::move(label));
  // True says that the index was good, not that the label changed.
  return cell != nullptr;
}

bool VXTabBarViewController::updateTabIcon(std::int64_t index, const objc::Ref<ns::Image>& icon) {
  NS_MAIN_THREAD_ONLY();
  const auto cell = cellAt(index);
  if (cell) cell->setIcon(icon);
  return cell != nullptr;
}

bool VXTabBarViewController::updateTabRepresentedObject(std::int64_t index, const objc::Value& representedObject) {
  NS_MAIN_THREAD_ONLY();
  const auto cell = cellAt(index);
  if (cell) cell->setRepresentedObject(representedObject);
  return cell != nullptr;
}

objc::Value VXTabBarViewController::representedObjectOfTab(std::int64_t index) const {
  NS_MAIN_THREAD_ONLY();
  const auto cell = cellAt(index);
  // A bad index and a tab without an object both give nil, so the caller can't tell them apart.
  return cell ? cell->representedObject() : objc::Value();
}

bool VXTabBarViewController::selectTab(std::int64_t index) {
  NS_MAIN_THREAD_ONLY();
  const auto cell = cellAt(index);
  return cell && selectCell(cell);
}

bool VXTabBarViewController::scrollTabToVisible(std::int64_t index) {
  NS_MAIN_THREAD_ONLY();
  const auto cell = cellAt(index);
  if (!cell) return false;
  // The rectangle is in the tab view's own coordinates: its bounds, not its frame.
  const auto& cellView = cell->view();
  cellView->scrollRectToVisible(cellView->bounds());
  return true;
}

bool VXTabBarViewController::removeTab(std::int64_t index) {
  NS_MAIN_THREAD_ONLY();
  const auto cell = cellAt(index);
  return cell && removeTab(cell);
}

objc::Ref<VXTabBarCellViewController> VXTabBarViewController::selectedCell() const {
  // The bar stores no selected index of its own, so removing a tab before the selected one leaves
  // nothing to correct.
  const auto it = std::ranges::find_if(cellViewControllers_, [](const auto& c) { return c->isSelected(); });
  return it == cellViewControllers_.end() ? nullptr : *it;
}

std::optional<std::size_t> VXTabBarViewController::indexOfSelectedTab() const {
  NS_MAIN_THREAD_ONLY();
  return indexOfCell(selectedCell().get());
}

std::optional<std::size_t> VXTabBarViewController::indexOfTab(const objc::Value& representedObject) const {
  NS_MAIN_THREAD_ONLY();
  const auto it = std::ranges::find_if(cellViewControllers_, [&](const auto& c) {
    return objc::identical(c->representedObject(), representedObject);
  });
  if (it == cellViewControllers_.end()) return std::nullopt;
  return static_cast<std::size_t>(it - cellViewControllers_.begin());
}

bool VXTabBarViewController::selectCell(const objc::Ref<VXTabBarCellViewController>& cell) {
  // A copy: a delegate told below may change the list.
  const auto cells = cellViewControllers_;
  for (const auto& c : cells) {
    c->setIsSelected(c == cell);
    // The pass runs from left to right, so a cell's own flag and its left neighbour's, the two
    // that cellShouldDrawLeftSeparator reads, are already set when the cell updates.
    c->updateSeparators();
  }
  // Looked up after the pass. A cell outside the list gives false and no call to the delegate,
  // though the pass has by then deselected the others. A tab that was already selected is
  // announced again.
  const auto index = indexOfCell(cell.get());
  if (const auto d = delegate(); d && index) d->tabBarViewControllerDidSelectTab(me(), static_cast<std::int64_t>(*index));
  return index.has_value();
}

void VXTabBarViewController::mouseDownOnCell(const objc::Ref<VXTabBarCellViewController>& cell) {
  NS_MAIN_THREAD_ONLY();
  selectCell(cell);
  // The delegate told by selectCell may have removed the tab; its view then has no superview and
  // this does nothing.
  bringCellToFront(cell);
}

bool VXTabBarViewController::removeTab(const objc::Ref<VXTabBarCellViewController>& cell) {
  NS_MAIN_THREAD_ONLY();
  const auto scroll = scrollView();
  const auto index = indexOfCell(cell.get());
  if (!scroll || !scroll->documentView() || !index) return false;
  // Holds the bar for the whole call, even if a delegate lets go of its last other reference.
  const auto self = me();
  if (const auto d = delegate(); d && !d->tabBarViewControllerShouldRemoveTab(self, static_cast<std::int64_t>(*index)))
    return false;
  // The delegate may have changed the list while it was asked.
  const auto current = indexOfCell(cell.get());
  if (!current) return false;
  const std::size_t at = *current;
  objc::Ref<VXTabBarCellViewController> next;
  // The next selection is chosen while the removed cell is still in the list. A selected tab hands
  // over to its left neighbour, or to the right one if it is first: of A, B, C, removing B selects
  // A and removing A selects B. Removing an unselected tab keeps the selection, which is announced
  // again below with its new index.
  if (cell->isSelected()) {
    if (at > 0) next = cellViewControllers_[at - 1];
    else if (at + 1 < cellViewControllers_.size()) next = cellViewControllers_[at + 1];
  } else {
    next = selectedCell();
  }
  // Must run before the erase, because the width to close up is read from the removed cell.
  adjustFrameOfCellsForRemoval(at);
  if (cell == draggedCell_) {
    // Cleared before endDragging, so isDragging() is already false while the cell ends its drag.
    draggedCell_ = nullptr;
    cell->endDragging();
  }
  cell->view()->removeFromSuperview();
  cellViewControllers_.erase(cellViewControllers_.begin() + static_cast<std::ptrdiff_t>(at));
  // The index is the one the tab had; the list no longer contains it. The delegate is fetched
  // again because the earlier calls may have replaced or released it.
  if (const auto d = delegate()) d->tabBarViewControllerDidRemoveTab(self, static_cast<std::int64_t>(at));
  // Comes after the delegate's call, so tabs it added or removed count in the width.
  resizeDocumentView();
  if (next) selectCell(next);
  return true;
}

void VXTabBarViewController::adjustFrameOfCellsForRemoval(std::size_t removedIndex) {
  const double width = cellViewControllers_[removedIndex]->view()->frame().width();
  // With four tabs of width 100, removing index 1 moves the tabs at 200 and 300 to 100 and 200.
  // Tabs to the left stay where they are.
  for (std::size_t i = removedIndex + 1; i < cellViewControllers_.size(); ++i) {
    const auto& v = cellViewControllers_[i]->view();
    v->setFrameOrigin({v->frame().origin.x - width, v->frame().origin.y});
  }
}

void VXTabBarViewController::layOutCells() {
  double x = 0;
  for (const auto& cell : cellViewControllers_) {
    const auto& v = cell->view();
    v->setFrameOrigin({x, 0});
    // Read after the origin is set, so this is the right edge in the new place and the start of
    // the next tab.
    x = v->frame().maxX();
  }
}

void VXTabBarViewController::resizeDocumentView() {
  const auto scroll = scrollView();
  const auto document = scroll ? scroll->documentView() : nullptr;
  if (!document) return;
  // The last cell is taken to be the rightmost, which holds when the tabs stand in list order. An
  // empty bar gets width 0, not the initial width.
  const double width = cellViewControllers_.empty() ? 0 : cellViewControllers_.back()->view()->frame().maxX();
  document->setFrameSize({width, scroll->bounds().height()});
  scroll->setNeedsLayout(true);
}

void VXTabBarViewController::updateVisualEffectViews() {
  NS_MAIN_THREAD_ONLY();
  const auto background = visualEffectView();
  // A missing or hidden background ends the whole update, the cells' materials included.
  if (!background || background->isHidden()) return;
  const auto window = background->window();
  const bool key = window && window->isKeyWindow();
  const bool dark = vx_hasDarkEffectiveAppearance(*background);
  // Only a light bar outside the key window gets selection. A bar without a window counts as not
  // key.
  background->setMaterial(dark || key ? ns::VisualEffectView::Material::underPageBackground
                                      : ns::VisualEffectView::Material::selection);
  background->setNeedsDisplay(true);
  for (const auto& cell : cellViewControllers_) cell->updateVisualEffectView();
}

bool VXTabBarViewController::cellShouldDrawLeftSeparator(const objc::Ref<VXTabBarCellViewController>& cell) const {
  NS_MAIN_THREAD_ONLY();
  const auto index = indexOfCell(cell.get());
  // A cell outside the list is a programming error here, where other lookups answer false.
  if (!index) ns::fatal("Index of cell not found");
  if (*index == 0) return false;
  // A line stands on both sides of the selected tab: with C selected among A to E, C draws one for
  // itself and D draws one because its left neighbour is selected.
  if (cell->isSelected()) return true;
  return cellViewControllers_[*index - 1]->isSelected();
}

bool VXTabBarViewController::isLastCell(const objc::Ref<VXTabBarCellViewController>& cell) const {
  NS_MAIN_THREAD_ONLY();
  return cell && !cellViewControllers_.empty() && cellViewControllers_.back() == cell;
}

void VXTabBarViewController::bringCellToFront(const objc::Ref<VXTabBarCellViewController>& cell) {
  const auto& cellView = cell->view();
  const auto parent = cellView->superview();
  if (!parent) return;
  // The tab's view last; the others keep their order.
  parent->sortSubviews([&](const objc::Ref<ns::View>& a, const objc::Ref<ns::View>& b) {
    // A view must equal itself, or the two tests below would make it both greater and smaller.
    if (a == b) return ns::ComparisonResult::orderedSame;
    if (a == cellView) return ns::ComparisonResult::orderedDescending;
    if (b == cellView) return ns::ComparisonResult::orderedAscending;
    return ns::ComparisonResult::orderedSame;
  });
}

bool VXTabBarViewController::startDraggingCell(const objc::Ref<VXTabBarCellViewController>& cell) {
  NS_MAIN_THREAD_ONLY();
  // One drag at a time: a second start is refused until dropCell or the removal of the dragged tab
  // clears draggedCell_.
  if (!isDragAndDropEnabled_ || draggedCell_ || !cell) return false;
  ns::systemLog("startDraggingCell " + cell->label(), ns::SystemLogPriority::debug);
  draggedCell_ = cell;
  return true;
}

// The argument is unnamed because the drop ends whatever drag is under way and lays out all tabs
// anew.
void VXTabBarViewController::dropCell(const objc::Ref<VXTabBarCellViewController>&) {
  NS_MAIN_THREAD_ONLY();
  draggedCell_ = nullptr;
  layOutCells();
  for (const auto& cell : cellViewControllers_) cell->updateSeparators();
}
