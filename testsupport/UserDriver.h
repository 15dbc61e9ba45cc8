#pragma once

#include <functional>
#include <string>

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Color.h"
#include "Platform/AppKit/ComboBox.h"
#include "Platform/AppKit/Control.h"
#include "Platform/AppKit/FontManager.h"
#include "Platform/AppKit/Menu.h"
#include "Platform/AppKit/OutlineView.h"
#include "Platform/AppKit/SavePanel.h"
#include "Platform/AppKit/TabView.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/TextView.h"
#include "Platform/AppKit/TouchBar.h"
#include "Platform/AppKit/Popover.h"

// Acts as the user on the headless interface: clicks, types, moves the mouse, answers modal
// windows and sheets, and moves the virtual clock. A modal session that nobody stops fails the test
// after the time-out instead of hanging (every test of a binary that links the driver starts with a
// 2-second one; a driver sets its own); when the driver goes, open popovers close and the
// application and the clock are reset for the next test.
class UserDriver {
 public:
  explicit UserDriver(double modalTimeoutSeconds = 2.0);
  ~UserDriver();
  UserDriver(const UserDriver&) = delete;
  UserDriver& operator=(const UserDriver&) = delete;

  // Code run when a modal window or sheet appears, as the user looking at it.
  void whenModal(std::function<void(const objc::Ref<ns::Window>&)> answer);

  // Code run when a menu opens (a context menu, a pop-up's menu), as the user looking at it. A menu
  // nobody closes fails the test after the time-out, as a modal session does.
  void whenMenuOpens(std::function<void(const objc::Ref<ns::Menu>&)> answer);
  // Chooses the open menu's item of that title, searching its submenus; fails the test when there
  // is none or it cannot be chosen.
  static bool chooseMenuItem(const objc::Ref<ns::Menu>& menu, const std::string& title);
  // Closes the open menu without choosing.
  static void dismissMenu(const objc::Ref<ns::Menu>& menu);

