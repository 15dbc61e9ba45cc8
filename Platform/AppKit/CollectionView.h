#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Platform/AppKit/CollectionViewItem.h"
#include "Platform/AppKit/CollectionViewLayout.h"
#include "Platform/AppKit/Color.h"
#include "Platform/AppKit/Nib.h"
#include "Platform/AppKit/View.h"
#include "Platform/Foundation/IndexPath.h"
#include "Platform/Foundation/IndexSet.h"
#include "Platform/Foundation/Set.h"

namespace ns {

// A grid of items in sections (NSCollectionView), flipped so that the first row is at the top.
// Its data source says how many sections and items there are and makes each item
// ("collectionView:itemForRepresentedObjectAtIndexPath:") from the identifiers registered here,
// reusing items it gave up; its layout places them. Items are made on the first need after the
// data source was set or the data reloaded, and laid out again when the width changes. As a
// scroll view's document view it takes the clip view's width and at least its height.
//
// Selection: code sets it freely, and the delegate never hears of it. The user's clicks
// (CollectionViewSelection.cpp) highlight on mouse-down and select on mouse-up: a plain click
// selects only the item, with multiple selection Command toggles it and Shift extends from the last
// click (else from the first selected item), a click on empty space empties the selection where
// that is allowed. The delegate may narrow
// what the user selects and deselects and hears "collectionView:didDeselectItemsAtIndexPaths:"
// and "collectionView:didSelectItemsAtIndexPaths:" for what changed, never for nothing. An item
// hears setSelected: only when its own state changes.
//
// Without a data source, the content form (CollectionViewContent.cpp): one section of an item per
// entry of `content`, each a new item of the prototype's class with its view loaded and the entry
// as its represented object; selection as a set of indexes.
class CollectionView : public View {
 public:
  static constexpr const char* elementKindSectionHeader = "NSCollectionElementKindSectionHeader";
  // The platform's scroll positions, as recorded: none 0, top 1, centred vertically 2, bottom 4,
  // nearest horizontal edge 0x200 and others.
  enum ScrollPosition : std::uint64_t { scrollPositionNone = 0 };

  explicit CollectionView(Rect frame = {});
  static objc::Ref<CollectionView> make(Rect frame = {}) { return std::make_shared<CollectionView>(frame); }
  OBJC_OBJECT

  bool isFlipped() const override { NS_MAIN_THREAD_ONLY(); return true; }
  bool acceptsFirstResponder() const override { NS_MAIN_THREAD_ONLY(); return selectable_; }

  // Held weakly; asked through the runtime.
  objc::Id dataSource() const { NS_MAIN_THREAD_ONLY(); return dataSource_.lock(); }
  void setDataSource(const objc::Id& source);
  objc::Id delegate() const { NS_MAIN_THREAD_ONLY(); return delegate_.lock(); }
  void setDelegate(const objc::Id& delegate);
  // A flow layout until another is set; nil leaves none (nothing is placed).
  const objc::Ref<CollectionViewLayout>& collectionViewLayout() const { NS_MAIN_THREAD_ONLY(); return layout_; }
  void setCollectionViewLayout(const objc::Ref<CollectionViewLayout>& layout);
  // Kept as data: the first colour is the background.
  const std::vector<objc::Ref<Color>>& backgroundColors() const { NS_MAIN_THREAD_ONLY(); return backgroundColors_; }
  void setBackgroundColors(const std::vector<objc::Ref<Color>>& colors);

  // Where items and header views of an identifier come from: an interface file whose first
  // top-level item (or view) it is, or a class made with init. Registering again replaces.
  void registerNib(const objc::Ref<Nib>& nib, const std::string& identifier);
  void registerClass(const objc::Class* cls, const std::string& identifier);
  void registerSupplementaryNib(const objc::Ref<Nib>& nib, const std::string& kind, const std::string& identifier);
  void registerSupplementaryClass(const objc::Class* cls, const std::string& kind, const std::string& identifier);
  // An item of the identifier that waits for reuse (sent prepareForReuse), else a new one with its
  // view loaded. An identifier nothing is registered for raises NSInternalInconsistencyException.
  objc::Ref<CollectionViewItem> makeItem(const std::string& identifier, const objc::Ref<IndexPath>& indexPath);
  objc::Ref<View> makeSupplementaryView(const std::string& kind, const std::string& identifier,
                                        const objc::Ref<IndexPath>& indexPath);

