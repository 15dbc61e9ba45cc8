/*
 * Builds and runs the icon library. The search text and the chosen style narrow namedImages_ into
 * filteredNamedImages_, which becomes the grid's content. Only updateNamedImages does this
 * filtering, so code that changes either filter must call it afterwards. Grid positions are
 * indexes into filteredNamedImages_, so an index is good only until the next filtering. Choices,
 * browsing, reset and the question whether an icon matches a search go to a weakly held delegate.
 */
#include "CorvixNativeUI/UI/Specialized/NamedImage/VXNamedImageCollectionViewController.h"

#include <algorithm>

#include "CorvixNativeUI/Core/Extensions/StringAdditions.h"
#include "CorvixNativeUI/UI/Specialized/NamedImage/VXNamedImageCollectionView.h"
#include "CorvixNativeUI/UI/Specialized/NamedImage/VXNamedImageCollectionViewItem.h"
#include "Platform/AppKit/InterfaceBuilders.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/Base/Fatal.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace {

using C = VXNamedImageCollectionViewController;

// Search field and "Actions" pop-up on top, the grid below.
objc::Ref<ns::View> buildLibraryView(const objc::Id& owner) {
  auto view = ns::View::make({0, 0, 360, 320});
  const objc::Value o(owner);
  auto search = ns::SearchField::make({10, 288, 296, 22});
  search->setTarget(owner);
  search->setAction("searchField_action:");
  auto actions = ns::PopUpButton::make({314, 286, 36, 26}, true);
  // Automatic enabling would override the setEnabled calls in menuNeedsUpdate, such as the one
  // that greys out the "Styles" heading.
  actions->setAutoenablesItems(false);
  // The menu starts without the library's items; as its delegate, the controller fills it in
  // menuNeedsUpdate.
  actions->menu()->setDelegate(owner);
  auto scroll = ns::ScrollView::make({0, 0, 360, 280});
  scroll->setHasVerticalScroller(true);
  auto grid = VXNamedImageCollectionView::make({0, 0, 360, 280});
  grid->setSelectable(true);
  grid->setItemPrototype(VXNamedImageCollectionViewItem::make());
  scroll->setDocumentView(grid);
  for (const objc::Ref<ns::View>& sub : std::initializer_list<objc::Ref<ns::View>>{search, actions, scroll})
    view->addSubview(sub);
  // The controller holds its outlets weakly, so the returned view is what keeps the controls
  // alive, the grid by way of its scroll view. They must be in the hierarchy before this
  // function's own references end.
  objc::send(o, "setCollectionView:", objc::Value(grid));
  objc::send(o, "setPopupButtonActions:", objc::Value(actions));
  objc::send(o, "setSearchField:", objc::Value(search));
  return view;
}

// Registered under the same name that nibName returns, which is how loading the controller's view
// finds this builder.
const bool libraryView = ns::InterfaceBuilders::addView(C::interfaceFileName, buildLibraryView);

// Unpacks an Objective-C array whose entries may be of any type. Entries of another type are
// dropped and a nil array gives an empty vector. Only the two specializations below have a body.
template <class T>
std::vector<T> only(const std::optional<std::vector<objc::Value>>& values);

// For example, an array of "a", a number and "b" gives "a" and "b", in that order.
template <>
std::vector<std::string> only(const std::optional<std::vector<objc::Value>>& values) {
  std::vector<std::string> strings;
  for (const auto& value : values.value_or(std::vector<objc::Value>{}))
    if (const auto* text = value.string()) strings.push_back(*text);
  return strings;
}

// The cast shares ownership of the same object instead of copying it, which matters because the
// controller finds icons by pointer.
template <>
std::vector<objc::Ref<VXNamedImage>> only(const std::optional<std::vector<objc::Value>>& values) {
  std::vector<objc::Ref<VXNamedImage>> images;
  for (const auto& value : values.value_or(std::vector<objc::Value>{}))
    if (const objc::Id* object = value.object())
      if (auto named = std::dynamic_pointer_cast<VXNamedImage>(*object)) images.push_back(std::move(named));
  return images;
}

}  // namespace

