/*
 * Places items in left-to-right rows, section by section, and exposes the layout's settings to
 * Objective-C. Each setter checks its value, stores it and invalidates the layout, so the
 * collection view lays out again with it. layOut takes the stored values as defaults and asks the
 * collection view's delegate for overrides per section and per item. Bad numbers are treated by
 * source: a setter raises NSInvalidArgumentException, while a bad answer from the delegate counts
 * as zero, so the pass can go on.
 */
#include "Platform/AppKit/CollectionViewFlowLayout.h"

#include <algorithm>
#include <cmath>

#include "Platform/AppKit/CollectionView.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

using C = CollectionViewFlowLayout;

// Zero is accepted; NaN and the infinities fail the finite test.
bool usable(double length) { return std::isfinite(length) && length >= 0; }

// The setters call this before they store anything, so a refused value leaves the old one in place
// and does not invalidate the layout.
void check(bool ok, const char* selector) {
  if (!ok)
    throw Exception("NSInvalidArgumentException",
                    std::string("-[NSCollectionViewFlowLayout ") + selector + "]: sizes and spacings are finite and not negative");
}

// The delegate's answer to a flow-layout question; nothing when it does not answer or answers nil.
template <class T>
std::optional<T> askDelegate(const CollectionView& view, const C& layout, const char* selector, const objc::Value& argument) {
  const auto delegate = view.delegate();
  if (!delegate || !objc::respondsToSelector(objc::Value(delegate), selector)) return std::nullopt;
  const auto answer = objc::send(objc::Value(delegate), selector, objc::Value(view.self()), objc::Value(layout.self()), argument);
  // Nil means no opinion and selects the layout's own value, unlike an answer of zero, which is
  // used as it is.
  if (answer.isNil()) return std::nullopt;
  return objc::from<T>(answer);
}

// Each dimension is judged by itself: an answer of {-5, 20} becomes {0, 20}. The fallback needs no
// check, since the setters have made one.
Size usableSize(std::optional<Size> size, Size fallback) {
  if (!size) return fallback;
  return {usable(size->width) ? size->width : 0, usable(size->height) ? size->height : 0};
}

double usableLength(std::optional<double> length, double fallback) {
  if (!length) return fallback;
  return usable(*length) ? *length : 0;
}

}  // namespace

OBJC_CLASS(CollectionViewFlowLayout, "NSCollectionViewFlowLayout",
           .alloc = objc::allocate<CollectionViewFlowLayout>,
           .superclass = "NSCollectionViewLayout",
           .instanceMethods = {
               {"itemSize", &C::itemSize},
               {"setItemSize:", &C::setItemSize},
               {"headerReferenceSize", &C::headerReferenceSize},
               {"setHeaderReferenceSize:", &C::setHeaderReferenceSize},
               {"sectionInset", &C::sectionInset},
               {"setSectionInset:", &C::setSectionInset},
               {"minimumInteritemSpacing", &C::minimumInteritemSpacing},
               {"setMinimumInteritemSpacing:", &C::setMinimumInteritemSpacing},
               {"minimumLineSpacing", &C::minimumLineSpacing},
               {"setMinimumLineSpacing:", &C::setMinimumLineSpacing},
           });

void C::setItemSize(Size size) {
  NS_MAIN_THREAD_ONLY();
  check(usable(size.width) && usable(size.height), "setItemSize:");
  itemSize_ = size;
  invalidateLayout();
}

void C::setHeaderReferenceSize(Size size) {
  NS_MAIN_THREAD_ONLY();
  check(usable(size.width) && usable(size.height), "setHeaderReferenceSize:");
  headerReferenceSize_ = size;
  invalidateLayout();
}

void C::setSectionInset(EdgeInsets inset) {
  NS_MAIN_THREAD_ONLY();
  check(usable(inset.top) && usable(inset.left) && usable(inset.bottom) && usable(inset.right), "setSectionInset:");
  sectionInset_ = inset;
  invalidateLayout();
}

