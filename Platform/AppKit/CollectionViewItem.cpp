/*
 * Exposes collection view items to Objective-C as a subclass of NSViewController and ties each to
 * its collection view. The highlight state crosses that border as an integer: the getter casts the
 * enum out, and the setter passes the raw number through a range check before the C++ method sees
 * it.
 */
#include "Platform/AppKit/CollectionViewItem.h"

#include "Platform/AppKit/CollectionView.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"

namespace ns {
namespace {

using C = CollectionViewItem;

// The check must come before the cast, which would accept any number. The bounds follow the enum,
// so 3 is valid and 4 raises; a new state needs the upper bound raised too.
CollectionViewItem::HighlightState highlightStateFrom(std::int64_t raw) {
  if (raw < 0 || raw > 3)
    throw Exception("NSInvalidArgumentException",
                    "-[NSCollectionViewItem setHighlightState:]: " + std::to_string(raw) + " is no highlight state");
  return static_cast<CollectionViewItem::HighlightState>(raw);
}

}  // namespace

OBJC_CLASS(CollectionViewItem, "NSCollectionViewItem",
           .alloc = objc::allocate<CollectionViewItem>,
           .superclass = "NSViewController",
           .instanceMethods = {
               {"textField", &C::textField},
               {"setTextField:", &C::setTextField},
               {"imageView", &C::imageView},
               {"setImageView:", &C::setImageView},
               {"isSelected", [](const C& item) { return item.isSelected(); }},
               {"setSelected:", [](C& item, bool selected) { item.setSelected(selected); }},
               {"highlightState", [](const C& item) { return static_cast<std::int64_t>(item.highlightState()); }},
               {"setHighlightState:", [](C& item, std::int64_t raw) { item.setHighlightState(highlightStateFrom(raw)); }},
               {"prepareForReuse", [](C& item) { item.prepareForReuse(); }},
               {"collectionView", &C::collectionView},
           });

// The reference back to the collection view is weak, so an item does not keep its view alive.
void CollectionViewItem::setCollectionView(const objc::Ref<CollectionView>& view, std::string identifier) {
  NS_MAIN_THREAD_ONLY();
  collectionView_ = view;
  reuseIdentifier_ = std::move(identifier);
}

}  // namespace ns