  // Gives the items up for reuse; the data source is asked again at the next need. Selected paths
  // still in range stay selected.
  void reloadData();
  // Replaces the items of those paths with new ones from the data source.
  void reloadItemsAtIndexPaths(const objc::Ref<Set>& indexPaths);
  std::int64_t numberOfSections();
  // 0 for a section out of range.
  std::int64_t numberOfItemsInSection(std::int64_t section);
  // Nothing for a path out of range.
  objc::Ref<CollectionViewItem> itemAtIndexPath(const objc::Ref<IndexPath>& indexPath);
  std::vector<objc::Ref<CollectionViewItem>> visibleItems();
  objc::Ref<Set> indexPathsForVisibleItems();
  objc::Ref<IndexPath> indexPathForItem(const objc::Ref<CollectionViewItem>& item);
  // The item whose frame holds the point (the view's own coordinates); nothing between items.
  objc::Ref<IndexPath> indexPathForItemAtPoint(Point point);
  // The zero rectangle for a path out of range.
  Rect frameForItemAtIndexPath(const objc::Ref<IndexPath>& indexPath);
  objc::Ref<View> supplementaryView(const std::string& kind, const objc::Ref<IndexPath>& indexPath);
  // The size of the laid-out content.
  Size contentSize();
  // Makes the items if needed and places them.
  void layoutItems();

  bool isSelectable() const { NS_MAIN_THREAD_ONLY(); return selectable_; }
  void setSelectable(bool selectable) { NS_MAIN_THREAD_ONLY(); selectable_ = selectable; }
  bool allowsMultipleSelection() const { NS_MAIN_THREAD_ONLY(); return allowsMultiple_; }
  void setAllowsMultipleSelection(bool allows) { NS_MAIN_THREAD_ONLY(); allowsMultiple_ = allows; }
  bool allowsEmptySelection() const { NS_MAIN_THREAD_ONLY(); return allowsEmpty_; }
  void setAllowsEmptySelection(bool allows) { NS_MAIN_THREAD_ONLY(); allowsEmpty_ = allows; }
  // The selected paths, in order.
  objc::Ref<Set> selectionIndexPaths();
  std::vector<objc::Ref<IndexPath>> selectedIndexPaths();
  bool isSelected(const IndexPath& indexPath) const;
  // Code's changes, never told to the delegate. A nil set empties the selection.
  void setSelectionIndexPaths(const objc::Ref<Set>& indexPaths);
  // Adds the paths to the selection (without multiple selection, they replace it) and, for a
  // position other than none, scrolls the first into view; the position is recorded.
  void selectItemsAtIndexPaths(const objc::Ref<Set>& indexPaths, std::uint64_t scrollPosition);
  void deselectItemsAtIndexPaths(const objc::Ref<Set>& indexPaths);
  void deselectAll(const objc::Value& sender);
  // Selects every item when multiple selection is allowed.
  void selectAll(const objc::Value& sender);
  std::uint64_t lastScrollPosition() const { NS_MAIN_THREAD_ONLY(); return lastScrollPosition_; }

