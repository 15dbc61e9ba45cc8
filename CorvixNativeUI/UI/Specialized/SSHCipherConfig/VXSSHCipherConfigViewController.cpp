/*
 * Drives an outline of algorithm categories in which entries can be switched on and off, reordered
 * by dragging within their category, and reset. The outline asks for counts, items and cells, and
 * the answers come straight from the category objects, so edits are made on the model and then
 * shown by reloading. A click is traced from its control back to a row and item. A drag travels as
 * a pair of indexes on the pasteboard, which are checked again on validation and on drop. Settings
 * made before the view loads are kept and applied in viewDidLoad.
 */
#include "CorvixNativeUI/UI/Specialized/SSHCipherConfig/VXSSHCipherConfigViewController.h"

#include <algorithm>

#include "CorvixNativeUI/UI/Specialized/SSHCipherConfig/VXSSHCipherCategoryTableCellView.h"
#include "CorvixNativeUI/UI/Specialized/SSHCipherConfig/VXSSHCipherDragPayload.h"
#include "CorvixNativeUI/UI/Specialized/SSHCipherConfig/VXSSHCipherTableCellView.h"
#include "Platform/AppKit/PasteboardItem.h"
#include "Platform/Base/Fatal.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"

namespace {

using C = VXSSHCipherConfigViewController;

// Returns null both for a value that holds no object and for an object of another class, so
// callers can use it as a type test on outline items.
template <class T>
objc::Ref<T> objectAs(const objc::Value& value) {
  const objc::Id* object = value.object();
  return object ? std::dynamic_pointer_cast<T>(*object) : nullptr;
}

[[noreturn]] void invalid(const std::string& selector, const std::string& why) {
  throw ns::Exception("NSInvalidArgumentException", "-[VXSSHCipherConfigViewController " + selector + "]: " + why);
}

std::string required(const std::optional<std::string>& text, const std::string& selector) {
  if (!text) invalid(selector, "nil string");
  return *text;
}

// Builds the whole list before the controller sees any of it, so one wrong entry raises and leaves
// the displayed categories alone. An empty array is valid and clears the outline.
C::Categories categoriesFrom(const objc::Value& value) {
  const objc::Array* array = value.array();
  if (!array) invalid("setCiphers:", "an array of VXSSHCipherCategory is required");
  C::Categories categories;
  categories.reserve(array->size());
  for (const auto& entry : *array) {
    auto category = objectAs<VXSSHCipherCategory>(entry);
    if (!category) invalid("setCiphers:", "an entry is not a VXSSHCipherCategory");
    categories.push_back(std::move(category));
  }
  return categories;
}

// Compares references, so two entries with equal names stay distinct. Returns -1 when the entry is
// absent, and the first position if the same object occurs twice.
template <class T>
std::int64_t indexOf(const std::vector<objc::Ref<T>>& list, const objc::Ref<T>& entry) {
  const auto found = std::ranges::find(list, entry);
  return found == list.end() ? -1 : static_cast<std::int64_t>(found - list.begin());
}

// Where the dragged algorithm lands once it has been taken out, or nothing for no move.
std::optional<std::int64_t> moveTarget(std::uint64_t source, std::int64_t childIndex, std::size_t count) {
  const auto from = static_cast<std::int64_t>(source);
  // A drop index counts gaps in the list that still contains the dragged entry. Taking out an
  // entry above the gap shifts the gap up by one: in A B C, dragging A (0) to gap 2 gives target
  // 1, while dragging C (2) to gap 0 stays 0.
  const std::int64_t target = from < childIndex ? childIndex - 1 : childIndex;
  // Both gaps beside an entry mean no move: for source 1, gaps 1 and 2 each give target 1. A
  // negative index, which AppKit uses for a drop on the item itself, is refused too, as is a gap
  // beyond the end.
  if (target < 0 || target == from || target >= static_cast<std::int64_t>(count)) return std::nullopt;
  return target;
}

// Maps Objective-C selectors to the C++ methods. String setters go through the nil check, and
// object arguments are narrowed to the expected class, arriving as null when they are something
// else. Expandable and group rows share one answer, since a category is both, and no row can be
// selected.
std::vector<objc::MethodDef> methods() {
  std::vector<objc::MethodDef> list = {
      {"init", [](C&) {}},
      // Decoded from an interface file: the same initial values as init.
      {"initWithCoder:", [](C&, const objc::Value&) {}},
      {"initWithNibName:bundle:",
       [](C& self, const objc::Value&, const objc::Value&) { objc::initNotImplemented(objc::Value(self.self())); }},
      {"viewDidLoad", &C::viewDidLoad},
      {"outlineView", &C::outlineView},
      {"setOutlineView:", &C::setOutlineView},
      {"delegate", &C::delegate},
      {"setDelegate:", &C::setDelegate},
      {"ciphers", &C::ciphers},
      {"setCiphers:", [](C& self, const objc::Value& value) { self.setCiphers(categoriesFrom(value)); }},
      {"enabled", &C::enabled},
      {"setEnabled:", &C::setEnabled},
      {"suffixTextForInsecureCiphers", &C::suffixTextForInsecureCiphers},
      {"setSuffixTextForInsecureCiphers:",
       [](C& self, const std::optional<std::string>& text) {
         self.setSuffixTextForInsecureCiphers(required(text, "setSuffixTextForInsecureCiphers:"));
       }},
      {"insecureCipherTooltipText", &C::insecureCipherTooltipText},
      {"setInsecureCipherTooltipText:",
       [](C& self, const std::optional<std::string>& text) {
         self.setInsecureCipherTooltipText(required(text, "setInsecureCipherTooltipText:"));
       }},
      {"notSupportedByCorvaneServerCipherTooltipText", &C::notSupportedByCorvaneServerCipherTooltipText},
      {"setNotSupportedByCorvaneServerCipherTooltipText:",
       [](C& self, const std::optional<std::string>& text) {
         self.setNotSupportedByCorvaneServerCipherTooltipText(
             required(text, "setNotSupportedByCorvaneServerCipherTooltipText:"));
       }},
      {"resetButtonText", &C::resetButtonText},
      {"setResetButtonText:",
       [](C& self, const std::optional<std::string>& text) { self.setResetButtonText(required(text, "setResetButtonText:")); }},
      {"showsNotSupportedByCorvaneServerWarning", &C::showsNotSupportedByCorvaneServerWarning},
      {"setShowsNotSupportedByCorvaneServerWarning:", &C::setShowsNotSupportedByCorvaneServerWarning},
      {"outlineView:numberOfChildrenOfItem:",
       [](C& self, const objc::Value&, const objc::Value& item) { return self.numberOfChildrenOfItem(item); }},
      {"outlineView:child:ofItem:",
       [](C& self, const objc::Value&, std::int64_t index, const objc::Value& item) { return self.childOfItem(index, item); }},
      {"outlineView:isItemExpandable:",
       [](C& self, const objc::Value&, const objc::Value& item) { return self.isCategory(item); }},
      {"outlineView:isGroupItem:", [](C& self, const objc::Value&, const objc::Value& item) { return self.isCategory(item); }},
      {"outlineView:shouldSelectItem:", [](C&, const objc::Value&, const objc::Value&) { return false; }},
      {"outlineView:viewForTableColumn:item:",
       [](C& self, const objc::Value& outline, const objc::Value&, const objc::Value& item) {
         return self.viewForItem(objectAs<ns::OutlineView>(outline), item);
       }},
      {"outlineView:writeItems:toPasteboard:",
       [](C& self, const objc::Value&, const objc::Value& items, const objc::Value& pasteboard) {
         return self.writeItems(items, objectAs<ns::Pasteboard>(pasteboard));
       }},
      {"outlineView:validateDrop:proposedItem:proposedChildIndex:",
       [](C& self, const objc::Value&, const objc::Value& info, const objc::Value& item, std::int64_t childIndex) {
         return self.validateDrop(objectAs<ns::DraggingInfo>(info), item, childIndex);
       }},
      {"outlineView:acceptDrop:item:childIndex:",
       [](C& self, const objc::Value&, const objc::Value& info, const objc::Value& item, std::int64_t childIndex) {
         return self.acceptDrop(objectAs<ns::DraggingInfo>(info), item, childIndex);
       }},
      {"checkBoxCipherEnabled_action:", &C::checkBoxCipherEnabledAction},
      {"buttonResetCipherCategory_action:", &C::buttonResetCipherCategoryAction},
  };
  return list;
}

}  // namespace

