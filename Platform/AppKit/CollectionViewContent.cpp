// The collection view's content form: items made from a prototype for the entries of an array,
// selected by index.
#include "Platform/AppKit/CollectionView.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

using C = CollectionView;

const objc::CategoryRegistration contentSelectors{{
    .className = "NSCollectionView",
    .instanceMethods =
        {
            {"content", &C::content},
            {"setContent:",
             [](C& view, const std::optional<std::vector<objc::Value>>& content) {
               // A nil array arrives here as an empty optional and is turned into an empty vector,
               // so setting nil clears the content.
               view.setContent(content.value_or(std::vector<objc::Value>{}));
             }},
            {"itemPrototype", &C::itemPrototype},
            {"setItemPrototype:", &C::setItemPrototype},
            {"selectionIndexes", &C::selectionIndexes},
            {"setSelectionIndexes:", &C::setSelectionIndexes},
            {"itemAtIndex:", &C::itemAtIndex},
            {"frameForItemAtIndex:", &C::frameForItemAtIndex},
            {"scrollRectToVisible:", [](C& view, Rect rect) { return view.scrollRectToVisible(rect); }},
        },
}};

}  // namespace

// A live data source takes precedence over the prototype. The reference can expire, so the content
// form comes into force by itself once the data source is gone.
bool C::usesContent() const { return itemPrototype_ && dataSource_.expired(); }

void C::setContent(std::vector<objc::Value> content) {
  NS_MAIN_THREAD_ONLY();
  content_ = std::move(content);
  reloadData();
  // The content form makes its items at once, so an item that selects itself does so now.
  if (usesContent()) ensureItems();
}

void C::setItemPrototype(const objc::Ref<CollectionViewItem>& prototype) {
  NS_MAIN_THREAD_ONLY();
  itemPrototype_ = prototype;
  reloadData();
}

// Uses the prototype for its class alone: a new object is allocated and sent init through the
// runtime, so a subclass's own initialiser runs. The result is null when init answers nil or
// something that is not a collection view item.
objc::Ref<CollectionViewItem> C::itemFromPrototype(const objc::Ref<IndexPath>& indexPath) {
  const objc::Value made = objc::send(objc::Value(itemPrototype_->objcClass().alloc()), "init");
  const objc::Id* id = made.object();
  auto item = id ? std::dynamic_pointer_cast<CollectionViewItem>(*id) : nullptr;
  if (!item) return nullptr;
  // Called for its effect: asking for the view loads it, so the item's outlets exist before the
  // represented object and the selection arrive.
  item->view();
  item->setCollectionView(std::static_pointer_cast<C>(self()), "");
  const auto index = std::size_t(indexPath->item());
  // An index past the end of the content gives the item a nil represented object instead of
  // reading outside the vector.
  objc::send<void>(objc::Value(item), "setRepresentedObject:", index < content_.size() ? content_[index] : objc::Value());
  // The selection can be older than the item, so a new item catches up here. An item that already
  // counts as selected is not told twice.
  if (isSelected(*indexPath) && !item->isSelected()) item->setSelected(true);
  return item;
}

objc::Ref<IndexSet> C::selectionIndexes() {
  NS_MAIN_THREAD_ONLY();
  std::set<std::int64_t> indexes;
  // A plain index can name items of section 0 alone, so selected paths of other sections are left
  // out.
  for (const auto& path : selectedIndexPaths())
    if (path->section() == 0) indexes.insert(path->item());
  return IndexSet::make(std::move(indexes));
}

void C::setSelectionIndexes(const objc::Ref<IndexSet>& indexes) {
  NS_MAIN_THREAD_ONLY();
  std::vector<objc::Ref<IndexPath>> paths;
  // A null index set leaves the list empty, which deselects everything.
  if (indexes)
    for (const auto index : indexes->indexes()) paths.push_back(IndexPath::make(index, 0));
  setSelectionIndexPaths(Set::make(paths));
}

objc::Ref<CollectionViewItem> C::itemAtIndex(std::int64_t index) {
  NS_MAIN_THREAD_ONLY();
  return itemAtIndexPath(IndexPath::make(index, 0));
}

Rect C::frameForItemAtIndex(std::int64_t index) {
  NS_MAIN_THREAD_ONLY();
  return frameForItemAtIndexPath(IndexPath::make(index, 0));
}

bool C::scrollRectToVisible(Rect rect) {
  NS_MAIN_THREAD_ONLY();
  lastScrolledRect_ = rect;
  // The rectangle was recorded above as it was asked for. An empty one then grows to 1 × 1 at its
  // origin, so that there is an area to bring into view.
  if (rect.isEmpty()) rect.size = {1, 1};
  return View::scrollRectToVisible(rect);
}

}  // namespace ns