OBJC_CLASS(VXNamedImageCollectionViewController, "VXNamedImageCollectionViewController",
           .alloc = objc::allocate<VXNamedImageCollectionViewController>,
           .superclass = "NSViewController",
           .protocols = {"NSMenuDelegate", "NSCollectionViewDelegate"},
           .instanceMethods = {
               objc::unavailableInit(),
               {"initWithNibName:bundle:",
                [](C&, const objc::Value&, const objc::Value&) {
                  // An instance made this way would have no localizer, which viewDidLoad and
                  // menuNeedsUpdate use without a check.
                  ns::fatal("VXNamedImageCollectionViewController: init(nibName:bundle:) has not been implemented");
                }},
               {"initWithCoder:",
                [](C&, const objc::Value&) { ns::fatal("VXNamedImageCollectionViewController: init(coder:) has not been implemented"); }},
               {"initWithLocalizer:styleNames:namedImages:",
                [](C& c, const objc::Ref<VXLocalizer>& localizer, const std::optional<std::vector<objc::Value>>& styles,
                   const std::optional<std::vector<objc::Value>>& images) {
                  c.initWithLocalizer(localizer, only<std::string>(styles), only<objc::Ref<VXNamedImage>>(images));
                }},
               {"localizer", &C::localizer},
               {"styleNames", &C::styleNames},
               {"namedImages", &C::namedImages},
               {"delegate", &C::delegate},
               {"setDelegate:", &C::setDelegate},
               {"collectionView", &C::collectionView},
               {"setCollectionView:", &C::setCollectionView},
               {"popupButtonActions", &C::popupButtonActions},
               {"setPopupButtonActions:", &C::setPopupButtonActions},
               {"searchField", &C::searchField},
               {"setSearchField:", &C::setSearchField},
               {"updateNamedImages", &C::updateNamedImages},
               {"clearSelection", &C::clearSelection},
               {"clearFilters", &C::clearFilters},
               {"selectNamedImageAndClearFiltersIfNecessary:", &C::selectNamedImageAndClearFiltersIfNecessary},
               {"scrollToSelected", &C::scrollToSelected},
               {"didSelectNamedImage:", &C::didSelectNamedImage},
               {"searchField_action:", [](C& c, const objc::Value&) { c.searchFieldAction(); }},
               {"menuNeedsUpdate:", &C::menuNeedsUpdate},
               {"menuItemActionsStyle_action:", &C::menuItemActionsStyleAction},
               {"menuItemActionsBrowseFileSystem_action:", [](C& c, const objc::Value&) { c.menuItemActionsBrowseFileSystemAction(); }},
               {"menuItemActionsReset_action:", [](C& c, const objc::Value&) { c.menuItemActionsResetAction(); }},
               {"performFindPanelAction:", [](C& c, const objc::Value&) { c.performFindPanelAction(); }},
           });

VXNamedImageCollectionViewController::~VXNamedImageCollectionViewController() {
  // The view can be held elsewhere and outlive the controller, so the grid is made to forget its
  // delegate.
  if (const auto grid = collectionView_.lock()) grid->setDelegate(nullptr);
  filteredNamedImages_.clear();
}

objc::Ref<C> VXNamedImageCollectionViewController::make(const objc::Ref<VXLocalizer>& localizer,
                                                        std::vector<std::string> styleNames,
                                                        std::vector<objc::Ref<VXNamedImage>> namedImages) {
  auto controller = std::make_shared<C>();
  controller->initWithLocalizer(localizer, std::move(styleNames), std::move(namedImages));
  return controller;
}

void VXNamedImageCollectionViewController::initWithLocalizer(const objc::Ref<VXLocalizer>& localizer,
                                                             std::vector<std::string> styleNames,
                                                             std::vector<objc::Ref<VXNamedImage>> namedImages) {
  // Checked before a member is assigned, so a raise leaves the object unchanged.
  if (!localizer)
    throw ns::Exception("NSInvalidArgumentException",
                        "-[VXNamedImageCollectionViewController initWithLocalizer:styleNames:namedImages:]: no localizer");
  localizer_ = localizer;
  styleNames_ = std::move(styleNames);
  // Null icons are dropped here, so the later loops can use each entry without a check.
  // namedImages() may therefore be shorter than the list passed in.
  std::erase(namedImages, nullptr);
  namedImages_ = std::move(namedImages);
}

// Sets up the grid but gives it no content; that comes with the first updateNamedImages.
void VXNamedImageCollectionViewController::viewDidLoad() {
  NS_MAIN_THREAD_ONLY();
  const auto grid = collectionView();
  if (!grid) return;
  grid->setBackgroundColors({ns::Color::clear()});
  // Also makes Command-F work, since the grid sends performFindPanelAction: to its delegate.
  grid->setDelegate(self());
  if (const auto actions = popupButtonActions()) actions->setToolTip(localizer_->localize("Actions"));
}