VX_CLASS(VXSSHCipherConfigViewController, .superclass = "NSViewController",
         .protocols = {"NSOutlineViewDataSource", "NSOutlineViewDelegate"}, .instanceMethods = methods());

// A drag that has passed the checks: the indexes as read, and the category they point to, so
// callers need not look it up again.
struct C::Move {
  VXSSHCipherDragPayload payload;
  objc::Ref<VXSSHCipherCategory> category;
};

// The interface name is set before the view is loaded, because loading is what uses it.
objc::Ref<C> C::make(std::string interfaceFile) {
  auto controller = std::make_shared<C>();
  controller->interfaceFile_ = std::move(interfaceFile);
  return controller;
}

void C::viewDidLoad() {
  NS_MAIN_THREAD_ONLY();
  // Makes a second call harmless, for instance one sent through the bridge, which would otherwise
  // register and reload again.
  if (viewWasLoaded_) return;
  viewWasLoaded_ = true;
  if (const auto outline = outlineView()) {
    outline->registerForDraggedTypes({pasteboardTypeSSHCipher});
    outline->setDraggingDestinationFeedbackStyle(0);
    outline->sizeToFit();
    // setEnabled leaves the outline alone until the view has loaded, so an earlier setting is
    // applied here.
    outline->setEnabled(enabled_);
  }
  // What was set before the view loaded shows now.
  show();
}

