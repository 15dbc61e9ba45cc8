/*
 * Builds the search item's view, watches its field and turns its edits and arrow keys into
 * delegate reports and menu highlights. Initialisation stores the localizer and asks for the view,
 * which runs loadView(), the registered builder and then awakeFromNib(). From then on the view's
 * window message moves the keyboard to the field, and each text change starts a delayed check. The
 * field and the delegate are held weakly, so each use locks them first and copes with nil.
 */
#include "CorvixNativeUI/UI/Generic/SearchMenuItemView/VXSearchMenuItemViewController.h"

#include "CorvixNativeUI/Desktop/Extensions/AppKit/MenuAdditions.h"
#include "Platform/AppKit/Clock.h"
#include "Platform/AppKit/InterfaceBuilders.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Base/Fatal.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace {

using C = VXSearchMenuItemViewController;

std::vector<objc::MethodDef> controllerMethods() {
  auto methods = OBJC_PROTOCOL_METHODS(VXSearchMenuItemViewDelegate, VX_SEARCH_MENU_ITEM_VIEW_DELEGATE_PROTOCOL);
  methods.insert(methods.end(), {
      objc::unavailableInit(),
      {"initWithLocalizer:", &C::initWithLocalizer},
      {"initWithNibName:bundle:",
       [](C&, const objc::Value&, const objc::Value&) { ns::fatal("init(nibName:bundle:) is not supported"); }},
      objc::unavailableArchiveInit(),
      {"localizer", &C::localizer},
      {"searchDelay", &C::searchDelay},
      {"isInitialized", &C::isInitialized},
      {"searchField", &C::searchField},
      {"setSearchField:", &C::setSearchField},
      {"delegate", &C::delegate},
      {"setDelegate:", &C::setDelegate},
      {"searchText", &C::searchText},
      {"awakeFromNib", &C::awakeFromNib},
      {"controlTextDidChange:", &C::controlTextDidChange},
      {"control:textView:doCommandBySelector:", &C::controlTextViewDoCommandBySelector},
  });
  return methods;
}

// The search item: a field across the menu's width, a little inset.
objc::Ref<ns::View> buildSearchMenuItemView(const objc::Id& owner) {
  auto view = VXSearchMenuItemView::make({0, 0, 240, 30});
  // The field is inset by 10 at the sides and 4 above and below: 240 - 2 * 10 = 220 wide and 30 -
  // 2 * 4 = 22 high.
  auto field = ns::SearchField::make({10, 4, 220, 22});
  field->setDelegate(owner);
  view->addSubview(field);
  // The owner is loading this during its initialiser, when the runtime does not take sends to it yet.
  if (const auto controller = std::dynamic_pointer_cast<C>(owner))
    controller->setSearchField(field);
  else
    objc::send(objc::Value(owner), "setSearchField:", field);
  return view;
}

// The initialiser runs for its effect: it enters the builder under the name that loadView() looks
// up.
const bool builderAdded = ns::InterfaceBuilders::addView(C::interfaceFileName, buildSearchMenuItemView);

}  // namespace

VX_CLASS(VXSearchMenuItemViewController, .superclass = "NSViewController", .protocols = {"VXSearchMenuItemViewDelegate"},
         .instanceMethods = controllerMethods());

objc::Ref<C> C::make(objc::Ref<VXLocalizer> localizer) {
  auto controller = std::make_shared<C>();
  controller->initWithLocalizer(std::move(localizer));
  return controller;
}

void C::initWithLocalizer(objc::Ref<VXLocalizer> localizer) {
  NS_MAIN_THREAD_ONLY();
  (void)builderAdded;
  // This has to precede view(): loading reaches awakeFromNib(), which reads the localizer for the
  // placeholder and does its work a single time.
  localizer_ = std::move(localizer);
  view();
}

void C::loadView() {
  NS_MAIN_THREAD_ONLY();
  setView(ns::InterfaceBuilders::buildView(interfaceFileName, self()));
  // Called after setView(), because awakeFromNib() needs the loaded view; run earlier, it would
  // skip the view's delegate and still mark itself as done.
  awakeFromNib();
}

void C::awakeFromNib() {
  NS_MAIN_THREAD_ONLY();
  if (isInitialized_) return;
  // Calling view() on an unloaded controller would start loading from here, hence the test before
  // it.
  if (const auto own = std::dynamic_pointer_cast<VXSearchMenuItemView>(isViewLoaded() ? view() : nullptr))
    own->setDelegate(std::static_pointer_cast<C>(self()));
  if (const auto field = searchField()) {
    field->setWantsLayer(true);
    field->setPlaceholderString(localizer_ ? localizer_->localize("Search") : "Search");
  }
  isInitialized_ = true;
}

std::string C::searchText() const {
  const auto field = searchField();
  if (!field) return {};
  // While the field is edited, its text is what its editor holds.
  const auto editor = field->currentEditor();
  return editor ? editor->string() : field->stringValue();
}

void C::viewDidMoveToWindow(const objc::Ref<VXSearchMenuItemView>& view) {
  NS_MAIN_THREAD_ONLY();
  // Messages from any view but the controller's own are ignored, and an unloaded view is not
  // loaded just to compare it.
  if (!view || !isViewLoaded() || view != this->view()) return;
  const auto field = searchField();
  // When the view has left its window the field has none either, and nothing happens.
  if (const auto window = field ? field->window() : nullptr) window->makeFirstResponder(field);
}

void C::controlTextDidChange(const objc::Ref<ns::Notification>&) {
  NS_MAIN_THREAD_ONLY();
  const auto field = searchField();
  if (!field || !field->window()) return;
  // Every change checks on its own; a check reports only when the text is still what it was.
  ns::Clock::shared().schedule(searchDelay_, [weak = objc::Weak<C>(std::static_pointer_cast<C>(self())),
                                              text = searchText()] {
    const auto controller = weak.lock();
    // With "a", "b" and "c" typed at 0, 0.1 and 0.2, the checks at 0.25 and 0.35 find "abc"
    // instead of "a" and "ab" and stop; the one at 0.45 reports.
    if (!controller || controller->searchText() != text) return;
    if (const auto d = controller->delegate()) d->searchMenuItemViewControllerDidChangeSearchText(controller, text);
  });
}

bool C::controlTextViewDoCommandBySelector(const objc::Value&, const objc::Value&, const std::string& command) {
  NS_MAIN_THREAD_ONLY();
  // True tells the field that the key is dealt with; false leaves the command to its editor.
  if (command == "moveDown:") return highlightNextMenuItem(true);
  if (command == "moveUp:") return highlightNextMenuItem(false);
  return false;
}

bool C::highlightNextMenuItem(bool forward) {
  const auto item = isViewLoaded() ? view()->enclosingMenuItem() : nullptr;
  const auto menu = item ? item->menu() : nullptr;
  if (!menu) return false;
  const auto highlighted = menu->highlightedItem();
  // With nothing highlighted the search starts from the item that holds this view.
  const auto start = menu->indexOfItem(highlighted ? highlighted : item);
  if (start < 0) return false;
  const auto next = vx_indexOfNextSelectableItem(*menu, start, forward);
  // NSNotFound is a large positive number, so a test for negative values alone would let it
  // through to itemAtIndex().
  if (next == NSNotFound || next < 0 || next >= menu->numberOfItems()) return false;
  vx_highlightItem(*menu, menu->itemAtIndex(next));
  return true;
}