  // The content form (CollectionViewContent.cpp). Setting either makes the items again, the
  // content at once.
  const std::vector<objc::Value>& content() const { NS_MAIN_THREAD_ONLY(); return content_; }
  void setContent(std::vector<objc::Value> content);
  const objc::Ref<CollectionViewItem>& itemPrototype() const { NS_MAIN_THREAD_ONLY(); return itemPrototype_; }
  void setItemPrototype(const objc::Ref<CollectionViewItem>& prototype);
  // The selected items of section 0; setting them is code's change.
  objc::Ref<IndexSet> selectionIndexes();
  void setSelectionIndexes(const objc::Ref<IndexSet>& indexes);
  // Nothing, or the zero rectangle, for an index out of range.
  objc::Ref<CollectionViewItem> itemAtIndex(std::int64_t index);
  Rect frameForItemAtIndex(std::int64_t index);
  // Recorded, so that what was asked to be shown can be checked; an empty rectangle still brings
  // its point into view.
  bool scrollRectToVisible(Rect rect);
  const std::optional<Rect>& lastRectScrolledToVisible() const { NS_MAIN_THREAD_ONLY(); return lastScrolledRect_; }

  // The user's clicks (CollectionViewSelection.cpp); other buttons and events pass along the chain.
  void mouseDown(const objc::Ref<Event>& event) override;
  void mouseUp(const objc::Ref<Event>& event) override;
  // The path under an event of this view's window, or nothing (an event of no or another window).
  objc::Ref<IndexPath> indexPathForEvent(const objc::Ref<Event>& event);

 protected:
  void didChangeFrameSize(Size oldSize) override;

 private:
  using PathSet = std::set<objc::Ref<IndexPath>, IndexPathLess>;
  struct Source {
    objc::Ref<Nib> nib;
    const objc::Class* cls = nullptr;
  };

  void ensureItems();
  void loadItems();
  void placeItems();
  void fitToClipView();
  void queueForReuse(const objc::Ref<CollectionViewItem>& item);
  objc::Ref<CollectionViewItem> askForItem(const objc::Ref<IndexPath>& indexPath);
  objc::Ref<CollectionViewItem> itemFromPrototype(const objc::Ref<IndexPath>& indexPath);
  bool usesContent() const;
  objc::Ref<View> askForHeader(std::int64_t section);
  bool inRange(const IndexPath& indexPath) const;
  PathSet pathsIn(const objc::Ref<Set>& indexPaths) const;
  // Replaces the selection, telling the items whose state changed; with `user`, the delegate
  // narrows the change first and hears what changed.
  void changeSelection(PathSet selection, bool user);
  PathSet allPaths() const;
  void tellItems(const PathSet& before);

  // The click being tracked.
  struct Press {
    objc::Ref<IndexPath> indexPath;
    std::uint64_t modifierFlags = 0;
  };
  PathSet selectionForClick(const Press& press) const;

  objc::Weak<objc::Object> dataSource_;
  objc::Weak<objc::Object> delegate_;
  objc::Ref<CollectionViewLayout> layout_;
  std::vector<objc::Ref<Color>> backgroundColors_;
  std::map<std::string, Source> itemSources_;
  std::map<std::pair<std::string, std::string>, Source> supplementarySources_;
  std::map<std::string, std::vector<objc::Ref<CollectionViewItem>>> reusableItems_;
  std::map<std::pair<std::string, std::string>, std::vector<objc::Ref<View>>> reusableViews_;
  std::map<objc::Ref<View>, std::pair<std::string, std::string>> supplementaryIdentifiers_;

  bool needsItems_ = true;
  bool loading_ = false;
  bool fitting_ = false;
  std::vector<std::int64_t> itemCounts_;
  std::vector<std::vector<objc::Ref<CollectionViewItem>>> items_;
  std::vector<objc::Ref<View>> headers_;
  CollectionViewLayout::Frames frames_;

  bool selectable_ = false;
  bool allowsMultiple_ = false;
  bool allowsEmpty_ = true;
  PathSet selection_;
  std::uint64_t lastScrollPosition_ = 0;
  std::vector<objc::Value> content_;
  objc::Ref<CollectionViewItem> itemPrototype_;
  std::optional<Rect> lastScrolledRect_;
  std::optional<Press> press_;
  objc::Ref<IndexPath> anchor_;
};

}  // namespace ns