void C::setCiphers(Categories categories) {
  NS_MAIN_THREAD_ONLY();
  // Before loading, the list is only stored and viewDidLoad shows it later.
  const auto outline = viewWasLoaded_ ? outlineView() : nullptr;
  if (outline) {
    // The outline is detached while the list is replaced, so it cannot question this controller
    // about old items in between. The call to show attaches it again.
    outline->setDelegate(nullptr);
    outline->setDataSource(nullptr);
  }
  ciphers_ = std::move(categories);
  if (outline) show();
}

// Connects the outline and fills it. Shared by the first load and by each later replacement of the
// list.
void C::show() {
  const auto outline = outlineView();
  if (!outline) return;
  outline->setDelegate(self());
  outline->setDataSource(self());
  outline->reloadData();
  // Expansion follows the reload because the outline must know the new top-level items first.
  // Without it, only the category headings would show.
  for (const auto& category : ciphers_) outline->expandItem(objc::Value(category), true);
}

void C::setEnabled(bool enabled) {
  NS_MAIN_THREAD_ONLY();
  enabled_ = enabled;
  const auto outline = viewWasLoaded_ ? outlineView() : nullptr;
  if (!outline) return;
  outline->setEnabled(enabled);
  // Disabling the outline does not reach the controls inside its cells; the reload makes
  // viewForItem run again and hand them the new state.
  outline->reloadData();
}

void C::reloadOutline() {
  if (const auto outline = outlineView()) outline->reloadData();
}

std::int64_t C::numberOfChildrenOfItem(const objc::Value& item) const {
  NS_MAIN_THREAD_ONLY();
  // A nil item stands for the root of the outline, whose children are the categories. An algorithm
  // has no children and falls through to 0.
  if (item.isNil()) return static_cast<std::int64_t>(ciphers_.size());
  const auto category = objectAs<VXSSHCipherCategory>(item);
  return category ? static_cast<std::int64_t>(category->ciphers().size()) : 0;
}

objc::Value C::childOfItem(std::int64_t index, const objc::Value& item) const {
  NS_MAIN_THREAD_ONLY();
  // Bad indexes give nil instead of raising. The negative case must go first, since the cast below
  // would turn it into a huge unsigned number.
  if (index < 0) return {};
  const auto at = static_cast<std::size_t>(index);
  if (item.isNil()) return at < ciphers_.size() ? objc::Value(ciphers_[at]) : objc::Value();
  const auto category = objectAs<VXSSHCipherCategory>(item);
  if (!category || at >= category->ciphers().size()) return {};
  return objc::Value(category->ciphers()[at]);
}

