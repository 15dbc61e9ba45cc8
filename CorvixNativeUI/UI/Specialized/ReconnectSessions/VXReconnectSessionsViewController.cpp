/*
 * Runs the reconnect prompt. viewDidLoad writes the configuration into the outlets, sets one tick
 * per session and makes the controller the table's data source and delegate; the table then asks
 * it for rows. A click on a row's box goes back into the ticks, and Yes or No builds a result for
 * the delegate, Yes with the ticked sessions. The ticks, not the row views, hold the answer.
 * initWithConfiguration has to come before the view loads, because viewDidLoad uses the
 * configuration and localizer without a check.
 */
#include "CorvixNativeUI/UI/Specialized/ReconnectSessions/VXReconnectSessionsViewController.h"

#include <algorithm>

#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/TableCellView.h"
#include "Platform/Base/Fatal.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"

namespace {

using C = VXReconnectSessionsViewController;

// Built in a function rather than a literal so that the outlet macro can append a getter and a
// setter for an outlet: buttonNo gives "buttonNo" and "setButtonNo:".
std::vector<objc::MethodDef> methods() {
  std::vector<objc::MethodDef> list = {
      objc::unavailableInit(),
      {"initWithConfiguration:localizer:", &C::initWithConfiguration},
      objc::unavailableArchiveInit(),
      {"initWithNibName:bundle:",
       [](C& self, const objc::Value&, const objc::Value&) { objc::initNotImplemented(objc::Value(self.self())); }},
      {"configuration", &C::configuration},
      {"localizer", &C::localizer},
      {"delegate", &C::delegate},
      {"setDelegate:", &C::setDelegate},
      {"viewDidLoad", &C::viewDidLoad},
      {"numberOfRowsInTableView:", &C::numberOfRowsInTableView},
      {"tableView:viewForTableColumn:row:",
       [](C& self, const objc::Ref<ns::TableView>& table, const objc::Value&, std::int64_t row) {
         return self.viewForRow(table, row);
       }},
      {"tableView:shouldSelectRow:", [](C&, const objc::Value&, std::int64_t) { return false; }},
      {"checkBoxSession_action:", [](C& self, const objc::Value& sender) {
         // A sender that is no button becomes null, which checkBoxSessionAction ignores.
         const objc::Id* object = sender.object();
         self.checkBoxSessionAction(object ? std::dynamic_pointer_cast<ns::Button>(*object) : nullptr);
       }},
      {"checkBoxDoNotAskAgain_action:", [](C& self, const objc::Value&) { self.checkBoxDoNotAskAgainAction(); }},
      {"buttonNo_action:", [](C& self, const objc::Value&) { self.buttonNoAction(); }},
      {"buttonYes_action:", [](C& self, const objc::Value&) { self.buttonYesAction(); }},
  };
#define VX_OUTLET_METHODS(Type, name, Name) \
  list.push_back({#name, &C::name});        \
  list.push_back({"set" #Name ":", &C::set##Name});
  VX_RECONNECT_SESSIONS_VIEW_OUTLETS(VX_OUTLET_METHODS)
#undef VX_OUTLET_METHODS
  return list;
}

// A mixed box counts as ticked, for rows and for the do-not-ask box alike.
bool isOnOrMixed(const ns::Button& box) {
  return box.state() == ns::ControlState::on || box.state() == ns::ControlState::mixed;
}

// The row's check box: the cell view's first subview that is a button with the box's identifier.
objc::Ref<ns::Button> checkBoxOf(const objc::Ref<ns::View>& cell) {
  if (!cell) return nullptr;
  for (const auto& view : cell->subviews())
    if (auto box = std::dynamic_pointer_cast<ns::Button>(view); box && box->identifier() == C::cellViewCheckboxIdentifier)
      return box;
  // Without a box the callers fall back: viewDidLoad starts the sessions unticked and viewForRow
  // leaves the name label showing.
  return nullptr;
}

}  // namespace

VX_CLASS(VXReconnectSessionsViewController, .superclass = "NSViewController",
         .protocols = {"NSTableViewDataSource", "NSTableViewDelegate"}, .instanceMethods = methods());

objc::Ref<C> C::make(objc::Ref<VXReconnectSessionsConfiguration> configuration, objc::Ref<VXLocalizer> localizer,
                     std::string interfaceFile) {
  auto controller = std::make_shared<C>();
  controller->initWithConfiguration(std::move(configuration), std::move(localizer));
  // The name has to be set before the view is first asked for, since nibName hands it to the
  // loading.
  controller->interfaceFile_ = std::move(interfaceFile);
  return controller;
}

void C::initWithConfiguration(objc::Ref<VXReconnectSessionsConfiguration> configuration, objc::Ref<VXLocalizer> localizer) {
  NS_MAIN_THREAD_ONLY();
  if (!configuration || !localizer)
    throw ns::Exception("NSInvalidArgumentException",
                        "-[VXReconnectSessionsViewController initWithConfiguration:localizer:]: a configuration and a "
                        "localizer are required");
  configuration_ = std::move(configuration);
  localizer_ = std::move(localizer);
}

void C::viewDidLoad() {
  NS_MAIN_THREAD_ONLY();
  // The method can also be called through the runtime; a second run would set the ticks back to
  // their start.
  if (viewWasLoaded_) return;
  viewWasLoaded_ = true;
  // The table is the one outlet the prompt cannot do without; the others are skipped when they are
  // not connected.
  const auto table = tableViewSessions_.lock();
  if (!table) ns::fatal("VXReconnectSessionsViewController: the outlet tableViewSessions is not connected");
  const auto yes = buttonYes_.lock();

  std::string reason;
  if (configuration_->reason() == VXReconnectSessionsReason::systemSleep) {
    reason = localizer_->localize("The following session were disconnected when your computer went to sleep.");
    // The sleep prompt never offers not to ask again.
    if (const auto box = checkBoxDoNotAskAgain_.lock()) {
      box->setEnabled(false);
      box->removeFromSuperview();
    }
    // Clears the outlet too, in case something else keeps the button alive; from here on
    // doNotAskAgain is false for this prompt and the title below is skipped.
    checkBoxDoNotAskAgain_.reset();
    // "V:[scrollView]-13-[button]": the button's top 13 points below the list.
    if (const auto scroll = table->enclosingScrollView(); scroll && yes)
      view()->addConstraints({yes->topAnchor()->constraintEqualToAnchor(scroll->bottomAnchor(), 13)});
  } else {
    reason = localizer_->localize("The following session were disconnected when you quit Corvix.");
    if (const auto box = checkBoxDoNotAskAgain_.lock()) box->setEnabled(true);
  }
  const std::string message = reason + " " + localizer_->localize("Do you want to reconnect those sessions?");

  if (const auto image = imageViewHeader_.lock()) image->setImage(configuration_->headerImage());
  if (const auto label = textFieldHeaderLabel_.lock()) label->setStringValue(localizer_->localize("Reconnect Sessions"));
  if (const auto box = checkBoxDoNotAskAgain_.lock()) box->setTitle(localizer_->localize("Do not show this message again"));
  if (const auto field = textFieldMessage_.lock()) field->setStringValue(message);
  if (const auto no = buttonNo_.lock()) no->setTitle(localizer_->localize("No, cancel"));
  if (yes) yes->setTitle(localizer_->localize("Yes, reconnect"));

  // 20 points a row, at most 200: 3 sessions give 60, 12 would give 240 and get 200, and none
  // leaves the interface file's height.
  const auto count = static_cast<std::int64_t>(configuration_->sessions().size());
  if (const auto height = constraintTableViewScrollViewHeight_.lock(); height && count > 0)
    height->setConstant(static_cast<double>(std::min(count * rowHeight, maximumHeight)));

  // Every session starts as the interface file's box does.
  const auto prototype = checkBoxOf(table->makeViewWithIdentifier(cellIdentifier, nullptr));
  // The ticks have to be there before reloadData, because viewForRow reads one by row number
  // without checking the size of the list of ticks.
  ticked_.assign(configuration_->sessions().size(), prototype && isOnOrMixed(*prototype));

  table->setRowHeight(static_cast<double>(rowHeight));
  table->setDelegate(self());
  table->setDataSource(self());
  table->reloadData();
}

std::int64_t C::numberOfRowsInTableView(const objc::Ref<ns::TableView>&) const {
  NS_MAIN_THREAD_ONLY();
  return static_cast<std::int64_t>(configuration_->sessions().size());
}

objc::Ref<ns::View> C::viewForRow(const objc::Ref<ns::TableView>& table, std::int64_t row) {
  NS_MAIN_THREAD_ONLY();
  const auto& sessions = configuration_->sessions();
  if (!table || row < 0 || row >= static_cast<std::int64_t>(sessions.size())) return nullptr;
  const auto cell = std::dynamic_pointer_cast<ns::TableCellView>(table->makeViewWithIdentifier(cellIdentifier, nullptr));
  if (!cell) return nullptr;
  const auto& session = sessions[static_cast<std::size_t>(row)];
  if (const auto field = cell->textField()) field->setStringValue(session->name());
  if (const auto image = cell->imageView()) image->setImage(session->image());
  if (const auto box = checkBoxOf(cell)) {
    box->setTitle(session->name());
    box->setHidden(false);
    // The state is set afresh from the ticks each time, because the table may hand back a view
    // last used for another row.
    box->setState(ticked_[static_cast<std::size_t>(row)] ? ns::ControlState::on : ns::ControlState::off);
    box->setTarget(self());
    box->setAction("checkBoxSession_action:");
    if (const auto field = cell->textField()) field->setHidden(true);
  }
  return cell;
}

void C::checkBoxSessionAction(const objc::Ref<ns::Button>& box) {
  NS_MAIN_THREAD_ONLY();
  const auto table = tableViewSessions_.lock();
  // -1 stands for no table, no box or, from the table, a view in none of its rows; such a click
  // changes nothing.
  const std::int64_t row = table && box ? table->rowForView(box) : -1;
  if (row < 0 || row >= static_cast<std::int64_t>(ticked_.size())) return;
  ticked_[static_cast<std::size_t>(row)] = isOnOrMixed(*box);
}

bool C::doNotAskAgain() const {
  NS_MAIN_THREAD_ONLY();
  const auto box = checkBoxDoNotAskAgain_.lock();
  // A box taken out of the view does not count, even while the outlet still reaches it.
  return box && box->superview() && isOnOrMixed(*box);
}

VXReconnectSessionsResult::Sessions C::selectedSessions() const {
  NS_MAIN_THREAD_ONLY();
  VXReconnectSessionsResult::Sessions selected;
  if (!tableViewSessions_.lock()) return selected;
  const auto& sessions = configuration_->sessions();
  // Before the view has loaded there are no ticks, so the second bound stops the loop at once.
  for (std::size_t i = 0; i < sessions.size() && i < ticked_.size(); ++i)
    if (ticked_[i]) selected.push_back(sessions[i]);
  return selected;
}

void C::checkBoxDoNotAskAgainAction() {
  NS_MAIN_THREAD_ONLY();
  // Yes is off while the do-not-ask box is ticked, which leaves No as the button to give that
  // answer with; unticking turns Yes on again.
  if (const auto yes = buttonYes_.lock()) yes->setEnabled(!doNotAskAgain());
}

void C::answer(bool canceled) {
  // The delegate is held weakly; locking it keeps it alive through the call. With nobody to tell,
  // no result is made.
  const auto delegate = delegate_.lock();
  if (!delegate) return;
  // The do-not-ask answer goes along with No as well, while the session list is emptied for No
  // whatever is ticked.
  auto result = VXReconnectSessionsResult::make(canceled, doNotAskAgain(), canceled ? VXReconnectSessionsResult::Sessions{} : selectedSessions());
  delegate->didFinishWithResult(std::static_pointer_cast<C>(self()), result);
}

void C::buttonNoAction() {
  NS_MAIN_THREAD_ONLY();
  answer(true);
}

void C::buttonYesAction() {
  NS_MAIN_THREAD_ONLY();
  answer(false);
}