  // Clicks a control the user can see (a hidden one or one in a window off screen fails the test).
  void click(const objc::Ref<ns::Control>& control);
  // Replaces the control's text, as typing does (a text field hears it through its field editor, so
  // the text-did-change notification is posted), and sends its action, as pressing Return does.
  void type(const objc::Ref<ns::Control>& control, const std::string& text);
  // Types into a text view at its selection, as the keyboard does, after making it first responder.
  void type(const objc::Ref<ns::TextView>& textView, const std::string& text);
  // Types into the field as a keyboard does, one key (user-perceived character) at a time: the
  // field takes the focus when its field editor does not stand in for it yet, then each key is
  // inserted, each one text-did-change. A field out of a window fails the test.
  void typeKeys(const objc::Ref<ns::TextField>& field, const std::string& characters);
  // A key of the key bindings, on the field being edited: "deleteBackward:" (Backspace),
  // "moveUp:", "moveDown:", "insertNewline:" (Return), "cancelOperation:" (Escape). A field not
  // being edited fails the test.
  void sendCommand(const objc::Ref<ns::TextField>& field, const std::string& command);
  // Opens the combo box's list, as a click on its arrow does; closes it by picking the entry of
  // the index, or (with -1) without picking.
  void openComboBoxList(const objc::Ref<ns::ComboBox>& comboBox);
  void closeComboBoxList(const objc::Ref<ns::ComboBox>& comboBox, std::int64_t pickedIndex = -1);
  // Clicks the control titled `title` in the window; fails the test when there is none.
  bool pressButton(const objc::Ref<ns::Window>& window, const std::string& title);
  // Turns the scroll wheel over the view by that many lines (positive scrolls up): the view gets
  // the event and passes it along its responder chain when it does not handle it.
  void scrollWheel(const objc::Ref<ns::View>& view, double deltaY);
  // Pinches on the trackpad over a point of the view (its own coordinates) by that change of scale
  // (positive spreads the fingers): the view gets magnifyWithEvent: and passes it along its chain
  // when it does not handle it.
  void pinch(const objc::Ref<ns::View>& view, ns::Point point, double magnification);
  // Sends a key press to the window, as the application's current event: a button with that key
  // equivalent takes it first, else the window's first responder.
  void pressKey(const objc::Ref<ns::Window>& window, const std::string& characters, std::uint16_t keyCode = 0);
  // A key pressed and let go: key-down (key equivalents first), then key-up, each to the first
  // responder of that moment.
  void typeKey(const objc::Ref<ns::Window>& window, const std::string& characters, std::uint16_t keyCode = 0);
  // Clicks (or with 2 double-clicks) the table's row, in its first column: the table gets the
  // mouse down at that point. A row outside the table, or a table the user cannot see, fails the test.
  void clickRow(const objc::Ref<ns::TableView>& table, std::int64_t row, std::int64_t clickCount = 1);
  // Clicks the header of the table's column.
  void clickHeader(const objc::Ref<ns::TableView>& table, std::int64_t column);
  // Clicks the tab of that label; a tab view the user cannot see, or no such tab, fails the test.
  void selectTab(const objc::Ref<ns::TabView>& tabView, const std::string& label);
  // Mouse over a view: entered, moved and exited reach the owners of its tracking areas.
  void moveMouseInto(const objc::Ref<ns::View>& view);
  void moveMouseWithin(const objc::Ref<ns::View>& view);
  void moveMouseOut(const objc::Ref<ns::View>& view);
  // The mouse moved to a point of the window's content: the window's mouse location follows, the
  // owners of tracking areas it leaves or enters hear mouseExited: and mouseEntered:, and those of
  // areas holding it that want moves hear mouseMoved:.
  void moveMouseTo(const objc::Ref<ns::Window>& window, ns::Point point);
  // Mouse buttons over a view: the view gets the event (passing it along its responder chain when
  // it does not handle it), and so do the owners of its tracking areas that answer it.
  void mouseDown(const objc::Ref<ns::View>& view);
  void mouseUp(const objc::Ref<ns::View>& view);
  void mouseDragged(const objc::Ref<ns::View>& view);
  // The left button held and moved at points of the window's content, as a drag goes: the press
  // goes to the view the window's hit test finds there, each drag and the release to that same
  // view, every event carrying its window location. Pressing on nothing fails the test, and so do
  // a drag or release without a press.
  void pressAt(const objc::Ref<ns::Window>& window, ns::Point point);
  void dragTo(ns::Point point);
  void releaseAt(ns::Point point);
  // A drag or a release at a point of the window's content, queued on the window for a view that
  // tracks the mouse itself (nextEventMatchingMask:); queue them before the press that starts it.
  void queueDragAt(const objc::Ref<ns::Window>& window, ns::Point point);
  void queueReleaseAt(const objc::Ref<ns::Window>& window, ns::Point point);
  // Any button at a point of the view (its own coordinates): 0 left, 1 right, 2 and up the others;
  // the view gets the press, then the release, both carrying the raw modifier flags as given
  // (device-dependent low bits included).
  void click(const objc::Ref<ns::View>& view, std::int64_t buttonNumber, ns::Point point, std::uint64_t modifierFlags = 0);
  // The press or the release alone.
  void pressMouseButton(const objc::Ref<ns::View>& view, std::int64_t buttonNumber, ns::Point point,
                        std::uint64_t modifierFlags = 0);
  void releaseMouseButton(const objc::Ref<ns::View>& view, std::int64_t buttonNumber, ns::Point point,
                          std::uint64_t modifierFlags = 0);

  // Touch Bars (UserDriverTouchBar.cpp). Touches the item of the identifier that the bar shows,
  // or that the bar of one of its open popovers shows: a button is clicked, the segment of a
  // segmented control pressed, a popover item opens its bar. An item not shown fails the test.
  void touch(const objc::Ref<ns::TouchBar>& bar, const std::string& identifier, std::int64_t segment = 0);
  // Customises the bar's arrangement; an identifier the bar does not allow fails the test.
  void customize(const objc::Ref<ns::TouchBar>& bar, const std::vector<std::string>& identifiers);