bool C::isCategory(const objc::Value& item) const { return objectAs<VXSSHCipherCategory>(item) != nullptr; }

// Fills a recycled or new cell for a category or an algorithm; other items get no view. A missing
// prototype or one of the wrong class ends the program with a message, since it means that the
// interface and this controller do not match.
objc::Ref<ns::View> C::viewForItem(const objc::Ref<ns::OutlineView>& outline, const objc::Value& item) {
  NS_MAIN_THREAD_ONLY();
  if (!outline) return nullptr;
  if (const auto category = objectAs<VXSSHCipherCategory>(item)) {
    const auto made = outline->makeViewWithIdentifier(categoryCellIdentifier, nullptr);
    if (!made)
      ns::fatal("VXSSHCipherConfigViewController: outlineView.makeView for 'CipherCategoryCell' did not return any view (nil)");
    const auto cell = std::dynamic_pointer_cast<VXSSHCipherCategoryTableCellView>(made);
    if (!cell)
      ns::fatal(
          "VXSSHCipherConfigViewController: outlineView.makeView for 'CipherCategoryCell' did not return view of type "
          "'VXSSHCipherCategoryTableCellView'");
    if (const auto label = cell->textField()) {
      label->setEnabled(enabled_);
      label->setStringValue(category->name());
    }
    if (const auto reset = cell->buttonReset()) {
      reset->setEnabled(enabled_);
      reset->setTitle(resetText_);
      // Set on each fill because the cell drops its target and action whenever it is prepared for
      // reuse.
      reset->setTarget(self());
      reset->setAction("buttonResetCipherCategory_action:");
    }
    return cell;
  }
  const auto cipher = objectAs<VXSSHCipher>(item);
  if (!cipher) return nullptr;
  const auto made = outline->makeViewWithIdentifier(cipherCellIdentifier, nullptr);
  if (!made) ns::fatal("VXSSHCipherConfigViewController: outlineView.makeView for 'CipherCell' did not return any view (nil)");
  const auto cell = std::dynamic_pointer_cast<VXSSHCipherTableCellView>(made);
  if (!cell)
    ns::fatal(
        "VXSSHCipherConfigViewController: outlineView.makeView for 'CipherCell' did not return view of type "
        "'VXSSHCipherTableCellView'");
  // The suffix marks insecure entries only in the title. The name in the model stays unchanged, so
  // refilling a row never adds the suffix twice.
  const std::string title = cipher->secure() ? cipher->name() : cipher->name() + suffix_;
  // The title line is followed by the identifier, then by each warning that applies after a blank
  // line. An insecure, unsupported entry shows both warnings, the unsupported one first, provided
  // that warning is switched on.
  std::string tooltip = title + "\n" + cipher->identifier();
  if (showsUnsupported_ && !cipher->supportedByCorvaneServer()) tooltip += "\n\n" + unsupportedTooltip_;
  if (!cipher->secure()) tooltip += "\n\n" + insecureTooltip_;
  if (const auto box = cell->checkBox()) {
    box->setTitle(title);
    box->setEnabled(enabled_);
    box->setToolTip(tooltip);
    // Taken from the model each time, as a recycled box still carries the state of the row it
    // showed before.
    box->setState(cipher->enabled() ? ns::ControlState::on : ns::ControlState::off);
    box->setTarget(self());
    box->setAction("checkBoxCipherEnabled_action:");
  }
  return cell;
}

std::int64_t C::indexOfCategory(const objc::Ref<VXSSHCipherCategory>& category) const { return indexOf(ciphers_, category); }

// Finds the item behind a control by asking the outline for its row at the moment of the click.
// Rows move and cells are recycled, so a row number stored in the control would go stale. Returns
// nil when the control is in no current row.
objc::Value C::itemOfSender(const objc::Value& sender) const {
  const auto outline = outlineView();
  const auto view = objectAs<ns::View>(sender);
  if (!outline || !view) return {};
  const std::int64_t row = outline->rowForView(view);
  if (row < 0 || row >= outline->numberOfRows()) return {};
  return outline->itemAtRow(row);
}

