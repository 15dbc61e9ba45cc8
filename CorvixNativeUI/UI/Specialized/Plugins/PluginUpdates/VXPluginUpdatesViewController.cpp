/*
 * Drives a two-level outline from a list of updates and a parallel list of detail row controllers,
 * filled together by the initializer and matched by index. The interface builder hands in the
 * outline, viewDidLoad attaches this object as data source and delegate, and the outline then asks
 * it for children, heights and cells. A click on a header row is turned into an expand or collapse
 * sent to the outline's animator. The will and did notifications that follow show, load or hide
 * the detail view and inform the delegate. A weak marker, set while the other rows are being
 * closed, tells a switch between rows from a plain close.
 */
#include "CorvixNativeUI/UI/Specialized/Plugins/PluginUpdates/VXPluginUpdatesViewController.h"

#include <algorithm>

#include "CorvixNativeUI/Desktop/Extensions/AppKit/ViewAdditions.h"
#include "CorvixNativeUI/UI/Specialized/Plugins/PluginUpdates/VXPluginUpdatesTableCellView.h"
#include "Platform/AppKit/TableCellView.h"
#include "Platform/Base/Fatal.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"

// Stands for the detail row under an update; made afresh whenever the outline asks.
class VXPluginUpdateSubItem final : public objc::Object {
 public:
  VXPluginUpdateSubItem() = default;
  static objc::Ref<VXPluginUpdateSubItem> make(const objc::Ref<VXPluginUpdateInfo>& update) {
    auto item = std::make_shared<VXPluginUpdateSubItem>();
    item->pluginUpdateInfo_ = update;
    return item;
  }
  OBJC_OBJECT

  objc::Ref<VXPluginUpdateInfo> pluginUpdateInfo() const { return pluginUpdateInfo_.lock(); }
  void setPluginUpdateInfo(const objc::Ref<VXPluginUpdateInfo>& update) { pluginUpdateInfo_ = update; }

 private:
  // Weak, so a detail item held elsewhere does not keep its update alive; once the update is gone,
  // viewForItem gets null here and shows no cell.
  objc::Weak<VXPluginUpdateInfo> pluginUpdateInfo_;
};

