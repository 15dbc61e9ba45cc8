// The interface file "VXReconnectSessionsView": the header image and label, the message, the list
// of sessions in a scroll view whose height a constraint holds, "Do not show this message again",
// and No and Yes. A row is a table cell view with the session's image, its name and a check box,
// ticked to begin with.

#include "CorvixNativeUI/UI/Specialized/ReconnectSessions/VXReconnectSessionsViewController.h"
#include "Platform/AppKit/InterfaceBuilders.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/TableCellView.h"
#include "Platform/AppKit/Window.h"

namespace {

using C = VXReconnectSessionsViewController;

// Makes the view a table row starts from. The box and the name label take the same place, so one
// of them has to be hidden; viewForRow in the controller shows the box and hides the label.
objc::Ref<ns::View> makeSessionCell() {
  auto cell = ns::TableCellView::make({0, 0, 380, 20});
  auto image = ns::ImageView::make({2, 2, 16, 16});
  cell->addSubview(image);
  cell->setImageView(image);
  auto name = ns::TextField::makeLabel("");
  name->setFrame({22, 1, 350, 17});
  cell->addSubview(name);
  cell->setTextField(name);
  auto box = ns::Button::make({22, 1, 350, 18});
  box->setButtonType(ns::ButtonType::switchButton);
  // checkBoxOf finds the box by this identifier; without it rows would show the plain label and
  // the sessions would start unticked.
  box->setIdentifier(C::cellViewCheckboxIdentifier);
  // viewDidLoad copies this state into the ticks, so on here means that Yes without further clicks
  // returns the whole list.
  box->setState(ns::ControlState::on);
  box->setHidden(true);
  cell->addSubview(box);
  return cell;
}

// Builds the window and connects its parts to the controller, which holds the outlets weakly: a
// control lives on because the view tree holds it, not because of the outlet.
objc::Ref<ns::Window> build(const objc::Id& ownerObject) {
  const auto owner = std::dynamic_pointer_cast<C>(ownerObject);
  if (!owner) return nullptr;
  auto window = ns::Window::make({0, 0, 420, 330}, ns::Window::titled);
  const auto& content = window->contentView();

  auto image = ns::ImageView::make({20, 262, 48, 48});
  content->addSubview(image);
  owner->setImageViewHeader(image);
  auto header = ns::TextField::makeLabel("");
  header->setFrame({80, 286, 320, 20});
  content->addSubview(header);
  owner->setTextFieldHeaderLabel(header);
  auto message = ns::TextField::makeLabel("");
  message->setFrame({80, 240, 320, 40});
  message->textFieldCell()->setWraps(true);
  content->addSubview(message);
  owner->setTextFieldMessage(message);

  auto scroll = ns::ScrollView::make({20, 128, 380, 100});
  auto table = ns::TableView::make({0, 0, 380, 0});
  table->addTableColumn(ns::TableColumn::make("Session"));
  table->registerViewPrototype(C::cellIdentifier, makeSessionCell);
  scroll->setDocumentView(table);
  content->addSubview(scroll);
  owner->setTableViewSessions(table);
  // 100 stays in force for an empty list; with sessions viewDidLoad replaces it by a height worked
  // out from their number.
  auto height = scroll->heightAnchor()->constraintEqualToConstant(100);
  height->setActive(true);
  owner->setConstraintTableViewScrollViewHeight(height);

  auto doNotAsk = ns::Button::make({20, 96, 380, 18});
  doNotAsk->setButtonType(ns::ButtonType::switchButton);
  // The action names here and below have to match selectors the controller registers, as the click
  // is sent by name.
  doNotAsk->setTarget(ownerObject);
  doNotAsk->setAction("checkBoxDoNotAskAgain_action:");
  content->addSubview(doNotAsk);
  owner->setCheckBoxDoNotAskAgain(doNotAsk);
  auto no = ns::Button::make({170, 20, 110, 32});
  no->setTarget(ownerObject);
  no->setAction("buttonNo_action:");
  content->addSubview(no);
  owner->setButtonNo(no);
  auto yes = ns::Button::make({290, 20, 110, 32});
  yes->setTarget(ownerObject);
  yes->setAction("buttonYes_action:");
  content->addSubview(yes);
  owner->setButtonYes(yes);
  return window;
}

// Registers the builder while static objects are initialised, so the controller's default
// interface file name can find it.
const bool added = ns::InterfaceBuilders::add(C::interfaceFileName, build);

}  // namespace