// AppKit has already flipped the box when this runs, so its state is what the user wants, while
// the algorithm still holds the old value until it is set below.
void C::checkBoxCipherEnabledAction(const objc::Value& sender) {
  NS_MAIN_THREAD_ONLY();
  if (!enabled_) return;
  const auto box = objectAs<ns::Button>(sender);
  const objc::Value item = itemOfSender(sender);
  const auto cipher = objectAs<VXSSHCipher>(item);
  if (!box || !cipher) return;
  // The outline is known to exist here, since without it the item lookup above would have been
  // nil. The parent category is needed for the count of enabled entries.
  const auto category = objectAs<VXSSHCipherCategory>(outlineView()->parentForItem(item));
  if (!category) return;
  if (box->state() == ns::ControlState::on) {
    cipher->setEnabled(true);
    return;
  }
  // The clicked entry is still counted, as the model has not changed yet. With 2 enabled the count
  // is 2 and one may go; with 1 enabled, switching it off is refused.
  if (category->numberOfEnabledCiphers() < 2) {
    // Puts the tick back so the box agrees with the unchanged model. Setting the state in code
    // does not send the action again.
    box->setState(ns::ControlState::on);
    // The delegate may be absent or already gone; the refusal stands either way and just goes
    // unreported.
    if (const auto delegate = delegate_.lock())
      delegate->didPreventDisableOfCipher(std::static_pointer_cast<C>(self()), cipher, category);
    return;
  }
  cipher->setEnabled(false);
}

void C::buttonResetCipherCategoryAction(const objc::Value& sender) {
  NS_MAIN_THREAD_ONLY();
  if (!enabled_) return;
  const auto category = objectAs<VXSSHCipherCategory>(itemOfSender(sender));
  if (!category) return;
  // Changes order, membership and enabled flags together, hence a reload of the outline and not of
  // single rows.
  category->resetToDefaults();
  reloadOutline();
}

// Starts a drag by writing the position of one algorithm to the pasteboard. Returning false
// prevents the drag, which happens for several items, for a category row, and while the list is
// disabled.
bool C::writeItems(const objc::Value& items, const objc::Ref<ns::Pasteboard>& pasteboard) {
  NS_MAIN_THREAD_ONLY();
  const objc::Array* dragged = items.array();
  const auto outline = outlineView();
  if (!enabled_ || !dragged || dragged->size() != 1 || !pasteboard || !outline) return false;
  const auto cipher = objectAs<VXSSHCipher>(dragged->front());
  // A category row is no algorithm, so it leaves this null and is refused by the same test as an
  // algorithm without a parent.
  const auto category = cipher ? objectAs<VXSSHCipherCategory>(outline->parentForItem(dragged->front())) : nullptr;
  if (!category) return false;
  // The drag carries positions, not the object itself, so it describes the lists as they are now.
  // That is why the receiving side checks the indexes again.
  const std::int64_t categoryIndex = indexOfCategory(category);
  const std::int64_t cipherIndex = indexOf(category->ciphers(), cipher);
  if (categoryIndex < 0 || cipherIndex < 0) return false;
  const auto item = ns::PasteboardItem::make();
  item->setString(VXSSHCipherDragPayload{static_cast<std::uint64_t>(categoryIndex), static_cast<std::uint64_t>(cipherIndex)}.text(),
                  pasteboardTypeSSHCipher);
  pasteboard->writeObjects({objc::Value(item)});
  return true;
}

// Reads the drag back from the pasteboard and returns it only if it came from this outline and its
// indexes fit the current lists. Validation and drop both use it, so they agree on what counts as
// a usable drag.
std::optional<C::Move> C::dragged(const objc::Ref<ns::DraggingInfo>& info) const {
  const auto outline = outlineView();
  // A payload written by another list would name another list's algorithm.
  if (!info || !outline || info->draggingSource() != objc::Id(outline)) return std::nullopt;
  const auto& pasteboard = info->draggingPasteboard();
  if (!pasteboard) return std::nullopt;
  const auto items = pasteboard->pasteboardItems();
  if (items.empty()) return std::nullopt;
  // Only the first pasteboard item is read, matching the single item that writeItems puts there.
  const auto text = items.front()->stringForType(pasteboardTypeSSHCipher);
  if (!text || text->empty()) return std::nullopt;
  const auto payload = VXSSHCipherDragPayload::parse(*text);
  // The indexes are compared as unsigned numbers before the cast, so a value too large for the
  // list is rejected without being used. The category must be checked before its entries can be
  // counted.
  if (!payload || payload->categoryIndex >= ciphers_.size()) return std::nullopt;
  const auto& category = ciphers_[static_cast<std::size_t>(payload->categoryIndex)];
  if (payload->cipherIndex >= category->ciphers().size()) return std::nullopt;
  return Move{*payload, category};
}

