/*
 * Makes, places and looks up the items of a sectioned grid, lazily. A reload only queues the old
 * items and sets needsItems_; the next query goes through ensureItems, which runs loadItems
 * (counts, layout, items, headers) and then placeItems, or placeItems alone when only the layout
 * is stale. itemCounts_, items_, headers_ and the lists in frames_ run in parallel by section, so
 * they have to be rebuilt together. loading_ stops queries made by the data source during a load
 * from starting another, and fitting_ stops the view's own resizing from doing the same to
 * placement.
 */
#include "Platform/AppKit/CollectionView.h"

#include <algorithm>

#include "Platform/AppKit/ClipView.h"
#include "Platform/AppKit/CollectionViewFlowLayout.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

using C = CollectionView;

// The setter for the background colours goes through a lambda because a nil array arrives as an
// empty optional, which becomes an empty list.
std::vector<objc::MethodDef> collectionViewMethods() {
  return {
      {"dataSource", &C::dataSource},
      {"setDataSource:", &C::setDataSource},
      {"delegate", &C::delegate},
      {"setDelegate:", &C::setDelegate},
      {"collectionViewLayout", &C::collectionViewLayout},
      {"setCollectionViewLayout:", &C::setCollectionViewLayout},
      {"backgroundColors", &C::backgroundColors},
      {"setBackgroundColors:",
       [](C& view, const std::optional<std::vector<objc::Ref<Color>>>& colors) { view.setBackgroundColors(colors.value_or(std::vector<objc::Ref<Color>>{})); }},
      {"registerNib:forItemWithIdentifier:", &C::registerNib},
      {"registerClass:forItemWithIdentifier:", &C::registerClass},
      {"registerNib:forSupplementaryViewOfKind:withIdentifier:", &C::registerSupplementaryNib},
      {"registerClass:forSupplementaryViewOfKind:withIdentifier:", &C::registerSupplementaryClass},
      {"makeItemWithIdentifier:forIndexPath:", &C::makeItem},
      {"makeSupplementaryViewOfKind:withIdentifier:forIndexPath:", &C::makeSupplementaryView},
      {"reloadData", &C::reloadData},
      {"reloadItemsAtIndexPaths:", &C::reloadItemsAtIndexPaths},
      {"numberOfSections", &C::numberOfSections},
      {"numberOfItemsInSection:", &C::numberOfItemsInSection},
      {"itemAtIndexPath:", &C::itemAtIndexPath},
      {"visibleItems", &C::visibleItems},
      {"indexPathsForVisibleItems", &C::indexPathsForVisibleItems},
      {"indexPathForItem:", &C::indexPathForItem},
      {"indexPathForItemAtPoint:", &C::indexPathForItemAtPoint},
      {"supplementaryViewForElementKind:atIndexPath:", &C::supplementaryView},
      {"isSelectable", &C::isSelectable},
      {"setSelectable:", &C::setSelectable},
      {"allowsMultipleSelection", &C::allowsMultipleSelection},
      {"setAllowsMultipleSelection:", &C::setAllowsMultipleSelection},
      {"allowsEmptySelection", &C::allowsEmptySelection},
      {"setAllowsEmptySelection:", &C::setAllowsEmptySelection},
      {"selectionIndexPaths", &C::selectionIndexPaths},
      {"setSelectionIndexPaths:", &C::setSelectionIndexPaths},
      {"selectItemsAtIndexPaths:scrollPosition:", &C::selectItemsAtIndexPaths},
      {"deselectItemsAtIndexPaths:", &C::deselectItemsAtIndexPaths},
      {"deselectAll:", &C::deselectAll},
      {"selectAll:", &C::selectAll},
  };
}

// The section count and the header view are sent only after a respondsToSelector check. The item
// count and the item itself are sent without one, so a data source has to implement both.
const objc::ProtocolRegistration dataSourceProtocol{{
    .name = "NSCollectionViewDataSource",
    .selectors = {"numberOfSectionsInCollectionView:", "collectionView:numberOfItemsInSection:",
                  "collectionView:itemForRepresentedObjectAtIndexPath:",
                  "collectionView:viewForSupplementaryElementOfKind:atIndexPath:"},
}};