namespace {

using C = VXPluginUpdatesViewController;

// Shared by the type checks on a sent message and the null checks in the initializer. It does not
// return, so callers can use the value they tested without another branch.
[[noreturn]] void refuse(const std::string& why) {
  throw ns::Exception("NSInvalidArgumentException",
                      "-[VXPluginUpdatesViewController "
                      "initWithLocalizer:logger:enableURLConnectionLogging:pluginUpdateInfos:warningImage:]: " +
                          why);
}

// Gives null for a value without an object as well as for an object of another class. Nil, the
// outline's root, comes out as null too, so code that treats the root differently must ask isNil()
// first.
template <typename T>
objc::Ref<T> objectAs(const objc::Value& value) {
  const objc::Id* object = value.object();
  return object ? std::dynamic_pointer_cast<T>(*object) : nullptr;
}

// Turns the untyped array of a sent message into typed references in the same order. The first
// entry of another class throws, so a partly converted list is never returned; an empty array is
// accepted and gives an outline without rows.
C::Updates checkedUpdates(const objc::Value& value) {
  const objc::Array* list = value.array();
  if (!list) refuse("the updates are no array");
  C::Updates updates;
  for (const auto& entry : *list) {
    auto update = objectAs<VXPluginUpdateInfo>(entry);
    if (!update) refuse("an update is no VXPluginUpdateInfo");
    updates.push_back(std::move(update));
  }
  return updates;
}

// Maps selectors to the C++ methods. Lambdas stand in where the two differ: they drop the outline
// and column arguments that the methods do not need, check the updates, or turn constants into
// getters.
std::vector<objc::MethodDef> controllerMethods() {
  return {
      objc::unavailableInit(),
      objc::unavailableArchiveInit(),
      {"initWithNibName:bundle:",
       [](C&, const objc::Value&, const objc::Value&) {
         // Stops the program instead of throwing, unlike refuse(); the death test matches part of
         // this text.
         ns::fatal("Use of unimplemented initializer 'init(nibName:bundle:)' for class 'VXPluginUpdatesViewController'");
       }},
      {"initWithLocalizer:logger:enableURLConnectionLogging:pluginUpdateInfos:warningImage:",
       [](C& self, const objc::Ref<VXLocalizer>& localizer, const objc::Ref<VXLogger>& logger, bool logging,
          const objc::Value& updates, const objc::Ref<ns::Image>& warningImage) {
         self.initWithLocalizer(localizer, logger, logging, checkedUpdates(updates), warningImage);
       }},
      {"localizer", &C::localizer},
      {"logger", &C::logger},
      {"pluginUpdateInfos",
       [](const C& self) {
         // A new array on each call, so changing the result leaves the controller's own list as it
         // was.
         objc::Array list;
         for (const auto& update : self.pluginUpdateInfos()) list.emplace_back(objc::Id(update));
         return objc::Value(std::move(list));
       }},
      {"warningImage", &C::warningImage},
      {"delegate", &C::delegate},
      {"setDelegate:", &C::setDelegate},
      {"headerRowHeight", [](const C&) { return C::headerRowHeight; }},
      {"detailsRowHeight", [](const C&) { return C::detailsRowHeight; }},
      {"outlineView", &C::outlineView},
      {"setOutlineView:", &C::setOutlineView},
      {"viewDidLoad", &C::viewDidLoad},
      {"outlineView:numberOfChildrenOfItem:",
       [](const C& self, const objc::Value&, const objc::Value& item) { return self.numberOfChildrenOfItem(item); }},
      {"outlineView:child:ofItem:",
       [](const C& self, const objc::Value&, std::int64_t index, const objc::Value& item) {
         return self.childOfItem(index, item);
       }},
      {"outlineView:isItemExpandable:",
       [](const C& self, const objc::Value&, const objc::Value& item) { return self.isItemExpandable(item); }},
      {"outlineView:isGroupItem:", [](const C&, const objc::Value&, const objc::Value&) { return false; }},
      {"outlineView:shouldSelectItem:",
       [](C& self, const objc::Value&, const objc::Value& item) { return self.shouldSelectItem(item); }},
      {"outlineView:heightOfRowByItem:",
       [](const C& self, const objc::Value&, const objc::Value& item) { return self.heightOfRowByItem(item); }},
      {"outlineView:viewForTableColumn:item:",
       [](C& self, const objc::Value& outline, const objc::Value&, const objc::Value& item) {
         // Works on the outline that asks, not on the stored one; an argument that is no outline
         // becomes null and yields no view.
         return self.viewForItem(objectAs<ns::OutlineView>(outline), item);
       }},
      {"outlineViewItemWillExpand:", &C::itemWillExpand},
      {"outlineViewItemDidExpand:", &C::itemDidExpand},
      {"outlineViewItemWillCollapse:", &C::itemWillCollapse},
      {"outlineViewItemDidCollapse:", &C::itemDidCollapse},
  };
}

}  // namespace

VX_CLASS(VXPluginUpdateSubItem, .superclass = "NSObject",
         .instanceMethods = {objc::unavailableInit(),
                             {"pluginUpdateInfo", &VXPluginUpdateSubItem::pluginUpdateInfo},
                             {"setPluginUpdateInfo:", &VXPluginUpdateSubItem::setPluginUpdateInfo}});

OBJC_PROTOCOL(VXPluginUpdatesViewControllerDelegate, VX_PLUGIN_UPDATES_VIEW_CONTROLLER_DELEGATE_PROTOCOL,
              objc::ForeignAnswers);

VX_CLASS(VXPluginUpdatesViewController, .superclass = "NSViewController",
         .protocols = {"NSOutlineViewDataSource", "NSOutlineViewDelegate"}, .instanceMethods = controllerMethods());

// The outline can outlive the controller, for instance in a window that still shows it, so it is
// detached here. If the outline went first, the weak reference is null and there is nothing to do.
C::~VXPluginUpdatesViewController() {
  if (const auto outline = outlineView_.lock()) {
    outline->setDataSource(nullptr);
    outline->setDelegate(nullptr);
  }
}

// Both checks come before the first assignment, so a refused call leaves the members untouched.
void C::initWithLocalizer(const objc::Ref<VXLocalizer>& localizer, const objc::Ref<VXLogger>& logger,
                          bool enableURLConnectionLogging, Updates pluginUpdateInfos,
                          const objc::Ref<ns::Image>& warningImage) {
  if (!localizer || !logger || !warningImage) refuse("the localizer, logger and warning image are required");
  // Messages have already passed checkedUpdates; this catches a null entry from a direct C++ call.
  if (std::ranges::any_of(pluginUpdateInfos, [](const auto& update) { return !update; })) refuse("an update is missing");
  localizer_ = localizer;
  logger_ = logger;
  pluginUpdateInfos_ = std::move(pluginUpdateInfos);
  // Held weakly: the image must be kept elsewhere for as long as header rows are to show it.
  warningImage_ = warningImage;
  // One controller per update, pushed in list order, so both vectors share their indexes: the
  // update at 2 belongs to the controller at 2. Code that inserts, removes or sorts updates must
  // do the same to the controllers. The connection logging flag is only handed on, not stored.
  for (const auto& update : pluginUpdateInfos_) {
    auto row = std::make_shared<VXPluginUpdateViewController>();
    row->initWithLocalizer(localizer_, logger_, enableURLConnectionLogging, update, warningImage);
    detailViewControllers_.push_back(std::move(row));
  }
}

