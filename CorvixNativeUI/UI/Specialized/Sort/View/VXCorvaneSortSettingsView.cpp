// The interface file "VXCorvaneSortSettingsView": the header image and text at the top, three rows
// of a label, a criteria pop-up and a direction pop-up, and the two check boxes below. The pop-ups
// come empty; the controller fills them.

#include "CorvixNativeUI/UI/Specialized/Sort/View/VXCorvaneSortSettingsViewController.h"
#include "Platform/AppKit/InterfaceBuilders.h"
#include "Platform/AppKit/Window.h"

namespace {

using C = VXCorvaneSortSettingsViewController;

// Connects the outlets of the controller that owns the view; an owner of another type gets no
// window. The controller holds its outlets weakly, so it is the superview that keeps a control
// alive after this function returns.
objc::Ref<ns::Window> build(const objc::Id& ownerObject) {
  const auto owner = std::dynamic_pointer_cast<C>(ownerObject);
  if (!owner) return nullptr;
  auto window = ns::Window::make({0, 0, 520, 250}, ns::Window::titled);
  const auto& content = window->contentView();

  auto image = ns::ImageView::make({20, 186, 48, 48});
  content->addSubview(image);
  owner->setImageViewHeader(image);
  auto header = ns::TextField::makeLabel("");
  header->setFrame({80, 186, 420, 48});
  header->textFieldCell()->setWraps(true);
  content->addSubview(header);
  owner->setTextFieldHeader(header);

  using LabelSetter = void (C::*)(const objc::Ref<ns::TextField>&);
  using PopUpSetter = void (C::*)(const objc::Ref<ns::PopUpButton>&);
  // Setters as member pointers, in the order label, criteria, direction, let one loop build and
  // connect the three rows.
  const std::tuple<LabelSetter, PopUpSetter, PopUpSetter> rows[] = {
      {&C::setTextFieldSortCriteria1Label, &C::setPopupButtonSortCriteria1, &C::setPopupButtonSortOrder1},
      {&C::setTextFieldSortCriteria2Label, &C::setPopupButtonSortCriteria2, &C::setPopupButtonSortOrder2},
      {&C::setTextFieldSortCriteria3Label, &C::setPopupButtonSortCriteria3, &C::setPopupButtonSortOrder3},
  };
  // Coordinates grow upwards, so the rows go down by subtraction: 146, 114 and 82, which leaves
  // room for the check boxes at 46 and 20.
  double y = 146;
  for (const auto& [setLabel, setCriteria, setOrder] : rows) {
    auto label = ns::TextField::makeLabel("");
    label->setFrame({20, y + 3, 120, 17});
    label->setAlignment(ns::TextAlignment::right);
    content->addSubview(label);
    (owner.get()->*setLabel)(label);
    // The columns end at 366 and 500; 500 is also the right edge of the header text and the check
    // boxes.
    auto criteria = ns::PopUpButton::make({146, y, 220, 25});
    content->addSubview(criteria);
    (owner.get()->*setCriteria)(criteria);
    auto order = ns::PopUpButton::make({372, y, 128, 25});
    content->addSubview(order);
    (owner.get()->*setOrder)(order);
    y -= 32;
  }

  auto subfolders = ns::Button::make({146, 46, 354, 18});
  // The switch type is what makes the button a check box; its title comes from the controller's
  // loadLanguage.
  subfolders->setButtonType(ns::ButtonType::switchButton);
  content->addSubview(subfolders);
  owner->setCheckBoxApplyToSubfolders(subfolders);
  auto asDefault = ns::Button::make({146, 20, 354, 18});
  asDefault->setButtonType(ns::ButtonType::switchButton);
  content->addSubview(asDefault);
  owner->setCheckBoxSetAsNewDefaultSortSettings(asDefault);
  return window;
}

// Initialising this constant registers the builder before main uses it, under the name the
// controller's nibName() returns by default.
const bool added = ns::InterfaceBuilders::add(C::interfaceFileName, build);

}  // namespace