const objc::ProtocolRegistration delegateProtocol{{
    .name = "NSCollectionViewDelegate",
    .selectors = {"collectionView:shouldSelectItemsAtIndexPaths:", "collectionView:shouldDeselectItemsAtIndexPaths:",
                  "collectionView:didSelectItemsAtIndexPaths:", "collectionView:didDeselectItemsAtIndexPaths:"},
}};

const objc::ProtocolRegistration flowLayoutDelegateProtocol{{
    .name = "NSCollectionViewDelegateFlowLayout",
    .selectors = {"collectionView:layout:sizeForItemAtIndexPath:", "collectionView:layout:referenceSizeForHeaderInSection:",
                  "collectionView:layout:insetForSectionAtIndex:",
                  "collectionView:layout:minimumInteritemSpacingForSectionAtIndex:",
                  "collectionView:layout:minimumLineSpacingForSectionAtIndex:"},
    .inherited = {"NSCollectionViewDelegate"},
}};

// The reason has to start with the selector and close the bracket itself: "itemAtIndexPath:]: the
// data source made no item" becomes "-[NSCollectionView itemAtIndexPath:]: the data source made no
// item". As this does not return, callers use their result afterwards without another check.
[[noreturn]] void inconsistency(const std::string& reason) {
  throw Exception("NSInternalInconsistencyException", "-[NSCollectionView " + reason);
}

}  // namespace

OBJC_CLASS(CollectionView, "NSCollectionView",
           .alloc = objc::allocate<CollectionView>,
           .superclass = "NSView",
           .instanceMethods = collectionViewMethods());

CollectionView::CollectionView(Rect frame)
    : View(frame), layout_(CollectionViewFlowLayout::make()), backgroundColors_{Color::system("controlBackgroundColor")} {}

void C::setDataSource(const objc::Id& source) {
  NS_MAIN_THREAD_ONLY();
  dataSource_ = source;
  // Items of the former source are given up at once, but the new one is not asked for anything
  // until the next query.
  reloadData();
}

void C::setDelegate(const objc::Id& delegate) {
  NS_MAIN_THREAD_ONLY();
  delegate_ = delegate;
  // The delegate may size the items.
  setNeedsLayout(true);
}

void C::setCollectionViewLayout(const objc::Ref<CollectionViewLayout>& layout) {
  NS_MAIN_THREAD_ONLY();
  // The old layout is detached before the new one is attached. In the other order, setting the
  // same layout again would leave it without its view.
  if (layout_) layout_->setCollectionView(nullptr);
  layout_ = layout;
  if (layout_) layout_->setCollectionView(std::static_pointer_cast<C>(self()));
  setNeedsLayout(true);
}

void C::setBackgroundColors(const std::vector<objc::Ref<Color>>& colors) {
  NS_MAIN_THREAD_ONLY();
  backgroundColors_.clear();
  // Null entries are dropped, so the stored list holds only real colours and may be shorter than
  // the one given.
  for (const auto& color : colors)
    if (color) backgroundColors_.push_back(color);
  setNeedsDisplay(true);
}

void C::registerNib(const objc::Ref<Nib>& nib, const std::string& identifier) {
  NS_MAIN_THREAD_ONLY();
  itemSources_[identifier] = {nib, nullptr};
  // Items waiting under this identifier came from the earlier source; without the erase, makeItem
  // would hand them out before it looked at the new registration.
  reusableItems_.erase(identifier);
}

void C::registerClass(const objc::Class* cls, const std::string& identifier) {
  NS_MAIN_THREAD_ONLY();
  itemSources_[identifier] = {nullptr, cls};
  reusableItems_.erase(identifier);
}

void C::registerSupplementaryNib(const objc::Ref<Nib>& nib, const std::string& kind, const std::string& identifier) {
  NS_MAIN_THREAD_ONLY();
  supplementarySources_[{kind, identifier}] = {nib, nullptr};
  // Kind and identifier together form the key, so the same identifier under another kind keeps its
  // own source and its own waiting views.
  reusableViews_.erase({kind, identifier});
}

void C::registerSupplementaryClass(const objc::Class* cls, const std::string& kind, const std::string& identifier) {
  NS_MAIN_THREAD_ONLY();
  supplementarySources_[{kind, identifier}] = {nullptr, cls};
  reusableViews_.erase({kind, identifier});
}