void VXNamedImageCollectionViewController::updateNamedImages() {
  NS_MAIN_THREAD_ONLY();
  const auto grid = collectionView();
  if (!grid) return;
  const auto field = searchField();
  // A missing search field counts as no search, and so does text made only of whitespace. Other
  // text reaches the delegate untrimmed.
  const std::optional<std::string> text = field ? std::optional(field->stringValue()) : std::nullopt;
  const bool searching = !vx_isNilOrEmptyOrWhitespace(text);
  const bool styled = !selectedStyleName_.empty();
  if (!searching && vx_isNilOrEmptyOrWhitespace(std::string_view(selectedStyleName_))) {
    filteredNamedImages_ = namedImages_;
  } else {
    // Both are taken once as strong references, so they last through the loop whatever the
    // delegate does when asked.
    const auto d = delegate();
    const auto me = std::static_pointer_cast<C>(self());
    filteredNamedImages_.clear();
    for (const auto& named : namedImages_) {
      // The style is tested first, which spares the delegate needless questions. With icons of
      // styles A, A and B and style A chosen, a search asks about the first two only.
      if (styled && named->styleName() != selectedStyleName_) continue;
      // Which fields a search looks at, and whether case matters, is the delegate's rule.
      if (searching && !(d && d->namedImageCollectionViewControllerNamedImageMatchesSearchString(me, named, *text))) continue;
      // Reached only by icons that pass both filters. Without a delegate no icon matches a search,
      // and the grid becomes empty.
      filteredNamedImages_.push_back(named);
    }
  }
  // The content must list the same icons in the same order as filteredNamedImages_, because the
  // selection code uses its positions as grid indexes.
  grid->setContent(std::vector<objc::Value>(filteredNamedImages_.begin(), filteredNamedImages_.end()));
  grid->setNeedsDisplay(true);
}

void VXNamedImageCollectionViewController::clearSelection() {
  NS_MAIN_THREAD_ONLY();
  if (const auto grid = collectionView()) grid->setSelectionIndexes(ns::IndexSet::make());
}

void VXNamedImageCollectionViewController::clearFilters() {
  NS_MAIN_THREAD_ONLY();
  if (const auto field = searchField()) field->setStringValue("");
  selectedStyleName_.clear();
}

// The index must be a position in filteredNamedImages_; callers rule out the -1 of a failed lookup
// first.
void VXNamedImageCollectionViewController::selectIndex(std::int64_t index) {
  if (const auto grid = collectionView()) grid->setSelectionIndexes(ns::IndexSet::make(index));
}

void VXNamedImageCollectionViewController::selectNamedImageAndClearFiltersIfNecessary(
    const objc::Ref<VXNamedImage>& namedImage) {
  NS_MAIN_THREAD_ONLY();
  if (!namedImage) {
    clearSelection();
    return;
  }
  // Compares pointers, not names, so a separately made icon with the same name is not found.
  const auto indexIn = [&](const std::vector<objc::Ref<VXNamedImage>>& list) -> std::int64_t {
    const auto found = std::ranges::find(list, namedImage);
    return found == list.end() ? -1 : std::int64_t(found - list.begin());
  };
  // If the wanted icon is fourth of five and hidden by a filter, this lookup gives -1 and the one
  // in namedImages_ gives 3. With the filters cleared the shown list equals the whole library, and
  // index 3 is selected.
  if (const auto shown = indexIn(filteredNamedImages_); shown >= 0) {
    selectIndex(shown);
    return;
  }
  // Tested before the filters are cleared, so an icon foreign to the library doesn't cost the user
  // their search.
  if (indexIn(namedImages_) < 0) return;
  clearFilters();
  updateNamedImages();
  // Looked up again because the filtering changed the positions. Without a grid updateNamedImages
  // returns early, so the icon can still be missing.
  if (const auto shown = indexIn(filteredNamedImages_); shown >= 0) selectIndex(shown);
}

void VXNamedImageCollectionViewController::scrollToSelected() {
  NS_MAIN_THREAD_ONLY();
  const auto grid = collectionView();
  if (!grid) return;
  const auto first = grid->selectionIndexes()->firstIndex();
  // With nothing selected there is no cell whose frame could be asked for.
  if (first == ns::IndexSet::notFound) return;
  grid->scrollRectToVisible(grid->frameForItemAtIndex(first));
}

void VXNamedImageCollectionViewController::didSelectNamedImage(const objc::Ref<VXNamedImage>& namedImage) {
  NS_MAIN_THREAD_ONLY();
  if (!namedImage) return;
  // Goes through the whole library and not just the shown icons, since the icon selected before
  // may now be hidden by a filter. The flag of namedImage itself is not touched here.
  for (const auto& other : namedImages_)
    if (other != namedImage) other->setIsSelected(false);
  if (const auto grid = collectionView()) {
    const auto found = std::ranges::find(filteredNamedImages_, namedImage);
    const auto index = found == filteredNamedImages_.end() ? -1 : std::int64_t(found - filteredNamedImages_.begin());
    // An icon that isn't shown has index -1, and the grid's selection indexes are then left as
    // they are.
    if (index >= 0) grid->setSelectionIndexes(ns::IndexSet::make(index));
    // Unselects the other cells one by one. With three icons shown and index 1, cells 0 and 2 are
    // visited; with index -1, all three are. A position may have no cell, hence the check on item.
    for (std::int64_t other = 0; other < std::int64_t(filteredNamedImages_.size()); ++other)
      if (other != index)
        if (const auto item = grid->itemAtIndex(other); item && item->isSelected()) item->setSelected(false);
  }
  // Told last, so the delegate finds the other icons and cells already unselected.
  if (const auto d = delegate())
    d->namedImageCollectionViewControllerDidSelectNamedImage(std::static_pointer_cast<C>(self()), namedImage);
}

