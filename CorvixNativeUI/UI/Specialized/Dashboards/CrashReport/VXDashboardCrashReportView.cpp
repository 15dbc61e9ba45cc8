// The interface file "VXDashboardCrashReportView": the report's fields on the left, its crash log on
// the right, the move-to pop-up at the bottom; editable fields report their edits to the owner. The
// owner is still being initialised while it loads, so outlets are set through its own setters.

#include "CorvixNativeUI/UI/Specialized/Dashboards/CrashReport/VXDashboardCrashReportViewController.h"
#include "Platform/AppKit/InterfaceBuilders.h"
#include "Platform/AppKit/ScrollView.h"

namespace {

using C = VXDashboardCrashReportViewController;
using Owner = objc::Ref<C>;
// A pointer to one of the owner's outlet setters. It lets the helpers below build a control and
// hand it over without knowing which outlet it fills.
template <class T>
using Outlet = void (C::*)(const objc::Ref<T>&);

objc::Ref<ns::TextField> caption(const objc::Ref<ns::View>& parent, const Owner& owner, Outlet<ns::TextField> outlet,
                                 const char* text, ns::Rect frame) {
  auto label = ns::TextField::makeLabel(text);
  label->setFrame(frame);
  parent->addSubview(label);
  ((*owner).*outlet)(label);
  return label;
}

objc::Ref<ns::TextField> field(const objc::Ref<ns::View>& parent, const Owner& owner, Outlet<ns::TextField> outlet,
                               ns::Rect frame, bool editable = true) {
  auto text = ns::TextField::make(frame);
  text->setEditable(editable);
  // A read-only field has no edits to report, so it gets no delegate.
  if (editable) text->setDelegate(owner);
  parent->addSubview(text);
  ((*owner).*outlet)(text);
  return text;
}

// The action is looked up by name on the owner when the button is pressed, so the string has to
// match a registered selector exactly, colon included.
objc::Ref<ns::Button> button(const objc::Ref<ns::View>& parent, const Owner& owner, Outlet<ns::Button> outlet,
                             const char* title, const char* action, ns::Rect frame) {
  auto control = ns::Button::make(frame);
  control->setTitle(title);
  control->setTarget(owner);
  control->setAction(action);
  parent->addSubview(control);
  ((*owner).*outlet)(control);
  return control;
}

// The frame places the scroll view in the parent, and the text view starts at the same size inside
// it. The outlet receives the text view, not the scroll view, so the owner can set text directly.
objc::Ref<ns::TextView> textView(const objc::Ref<ns::View>& parent, const Owner& owner, Outlet<ns::TextView> outlet,
                                 ns::Rect frame) {
  auto scroll = ns::ScrollView::make(frame);
  scroll->setHasVerticalScroller(true);
  auto text = ns::TextView::make({0, 0, frame.size.width, frame.size.height});
  text->setEditable(false);
  scroll->setDocumentView(text);
  parent->addSubview(scroll);
  ((*owner).*outlet)(text);
  return text;
}

objc::Ref<ns::TabViewItem> tab(const objc::Ref<ns::TabView>& tabs, const Owner& owner, Outlet<ns::TabViewItem> outlet,
                               const char* label) {
  // The label doubles as the item's identifier.
  auto item = ns::TabViewItem::make(objc::Value(label));
  item->setLabel(label);
  // The page starts at 0, 0 with the tab view's full size, so frames of controls on it count from
  // the page's own corner, not the window's.
  item->setView(ns::View::make({{0, 0}, tabs->frame().size}));
  tabs->addTabViewItem(item);
  ((*owner).*outlet)(item);
  return item;
}

objc::Ref<ns::Window> build(const objc::Id& ownerObject) {
  const auto owner = std::dynamic_pointer_cast<C>(ownerObject);
  // An owner of another class gets no window, and none of its outlets are touched.
  if (!owner) return nullptr;
  auto window = ns::Window::make({0, 0, 900, 560}, ns::Window::titled);
  const auto& content = window->contentView();

  // The two tab views are equal columns in the 900-wide window: this one runs from x 20 to 440,
  // the right one from 460 to 880, which leaves 20 at the sides and between them.
  auto left = ns::TabView::make({20, 60, 420, 480});
  content->addSubview(left);
  owner->setTabViewLeft(left);
  const auto info = tab(left, owner, &C::setTabViewItemLeftInformation, "Information")->view();
  const struct {
    Outlet<ns::TextField> captionOutlet;
    const char* captionText;
  } rows[] = {{&C::setTextFieldNameLabel, "Name:"},
              {&C::setTextFieldDateLabel, "Date:"},
              {&C::setTextFieldEmailLabel, "E-Mail:"},
              {&C::setTextFieldApplicationLabel, "Application:"},
              {&C::setTextFieldSystemLabel, "System:"},
              {&C::setTextFieldMachineLabel, "Machine:"},
              {&C::setTextFieldDescriptionLabel, "Description:"},
              {&C::setTextFieldUserCommentLabel, "User Comment:"}};
  // y grows upwards in AppKit, so each row further down subtracts 30: Name is at 440, Date at 410,
  // and so on to User Comment at 230. The fields below repeat these numbers by hand, so moving or
  // inserting a row means changing both places.
  double y = 440;
  for (const auto& row : rows) {
    caption(info, owner, row.captionOutlet, row.captionText, {10, y, 100, 18});
    y -= 30;
  }
  field(info, owner, &C::setTextFieldName, {120, 440, 280, 22});
  field(info, owner, &C::setTextFieldDate, {120, 410, 280, 22}, false);
  // Narrower than the name field to make room for Reply: the field ends at 340 and the button runs
  // from 350 to 400, the right edge shared by the other rows.
  field(info, owner, &C::setTextFieldEmail, {120, 380, 220, 22});
  button(info, owner, &C::setButtonEmail, "Reply", "buttonEmail_action:", {350, 378, 50, 26});
  field(info, owner, &C::setTextFieldApplicationName, {120, 350, 180, 22});
  field(info, owner, &C::setTextFieldApplicationVersion, {310, 350, 90, 22});
  field(info, owner, &C::setTextFieldSystemOS, {120, 320, 180, 22});
  field(info, owner, &C::setTextFieldSystemVersion, {310, 320, 90, 22});
  field(info, owner, &C::setTextFieldMachine, {120, 290, 280, 22});
  field(info, owner, &C::setTextFieldDescription, {120, 260, 280, 22});
  // Its top edge is 10 + 220 = 230, just where the User Comment caption begins.
  textView(info, owner, &C::setTextViewUserComment, {10, 10, 390, 220});

  auto right = ns::TabView::make({460, 60, 420, 480});
  content->addSubview(right);
  owner->setTabViewRight(right);
  const auto crashLog = tab(right, owner, &C::setTabViewItemRightCrashLog, "Crash Log")->view();
  // Starts at y 50 to clear the two buttons below, which reach up to 10 + 28 = 38.
  textView(crashLog, owner, &C::setTextViewCrashLog, {10, 50, 400, 420});
  button(crashLog, owner, &C::setButtonOpenInUnexpectedly, "Open in Unexpectedly", "buttonOpenInUnexpectedly_action:",
         {10, 10, 190, 28});
  button(crashLog, owner, &C::setButtonOpenCrashLogInConsole, "Open in Console", "buttonOpenInConsole_action:",
         {210, 10, 190, 28});

  caption(content, owner, &C::setTextFieldMoveToLabel, "Move to:", {20, 24, 80, 18});
  // Built by hand because the button helper takes only ns::Button outlets. No items are added
  // here. Its right edge, 110 + 330 = 440, lines up with the left tab view.
  auto moveTo = ns::PopUpButton::make({110, 20, 330, 26});
  moveTo->setTarget(ownerObject);
  moveTo->setAction("popupButtonMoveTo_action:");
  content->addSubview(moveTo);
  owner->setPopupButtonMoveTo(moveTo);
  return window;
}

// The initialiser runs at program start and registers build under the interface file's name,
// before a controller asks for it. The constant exists only to give that call a place at namespace
// scope.
const bool added = ns::InterfaceBuilders::add(VXDashboardCrashReportViewController::interfaceFileName, build);

}  // namespace