// Takes the item queued last, if one waits, and otherwise builds one from the registered source.
// The index path plays no part in the choice.
objc::Ref<CollectionViewItem> C::makeItem(const std::string& identifier, const objc::Ref<IndexPath>&) {
  NS_MAIN_THREAD_ONLY();
  if (auto& waiting = reusableItems_[identifier]; !waiting.empty()) {
    auto item = waiting.back();
    waiting.pop_back();
    item->prepareForReuse();
    return item;
  }
  const auto source = itemSources_.find(identifier);
  if (source == itemSources_.end())
    inconsistency("makeItemWithIdentifier:forIndexPath:]: nothing is registered for the identifier " + identifier);
  objc::Ref<CollectionViewItem> item;
  bool fromFile = false;
  // Top-level objects that are not items cast to null, so the search goes on to the first that is
  // one and ignores the rest. If there is none, item stays null and the check below raises.
  if (source->second.nib) {
    if (const auto objects = source->second.nib->instantiate(nullptr))
      for (const auto& object : *objects)
        if (const objc::Id* id = object.object(); id && !item) item = std::dynamic_pointer_cast<CollectionViewItem>(*id);
    fromFile = true;
  } else if (source->second.cls) {
    const objc::Value made = objc::send(objc::Value(source->second.cls->alloc()), "init");
    if (const objc::Id* id = made.object()) item = std::dynamic_pointer_cast<CollectionViewItem>(*id);
  }
  if (!item) inconsistency("makeItemWithIdentifier:forIndexPath:]: the identifier " + identifier + " makes no item");
  // An item that came with its view from its file hears viewDidLoad once, as loading the view does.
  const bool hadView = item->isViewLoaded();
  // Asking for the view loads it if needed, which is why hadView has to be read before this call.
  item->view();
  if (fromFile && hadView) item->viewDidLoad();
  item->setCollectionView(std::static_pointer_cast<C>(self()), identifier);
  return item;
}

objc::Ref<View> C::makeSupplementaryView(const std::string& kind, const std::string& identifier,
                                         const objc::Ref<IndexPath>&) {
  NS_MAIN_THREAD_ONLY();
  const std::pair key{kind, identifier};
  // Unlike an item, a waiting view is returned as it is, with no prepareForReuse, so it still
  // shows what its last user put in it.
  if (auto& waiting = reusableViews_[key]; !waiting.empty()) {
    auto view = waiting.back();
    waiting.pop_back();
    return view;
  }
  const auto source = supplementarySources_.find(key);
  if (source == supplementarySources_.end())
    inconsistency("makeSupplementaryViewOfKind:withIdentifier:forIndexPath:]: nothing is registered for " + kind + " " +
                  identifier);
  objc::Ref<View> view;
  if (source->second.nib) {
    if (const auto objects = source->second.nib->instantiate(nullptr))
      for (const auto& object : *objects)
        if (const objc::Id* id = object.object(); id && !view) view = std::dynamic_pointer_cast<View>(*id);
  } else if (source->second.cls) {
    const objc::Value made = objc::send(objc::Value(source->second.cls->alloc()), "init");
    if (const objc::Id* id = made.object()) view = std::dynamic_pointer_cast<View>(*id);
  }
  if (!view)
    inconsistency("makeSupplementaryViewOfKind:withIdentifier:forIndexPath:]: " + identifier + " makes no view");
  // Remembers which queue the view belongs to, since reloadData has only the view to go by. The
  // entry stays while the view waits, so a reused view needs no new one.
  supplementaryIdentifiers_[view] = key;
  return view;
}

void C::queueForReuse(const objc::Ref<CollectionViewItem>& item) {
  if (!item) return;
  // The check avoids loading a view merely to remove it.
  if (item->isViewLoaded()) item->view()->removeFromSuperview();
  // An item without a reuse identifier has no queue to wait in and is let go.
  if (!item->reuseIdentifier().empty()) reusableItems_[item->reuseIdentifier()].push_back(item);
}