  // Drops (UserDriverDragging.cpp). A pasteboard dragged from the source (nothing: another
  // application) and let go at a point of the view (its own coordinates): the nearest of the view
  // and its ancestors registered for a type on the pasteboard hears draggingEntered: and, unless
  // it answers no operation, prepareForDragOperation:, performDragOperation: and
  // concludeDragOperation:. Answers the operation performed, none when refused or when no view
  // takes the types. A view the user cannot see fails the test.
  std::uint64_t drop(const objc::Ref<ns::Pasteboard>& pasteboard, const objc::Id& source, const objc::Ref<ns::View>& view,
                     ns::Point point, std::uint64_t sourceOperationMask = ns::DragOperation::every);
  // The same on an outline registered for a type on the pasteboard, at the drop the platform
  // proposes from the pointer: the item (nil: the root) and child index (-1: onto the item).
  // Whether the outline accepted it.
  bool dropOnOutline(const objc::Ref<ns::Pasteboard>& pasteboard, const objc::Id& source,
                     const objc::Ref<ns::OutlineView>& outline, const objc::Value& item, std::int64_t childIndex,
                     std::uint64_t sourceOperationMask = ns::DragOperation::every);
  // A click on the disclosure triangle of an outline's row (a row without one fails the test).
  void clickDisclosureTriangle(const objc::Ref<ns::OutlineView>& outline, std::int64_t row);

  // File panels, acting on what the panel lists: choosing entries that are not listed or not
  // choosable, or several where only one may be, fails the test, as does a refused confirmation.
  static void chooseInPanel(const objc::Ref<ns::SavePanel>& panel, const std::vector<std::string>& names);
  static void openFolderInPanel(const objc::Ref<ns::SavePanel>& panel, const std::string& name);
  static void typeSaveName(const objc::Ref<ns::SavePanel>& panel, const std::string& name);
  // Picks the item of that title in the pop-up button of the panel's accessory view.
  static void pickFormat(const objc::Ref<ns::SavePanel>& panel, const std::string& title);
  static void confirmPanel(const objc::Ref<ns::SavePanel>& panel);
  static void cancelPanel(const objc::Ref<ns::SavePanel>& panel);
  // An alert's window: clicks its button of that index (0 for the first added), or ticks or clears
  // its suppression check box; fails the test when there is none.
  void pressAlertButton(const objc::Ref<ns::Window>& alertWindow, std::size_t index);
  void setAlertCheckBox(const objc::Ref<ns::Window>& alertWindow, bool ticked);
  // A colour picked in the shared colour panel, and a change picked in the shared font panel.
  static void pickColor(const objc::Ref<ns::Color>& color);
  static void pickFont(ns::FontManager::Change change);
  // A click outside every popover: the transient and semi-transient ones close.
  static void clickOutsidePopovers();
  // Closes an open popover from outside, as a click elsewhere does; fails the test when it is not open.
  void closePopover(const objc::Ref<ns::Popover>& popover);
  // A click at a point of the window's content: a control there is clicked, any other view gets
  // the mouse down and up.
  void clickAt(const objc::Ref<ns::Window>& window, ns::Point point);

  // Runs the main loop until the condition holds; false after the time-out.
  bool waitUntil(const std::function<bool()>& condition, double timeoutSeconds = 2.0);
  // Switches the clock to virtual time and moves it on.
  void advanceClock(double seconds);

  static objc::Ref<ns::Control> findControl(const objc::Ref<ns::View>& view, const std::string& title);

 private:
  void sendButtonEvent(const objc::Ref<ns::View>& view, ns::Event::Type type, const char* selector, ns::Point point = {},
                       std::int64_t buttonNumber = -1, std::uint64_t modifierFlags = 0);
  void sendToPressedView(ns::Event::Type type, ns::Point point, const char* selector);

  objc::Ref<ns::Window> pressedWindow_;
  objc::Ref<ns::View> pressedView_;
  void sendToTrackingAreas(const objc::Ref<ns::View>& view, ns::Event::Type type, std::uint64_t option,
                           const char* selector);
};