// Decides whether the proposed position is a real move inside the source category, and may
// redirect the proposal. It changes no model data, as it is asked again and again while the mouse
// moves.
std::uint64_t C::validateDrop(const objc::Ref<ns::DraggingInfo>& info, const objc::Value& item, std::int64_t childIndex) {
  NS_MAIN_THREAD_ONLY();
  // A nil item is the outline's root, where only categories live, so an algorithm cannot be
  // dropped there.
  if (item.isNil() || !enabled_) return ns::DragOperation::none;
  const auto move = dragged(info);
  if (!move) return ns::DragOperation::none;
  auto category = objectAs<VXSSHCipherCategory>(item);
  if (!category) {
    // Onto an algorithm row: only onto the source category's last one, meaning after it.
    const auto cipher = objectAs<VXSSHCipher>(item);
    const auto outline = outlineView();
    category = cipher ? objectAs<VXSSHCipherCategory>(outline->parentForItem(item)) : nullptr;
    // Dropping onto any row but the last would leave open whether before or after is meant, so
    // those are refused. The category index is compared first to keep the drag within its own
    // group.
    if (!category || indexOfCategory(category) != static_cast<std::int64_t>(move->payload.categoryIndex) ||
        category->ciphers().empty() || category->ciphers().back() != cipher)
      return ns::DragOperation::none;
    // In A B C, dragging A onto C becomes gap 3 of the category, which gives target 2. Dragging C
    // onto itself also becomes gap 3, but its target equals its source and is refused below.
    childIndex = static_cast<std::int64_t>(category->ciphers().size());
    // Moves the outline's proposal to the category, because acceptDrop takes a category as its
    // item and would refuse an algorithm row.
    outline->setDropItem(objc::Value(category), childIndex);
  }
  if (indexOfCategory(category) != static_cast<std::int64_t>(move->payload.categoryIndex)) return ns::DragOperation::none;
  // Uses the same calculation as acceptDrop, so a position shown as valid leads to the same target
  // when the button is released.
  if (!moveTarget(move->payload.cipherIndex, childIndex, category->ciphers().size())) return ns::DragOperation::none;
  return ns::DragOperation::move;
}

// Carries out the move. The drag is read and checked once more instead of relying on the earlier
// validation, since the lists or the enabled state may have changed in between.
bool C::acceptDrop(const objc::Ref<ns::DraggingInfo>& info, const objc::Value& item, std::int64_t childIndex) {
  NS_MAIN_THREAD_ONLY();
  const auto category = objectAs<VXSSHCipherCategory>(item);
  if (!enabled_ || !category) return false;
  const auto move = dragged(info);
  if (!move || indexOfCategory(category) != static_cast<std::int64_t>(move->payload.categoryIndex)) return false;
  const auto target = moveTarget(move->payload.cipherIndex, childIndex, category->ciphers().size());
  if (!target) return false;
  const auto from = static_cast<std::int64_t>(move->payload.cipherIndex);
  const auto outline = outlineView();
  // This reference keeps the algorithm at hand between removal and insertion, and the same object
  // goes back in, so its enabled flag and outside references survive the move.
  const auto cipher = category->cipherAt(from);
  outline->beginUpdates();
  category->removeCipherAt(from);
  // The target is an index in the list after the removal. In A B C with A dropped at gap 2, the
  // list becomes B C and A goes in at 1, giving B A C. The target is below the old size, so
  // insertion stays in range.
  category->insertCipher(cipher, *target);
  // Only the current order has changed; the category's defaults keep theirs, so a reset undoes the
  // move.
  outline->reloadData();
  outline->endUpdates();
  return true;
}