void C::viewDidLoad() {
  // A repeated call must not reload the outline.
  if (didLoad_) return;
  didLoad_ = true;
  const auto outline = outlineView();
  if (!outline) return;
  // The data source has to be in place before reloadData, which makes the outline ask it for the
  // rows.
  outline->setDataSource(self());
  outline->setDelegate(self());
  outline->reloadData();
  outline->sizeToFit();
}

// Compares references, not contents, so two updates with equal names stay apart. If one object is
// listed twice, the first position is returned.
std::optional<std::size_t> C::indexOf(const objc::Ref<VXPluginUpdateInfo>& update) const {
  const auto found = std::ranges::find(pluginUpdateInfos_, update);
  if (!update || found == pluginUpdateInfos_.end()) return std::nullopt;
  return static_cast<std::size_t>(found - pluginUpdateInfos_.begin());
}

objc::Ref<VXPluginUpdateViewController> C::detailViewController(std::int64_t index) const {
  // The negative test must precede the cast, which would turn -1 into a huge unsigned number. With
  // two updates, 0 and 1 give a controller, -1 and 2 give null.
  if (index < 0 || static_cast<std::size_t>(index) >= detailViewControllers_.size()) return nullptr;
  return detailViewControllers_[static_cast<std::size_t>(index)];
}

// Null for an update that is null or not in the list; the notification handlers rely on this to
// ignore items that are not theirs.
objc::Ref<VXPluginUpdateViewController> C::detailViewController(const objc::Ref<VXPluginUpdateInfo>& update) const {
  const auto index = indexOf(update);
  return index ? detailViewController(static_cast<std::int64_t>(*index)) : nullptr;
}

// The root has one child per update, an update exactly one, and anything else none. childOfItem
// and isItemExpandable must stay in step with these counts.
std::int64_t C::numberOfChildrenOfItem(const objc::Value& item) const {
  if (item.isNil()) return static_cast<std::int64_t>(pluginUpdateInfos_.size());
  return objectAs<VXPluginUpdateInfo>(item) ? 1 : 0;
}

objc::Value C::childOfItem(std::int64_t index, const objc::Value& item) const {
  if (item.isNil()) {
    if (index < 0 || static_cast<std::size_t>(index) >= pluginUpdateInfos_.size()) return {};
    return objc::Value(objc::Id(pluginUpdateInfos_[static_cast<std::size_t>(index)]));
  }
  // The index is not looked at, as an update has a single child. Two calls give two different
  // objects, so a detail item is recognised by its update and not by its address.
  if (const auto update = objectAs<VXPluginUpdateInfo>(item)) return objc::Value(objc::Id(VXPluginUpdateSubItem::make(update)));
  return {};
}

bool C::isItemExpandable(const objc::Value& item) const { return objectAs<VXPluginUpdateInfo>(item) != nullptr; }

double C::heightOfRowByItem(const objc::Value& item) const {
  // An update gives 24; every other item counts as a detail row and gives 183.
  return objectAs<VXPluginUpdateInfo>(item) ? headerRowHeight : detailsRowHeight;
}