void C::reloadData() {
  NS_MAIN_THREAD_ONLY();
  for (const auto& section : items_)
    for (const auto& item : section) queueForReuse(item);
  for (const auto& header : headers_) {
    if (!header) continue;
    header->removeFromSuperview();
    // A header that did not come from makeSupplementaryView has no entry here; it is taken off the
    // view but not kept for reuse.
    if (const auto key = supplementaryIdentifiers_.find(header); key != supplementaryIdentifiers_.end())
      reusableViews_[key->second].push_back(header);
  }
  // itemCounts_ and selection_ are left alone: loadItems replaces the counts and then drops the
  // selected paths that no longer fit them.
  items_.clear();
  headers_.clear();
  needsItems_ = true;
}

// Run first by the queries, so that they answer from current data. During a load it returns at
// once, and a data source calling back sees what has been gathered so far.
void C::ensureItems() {
  if (loading_) return;
  if (needsItems_) {
    loadItems();
  } else if (needsLayout()) {
    placeItems();
  }
}

void C::loadItems() {
  loading_ = true;
  // Cleared before the data source is called, so that a reload requested after this point would
  // set it again.
  needsItems_ = false;
  itemCounts_.clear();
  const objc::Value source(dataSource());
  const objc::Value me(self());
  if (usesContent()) {
    itemCounts_.push_back(std::int64_t(content_.size()));
  } else if (!source.isNil()) {
    // One section is assumed when the source does not implement the method or answers nil.
    // Negative answers, here and for the item counts, become 0.
    std::int64_t sections = 1;
    if (objc::respondsToSelector(source, "numberOfSectionsInCollectionView:"))
      if (const auto answer = objc::send(source, "numberOfSectionsInCollectionView:", me); !answer.isNil())
        sections = std::max<std::int64_t>(0, objc::from<std::int64_t>(answer));
    for (std::int64_t section = 0; section < sections; ++section)
      itemCounts_.push_back(
          std::max<std::int64_t>(0, objc::send<std::int64_t>(source, "collectionView:numberOfItemsInSection:", me, section)));
  }
  // Done as soon as the counts are known, because askForItem reads the selection. With counts of 3
  // and 2, item 2 of section 0 stays selected while item 2 of section 1 is dropped.
  std::erase_if(selection_, [this](const objc::Ref<IndexPath>& path) { return !inRange(*path); });
  if (anchor_ && !inRange(*anchor_)) anchor_ = nullptr;
  // The layout comes before the headers because its header frames decide which sections get one.
  // Without a layout, a plain CollectionViewLayout supplies the frames.
  frames_ = layout_ ? layout_->layOut(*this, itemCounts_) : CollectionViewLayout().layOut(*this, itemCounts_);
  items_.assign(itemCounts_.size(), {});
  for (std::size_t section = 0; section < itemCounts_.size(); ++section)
    for (std::int64_t item = 0; item < itemCounts_[section]; ++item)
      items_[section].push_back(askForItem(IndexPath::make(item, std::int64_t(section))));
  // Each section gets a slot, null where the layout left no room for a header, so that headers_
  // can be indexed like items_.
  headers_.assign(itemCounts_.size(), nullptr);
  for (std::size_t section = 0; section < itemCounts_.size(); ++section)
    if (section < frames_.headers.size() && !frames_.headers[section].isEmpty())
      headers_[section] = askForHeader(std::int64_t(section));
  loading_ = false;
  placeItems();
}

objc::Ref<CollectionViewItem> C::askForItem(const objc::Ref<IndexPath>& indexPath) {
  if (usesContent()) return itemFromPrototype(indexPath);
  auto item = objc::send<objc::Ref<CollectionViewItem>>(objc::Value(dataSource()),
                                                        "collectionView:itemForRepresentedObjectAtIndexPath:",
                                                        objc::Value(self()), indexPath);
  if (!item) inconsistency("itemAtIndexPath:]: the data source made no item");
  // A reused item may still carry the state of its former path, so it is brought in line with the
  // selection, and told only if the two differ.
  if (item->isSelected() != isSelected(*indexPath)) item->setSelected(isSelected(*indexPath));
  return item;
}