void C::setMinimumInteritemSpacing(double spacing) {
  NS_MAIN_THREAD_ONLY();
  check(usable(spacing), "setMinimumInteritemSpacing:");
  interitemSpacing_ = spacing;
  invalidateLayout();
}

void C::setMinimumLineSpacing(double spacing) {
  NS_MAIN_THREAD_ONLY();
  check(usable(spacing), "setMinimumLineSpacing:");
  lineSpacing_ = spacing;
  invalidateLayout();
}

// Works down the view with y as the top of the next thing to place: header, top inset, rows,
// bottom inset, then the next section.
C::Frames C::layOut(CollectionView& view, const std::vector<std::int64_t>& itemCounts) const {
  NS_MAIN_THREAD_ONLY();
  const double width = view.bounds().size.width;
  Frames frames;
  double y = 0;
  for (std::size_t section = 0; section < itemCounts.size(); ++section) {
    const objc::Value sectionIndex(static_cast<std::int64_t>(section));
    const auto header = usableSize(
        askDelegate<Size>(view, *this, "collectionView:layout:referenceSizeForHeaderInSection:", sectionIndex),
        headerReferenceSize_);
    // A header without height gets the zero rectangle, so headers still has one entry per section.
    // The width of the reference size is not used, as a header spans the view.
    frames.headers.push_back(header.height > 0 ? Rect{0, y, width, header.height} : Rect{});
    y += header.height;
    auto inset = sectionInset_;
    if (const auto asked = askDelegate<EdgeInsets>(view, *this, "collectionView:layout:insetForSectionAtIndex:", sectionIndex))
      inset = {usable(asked->top) ? asked->top : 0, usable(asked->left) ? asked->left : 0,
               usable(asked->bottom) ? asked->bottom : 0, usable(asked->right) ? asked->right : 0};
    const double interitem = usableLength(
        askDelegate<double>(view, *this, "collectionView:layout:minimumInteritemSpacingForSectionAtIndex:", sectionIndex),
        interitemSpacing_);
    const double line = usableLength(
        askDelegate<double>(view, *this, "collectionView:layout:minimumLineSpacingForSectionAtIndex:", sectionIndex),
        lineSpacing_);
    y += inset.top;

    // Added even for a section with no items, so that the outer index stays the section number.
    auto& items = frames.items.emplace_back();
    std::size_t rowStart = 0;
    double x = inset.left;
    double rowHeight = 0;
    // Items go in with the row's top as their y, because the row's height is known only once its
    // last item is in. This then centres them: in a row 50 high, an item 30 high moves down by 10.
    const auto endRow = [&] {
      for (std::size_t i = rowStart; i < items.size(); ++i) items[i].origin.y = y + (rowHeight - items[i].size.height) / 2;
    };
    for (std::int64_t item = 0; item < itemCounts[section]; ++item) {
      const auto size = usableSize(
          askDelegate<Size>(view, *this, "collectionView:layout:sizeForItemAtIndexPath:",
                            objc::Value(IndexPath::make(item, static_cast<std::int64_t>(section)))),
          itemSize_);
      // The first item of a row is placed even if it is too wide, which avoids an empty row before
      // it. An item that ends exactly at the right inset still fits. With a width of 300, no
      // insets, items 80 wide and spacing 10, the fourth would end at 350 and so wraps.
      if (items.size() > rowStart && x + size.width > width - inset.right) {
        endRow();
        y += rowHeight + line;
        rowStart = items.size();
        x = inset.left;
        rowHeight = 0;
      }
      items.push_back({x, y, size.width, size.height});
      x += size.width + interitem;
      rowHeight = std::max(rowHeight, size.height);
    }
    // The last row has no successor to close it and takes no line spacing after it. In an empty
    // section the row height is 0, so the header and insets alone take up space.
    endRow();
    y += rowHeight + inset.bottom;
  }
  // The width is the view's own, even when an item reaches past it.
  frames.contentSize = {width, y};
  return frames;
}

}  // namespace ns