void VXNamedImageCollectionViewController::searchFieldAction() { updateNamedImages(); }

void VXNamedImageCollectionViewController::menuNeedsUpdate(const objc::Ref<ns::Menu>& menu) {
  NS_MAIN_THREAD_ONLY();
  const auto actions = popupButtonActions();
  // Acts only on the button's own menu; another menu with this delegate would otherwise lose its
  // items.
  if (!menu || !actions || menu != actions->menu()) return;
  // Rebuilt from nothing at each update, so items don't pile up and the check mark follows the
  // current style.
  menu->removeAllItems();
  const objc::Id me = self();
  // Adds one item and returns it for further changes. An item with an action gets this controller
  // as its explicit target, so the action doesn't depend on where the focus is.
  const auto add = [&](std::string title, std::optional<std::string> action) {
    auto item = ns::MenuItem::make(std::move(title), action);
    if (action) item->setTarget(me);
    item->setEnabled(true);
    menu->addItem(item);
    return item;
  };
  // The button's face, never a choice.
  const auto face = add(localizer_->localize("Actions"), std::nullopt);
  face->setImage(ns::Image::imageNamed(ns::ImageNameListViewTemplate));
  face->setHidden(true);
  add(localizer_->localize("Styles"), std::nullopt)->setEnabled(false);
  // The name to filter by travels in the represented object, apart from the title, because a title
  // such as "All" is localized. If the current style is A, the item named A gets state 1, the
  // check mark, and one named B gets 0.
  const auto style = [&](std::string title, const std::string& name) {
    const auto item = add(std::move(title), "menuItemActionsStyle_action:");
    item->setRepresentedObject(objc::Value(name));
    item->setState(name == selectedStyleName_ ? 1 : 0);
  };
  style(localizer_->localize("All"), "");
  for (const auto& name : styleNames_) style(name, name);
  menu->addItem(ns::MenuItem::separatorItem());
  add(vx_appendingEllipsis(localizer_->localize("Browse File System")), "menuItemActionsBrowseFileSystem_action:");
  add(localizer_->localize("Reset"), "menuItemActionsReset_action:");
}

void VXNamedImageCollectionViewController::menuItemActionsStyleAction(const objc::Ref<ns::MenuItem>& item) {
  NS_MAIN_THREAD_ONLY();
  const auto* name = item ? item->representedObject().string() : nullptr;
  selectedStyleName_ = name ? *name : "";
  // Puts the pop-up back on its face item, index 0, so the chosen style doesn't remain its
  // selection.
  if (const auto actions = popupButtonActions()) actions->selectItemAtIndex(0);
  // Filters before scrolling, so that the scroll applies to the new content.
  updateNamedImages();
  scrollToTop();
}

void VXNamedImageCollectionViewController::menuItemActionsBrowseFileSystemAction() {
  NS_MAIN_THREAD_ONLY();
  if (const auto actions = popupButtonActions()) actions->selectItemAtIndex(0);
  if (const auto d = delegate()) d->namedImageCollectionViewControllerBrowseFileSystem(std::static_pointer_cast<C>(self()));
}

// Clears the selection but leaves the search text and the style filter alone. The delegate hears
// of it last, so a selection it makes in reply is not wiped out by clearSelection.
void VXNamedImageCollectionViewController::menuItemActionsResetAction() {
  NS_MAIN_THREAD_ONLY();
  if (const auto actions = popupButtonActions()) actions->selectItemAtIndex(0);
  clearSelection();
  scrollToTop();
  if (const auto d = delegate()) d->namedImageCollectionViewControllerResetImage(std::static_pointer_cast<C>(self()));
}

// Reached from the grid's Command-F and moves the focus to the search field. A field outside a
// window has no responder to change, so nothing happens then.
void VXNamedImageCollectionViewController::performFindPanelAction() {
  NS_MAIN_THREAD_ONLY();
  const auto field = searchField();
  if (!field) return;
  if (const auto window = field->window()) window->makeFirstResponder(field);
}

void VXNamedImageCollectionViewController::scrollToTop() {
  if (const auto grid = collectionView()) grid->scrollRectToVisible({});
}