// Header cells are set up completely on each call, the mark's hidden state included, because a
// reused cell still carries another update's values. Each missing piece on the way to a cell ends
// in null, which leaves the row without a view.
objc::Ref<ns::View> C::viewForItem(const objc::Ref<ns::OutlineView>& outline, const objc::Value& item) {
  if (!outline) return nullptr;
  if (const auto update = objectAs<VXPluginUpdateInfo>(item)) {
    const auto cell = std::dynamic_pointer_cast<VXPluginUpdatesTableCellView>(
        outline->makeViewWithIdentifier(headerCellIdentifier, self()));
    if (!cell) return nullptr;
    if (const auto mark = cell->imageViewWarning()) {
      mark->setImage(warningImage());
      mark->setHidden(!update->isInstalledVersionIncompatible());
    }
    if (const auto field = cell->textField()) field->setStringValue(update->name());
    // The first icon present wins: small, then large, then the fallback.
    if (const auto image = cell->imageView())
      image->setImage(update->smallIcon() ? update->smallIcon()
                                          : update->largeIcon() ? update->largeIcon() : update->fallbackIcon());
    return cell;
  }
  const auto subItem = objectAs<VXPluginUpdateSubItem>(item);
  const auto update = subItem ? subItem->pluginUpdateInfo() : nullptr;
  // The item may have outlived its update, or belong to an update outside this list.
  if (!update || !indexOf(update)) return nullptr;
  const auto cell =
      std::dynamic_pointer_cast<ns::TableCellView>(outline->makeViewWithIdentifier(detailCellIdentifier, self()));
  if (!cell) return nullptr;
  const auto row = detailViewController(update);
  if (!row) return nullptr;
  // Cells are reused: whatever row view a reused cell held goes.
  const auto subviews = cell->subviews();
  for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) (*it)->removeFromSuperview();
  const auto& view = row->view();
  // The view must fill the cell from the start, since the resizing mask only carries later size
  // changes over to it.
  view->setFrame(cell->bounds());
  cell->addSubview(view);
  view->setAutoresizingMask(vx_autoresizingMaskAll);
  return cell;
}

// The answer is false for every item, which keeps the selection empty; the toggle is a side
// effect. A detail row stops at the first test, so a click on it changes nothing.
bool C::shouldSelectItem(const objc::Value& item) {
  if (!objectAs<VXPluginUpdateInfo>(item)) return false;
  if (const auto outline = outlineView()) {
    // Going through the animator makes the change animated, while collapseAll calls the outline
    // itself and closes rows at once.
    const auto animator = objc::Value(outline->animator());
    objc::send(animator, outline->isItemExpanded(item) ? "collapseItem:" : "expandItem:", item);
  }
  return false;
}

// AppKit passes the item under the key "NSObject". A missing notification or key, or an item that
// is no update, gives null.
objc::Ref<VXPluginUpdateInfo> C::pluginUpdateInfo(const objc::Ref<ns::Notification>& notification) const {
  if (!notification) return nullptr;
  const auto& info = notification->userInfo();
  const auto found = info.find("NSObject");
  return found == info.end() ? nullptr : objectAs<VXPluginUpdateInfo>(found->second);
}

// Asks every update but one to close, without tracking which is open. Null for the exception would
// close them all.
void C::collapseAll(const objc::Ref<VXPluginUpdateInfo>& except) {
  const auto outline = outlineView();
  if (!outline) return;
  for (const auto& update : pluginUpdateInfos_)
    if (update != except) outline->collapseItem(objc::Value(objc::Id(update)));
}

void C::itemWillExpand(const objc::Ref<ns::Notification>& notification) {
  const auto update = pluginUpdateInfo(notification);
  const auto row = detailViewController(update);
  if (!row) return;
  // The marker must be set before collapseAll, because closing the open row calls itemDidCollapse,
  // which reads it. It is cleared straight after, or a later plain close would go unreported. With
  // A open and B clicked, the delegate hears only that B will expand.
  itemThatIsCurrentlyExpanding_ = update;
  collapseAll(update);
  itemThatIsCurrentlyExpanding_.reset();
  row->hideReleaseNotesView();
  row->showView();
  if (const auto delegate = this->delegate())
    delegate->willExpand(std::static_pointer_cast<C>(self()));
}

// Loading waits until the row is open, so an update that is never opened requests nothing.
void C::itemDidExpand(const objc::Ref<ns::Notification>& notification) {
  if (const auto row = detailViewController(pluginUpdateInfo(notification))) row->beginLoadingReleaseNotes();
}

// Only the release notes go now; the rest of the detail view stays until itemDidCollapse, while
// the row closes.
void C::itemWillCollapse(const objc::Ref<ns::Notification>& notification) {
  if (const auto row = detailViewController(pluginUpdateInfo(notification))) row->hideReleaseNotesView();
}

void C::itemDidCollapse(const objc::Ref<ns::Notification>& notification) {
  const auto row = detailViewController(pluginUpdateInfo(notification));
  if (!row) return;
  row->hideView();
  // Set only while itemWillExpand closes the other rows. The view above is hidden in either case;
  // just the delegate call is left out.
  if (itemThatIsCurrentlyExpanding_.lock()) return;
  if (const auto delegate = this->delegate())
    delegate->didCollapse(std::static_pointer_cast<C>(self()));
}