objc::Ref<View> C::askForHeader(std::int64_t section) {
  if (usesContent()) return nullptr;
  const objc::Value source(dataSource());
  const char* selector = "collectionView:viewForSupplementaryElementOfKind:atIndexPath:";
  // Header views are optional: a source without the method leaves the slot null, even though the
  // layout reserved room.
  if (!objc::respondsToSelector(source, selector)) return nullptr;
  return objc::send<objc::Ref<View>>(source, selector, objc::Value(self()), std::string(elementKindSectionHeader),
                                     IndexPath::make(0, section));
}

void C::placeItems() {
  // Clears the flag ensureItems tests, so that the next query does not lay everything out again.
  setNeedsLayout(false);
  if (!needsItems_) {
    // Computed anew on each placement, since the width or the delegate may have changed since the
    // last. The loops below index the result unchecked, so a layout has to return a frame for
    // every item counted.
    frames_ = layout_ ? layout_->layOut(*this, itemCounts_) : CollectionViewLayout().layOut(*this, itemCounts_);
    const objc::Ref<View> me = std::static_pointer_cast<View>(self());
    for (std::size_t section = 0; section < items_.size(); ++section) {
      for (std::size_t index = 0; index < items_[section].size(); ++index) {
        const auto& view = items_[section][index]->view();
        view->setFrame(frames_.items[section][index]);
        // Views already here are only moved; adding is for new items and those queueForReuse had
        // removed.
        if (view->superview() != me) addSubview(view);
      }
      if (const auto& header = headers_[section]) {
        header->setFrame(frames_.headers[section]);
        if (header->superview() != me) addSubview(header);
      }
    }
  }
  fitToClipView();
}

// Takes the clip view's width and the larger of the content and clip heights: in a clip of 400 by
// 300, content 250 high gives 400 by 300 and content 900 high gives 400 by 900. Outside a clip
// view the frame is left alone.
void C::fitToClipView() {
  const auto clip = std::dynamic_pointer_cast<ClipView>(superview());
  if (!clip || fitting_) return;
  const Size target{clip->bounds().size.width, std::max(frames_.contentSize.height, clip->bounds().size.height)};
  if (target == frame().size) return;
  const bool widthChanged = target.width != frame().size.width;
  fitting_ = true;
  setFrameSize(target);
  // Row breaks can depend on the width, so the items are placed again. The fitToClipView call at
  // the end of that placement returns at once because fitting_ is still set.
  if (widthChanged) placeItems();
  fitting_ = false;
}

void C::didChangeFrameSize(Size oldSize) {
  // A change of height alone moves nothing. With a reload pending there are no items to place, and
  // the coming load will use the new width anyway.
  if (!fitting_ && !needsItems_ && oldSize.width != frame().size.width) placeItems();
}

void C::layoutItems() {
  NS_MAIN_THREAD_ONLY();
  ensureItems();
}

void C::reloadItemsAtIndexPaths(const objc::Ref<Set>& indexPaths) {
  NS_MAIN_THREAD_ONLY();
  ensureItems();
  if (needsItems_) return;
  const objc::Ref<View> me = std::static_pointer_cast<View>(self());
  for (const auto& path : pathsIn(indexPaths)) {
    auto& slot = items_[std::size_t(path->section())][std::size_t(path->item())];
    // Queued before the source is asked, so if it calls makeItem with the same identifier it gets
    // this very item back, after prepareForReuse. Its view was taken off here, hence the
    // addSubview below.
    queueForReuse(slot);
    slot = askForItem(path);
    slot->view()->setFrame(frames_.items[std::size_t(path->section())][std::size_t(path->item())]);
    addSubview(slot->view());
  }
}

std::int64_t C::numberOfSections() {
  NS_MAIN_THREAD_ONLY();
  ensureItems();
  return std::int64_t(itemCounts_.size());
}

std::int64_t C::numberOfItemsInSection(std::int64_t section) {
  NS_MAIN_THREAD_ONLY();
  ensureItems();
  return section >= 0 && std::size_t(section) < itemCounts_.size() ? itemCounts_[std::size_t(section)] : 0;
}

// Judges by itemCounts_, not items_, so it already works during a load, before the items exist. An
// item number equal to the count is out of range.
bool C::inRange(const IndexPath& path) const {
  return path.section() >= 0 && std::size_t(path.section()) < itemCounts_.size() && path.item() >= 0 &&
         path.item() < itemCounts_[std::size_t(path.section())];
}

objc::Ref<CollectionViewItem> C::itemAtIndexPath(const objc::Ref<IndexPath>& indexPath) {
  NS_MAIN_THREAD_ONLY();
  ensureItems();
  if (!indexPath || !inRange(*indexPath) || std::size_t(indexPath->section()) >= items_.size()) return nullptr;
  const auto& section = items_[std::size_t(indexPath->section())];
  // While a load is running, the counts can be ahead of items_; a path whose item is not made yet
  // gives nothing.
  return std::size_t(indexPath->item()) < section.size() ? section[std::size_t(indexPath->item())] : nullptr;
}

// Returns every item, scrolled into sight or not, because a load makes them all.
// indexPathsForVisibleItems likewise covers all paths.
std::vector<objc::Ref<CollectionViewItem>> C::visibleItems() {
  NS_MAIN_THREAD_ONLY();
  ensureItems();
  std::vector<objc::Ref<CollectionViewItem>> all;
  for (const auto& section : items_) all.insert(all.end(), section.begin(), section.end());
  return all;
}

objc::Ref<Set> C::indexPathsForVisibleItems() {
  NS_MAIN_THREAD_ONLY();
  ensureItems();
  const auto paths = allPaths();
  return Set::make(std::vector<objc::Ref<IndexPath>>(paths.begin(), paths.end()));
}

objc::Ref<IndexPath> C::indexPathForItem(const objc::Ref<CollectionViewItem>& item) {
  NS_MAIN_THREAD_ONLY();
  ensureItems();
  // Compares by identity, one item after another, so the cost grows with the number of items. An
  // item already given up is not found.
  for (std::size_t section = 0; section < items_.size(); ++section)
    for (std::size_t index = 0; index < items_[section].size(); ++index)
      if (items_[section][index] == item) return IndexPath::make(std::int64_t(index), std::int64_t(section));
  return nullptr;
}

objc::Ref<IndexPath> C::indexPathForItemAtPoint(Point point) {
  NS_MAIN_THREAD_ONLY();
  ensureItems();
  // Tests the layout's frames rather than the item views. Empty frames are skipped, and where
  // frames overlap the first in section and item order wins.
  for (std::size_t section = 0; section < frames_.items.size(); ++section)
    for (std::size_t index = 0; index < frames_.items[section].size(); ++index)
      if (const auto& frame = frames_.items[section][index]; !frame.isEmpty() && mouseInRect(point, frame))
        return IndexPath::make(std::int64_t(index), std::int64_t(section));
  return nullptr;
}

Rect C::frameForItemAtIndexPath(const objc::Ref<IndexPath>& indexPath) {
  NS_MAIN_THREAD_ONLY();
  ensureItems();
  if (!indexPath || !inRange(*indexPath)) return {};
  return frames_.items[std::size_t(indexPath->section())][std::size_t(indexPath->item())];
}

objc::Ref<View> C::supplementaryView(const std::string& kind, const objc::Ref<IndexPath>& indexPath) {
  NS_MAIN_THREAD_ONLY();
  ensureItems();
  // Headers are the only kind kept. Just the section of the path counts; its item number is
  // ignored.
  if (kind != elementKindSectionHeader || !indexPath || indexPath->section() < 0 ||
      std::size_t(indexPath->section()) >= headers_.size())
    return nullptr;
  return headers_[std::size_t(indexPath->section())];
}

Size C::contentSize() {
  NS_MAIN_THREAD_ONLY();
  ensureItems();
  // This is the layout's size, which can be less than the frame: content 250 high in a clip 300
  // high reports 250.
  return frames_.contentSize;
}

C::PathSet C::allPaths() const {
  PathSet paths;
  // IndexPath::make takes the item first and the section second. Counts of 2 and 1 give items 0
  // and 1 of section 0, then item 0 of section 1.
  for (std::size_t section = 0; section < itemCounts_.size(); ++section)
    for (std::int64_t item = 0; item < itemCounts_[section]; ++item) paths.insert(IndexPath::make(item, std::int64_t(section)));
  return paths;
}

}  // namespace ns
