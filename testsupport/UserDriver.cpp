/*
 * Plays the user in tests: it turns clicks, keys, mouse moves and panel choices into events,
 * messages and calls on the AppKit model, and records a test failure for many things a user could
 * not do. Most actions check that the target can be used, build an event and send it to the view
 * or tracking area owner at once; the queue methods post to the window instead. A press made with
 * pressAt is remembered until releaseAt, so drags in between reach the same view. The application,
 * clock and popovers are process-wide, which is why the destructor resets them. A listener arms a
 * time limit for modal sessions before each test.
 */
#include "testsupport/UserDriver.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/ColorPanel.h"
#include "Platform/AppKit/KeyEquivalents.h"
#include "Platform/Dispatch/Clock.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UnicodeText.h"
#include "Platform/ObjC/Send.h"

namespace {

// In seconds. It holds for each test until a UserDriver is constructed with a limit of its own.
constexpr double defaultModalTimeout = 2.0;

// The limit lives in the shared application, so the latest call wins. Running into it records a
// test failure with the application's message.
void guardModalSessions(double seconds) {
  ns::Application::shared()->setUnansweredModalTimeout(
      seconds, [](const std::string& message) { ADD_FAILURE() << "Unanswered modal session: " << message; });
}

// Every test of a binary that uses the driver starts guarded, with or without a driver of its own,
// so that no test waits for a user who is not there.
class UnansweredModalGuard final : public testing::EmptyTestEventListener {
  // Runs before the test body, so a limit chosen by a driver in an earlier test does not carry
  // over.
  void OnTestStart(const testing::TestInfo&) override { guardModalSessions(defaultModalTimeout); }
};

// The initializer runs during static initialization, before any test starts. GoogleTest's listener
// list takes ownership of the appended object, so nothing here deletes it. The variable exists
// only to trigger the call.
[[maybe_unused]] const bool guardInstalled = [] {
  testing::UnitTest::GetInstance()->listeners().Append(new UnansweredModalGuard);
  return true;
}();

// The event handed out is the application's current one until it has been handled.
class CurrentEvent {
 public:
  // The former event is read in the initializer list, before the body replaces it, so nested
  // instances restore in reverse order.
  explicit CurrentEvent(const objc::Ref<ns::Event>& event)
      : former_(ns::Application::shared()->currentEvent()) {
    ns::Application::shared()->setCurrentEvent(event);
  }
  ~CurrentEvent() { ns::Application::shared()->setCurrentEvent(former_); }
  CurrentEvent(const CurrentEvent&) = delete;
  CurrentEvent& operator=(const CurrentEvent&) = delete;

 private:
  objc::Ref<ns::Event> former_;
};

// A null window is allowed and gives the window number 0.
objc::Ref<ns::Event> keyEvent(ns::Event::Type type, const objc::Ref<ns::Window>& window, const std::string& characters,
                              std::uint16_t keyCode) {
  ns::Event::Fields fields;
  fields.type = type;
  fields.window = window;
  fields.characters = characters;
  fields.keyCode = keyCode;
  fields.windowNumber = window ? window->windowNumber() : 0;
  return ns::Event::make(std::move(fields));
}

// The event stays current while its handlers run, then the previous one comes back. The window
// must not be null; the callers check that.
void sendKey(ns::Event::Type type, const objc::Ref<ns::Window>& window, const std::string& characters,
             std::uint16_t keyCode) {
  const auto event = keyEvent(type, window, characters, keyCode);
  const CurrentEvent current(event);
  // A key press goes through the platform's own key-down handling, while the release below goes
  // straight to the window's first responder.
  if (type == ns::Event::Type::keyDown) return ns::sendKeyDown(*window, event);
  // The first responder is looked up at this moment, so if the key press moved the focus, the
  // newly focused object receives the release.
  objc::send<void>(objc::Value(window->firstResponder()), "keyUp:", event);
}

// The key that a command of the key bindings stands for.
struct CommandKey {
  // The selector name, compared as text with the command given to sendCommand.
  const char* command;
  const char* characters;
  std::uint16_t keyCode;
};
// Commands missing from this table can still be sent; they just have no key event to go with them.
constexpr CommandKey commandKeys[] = {
    {"moveUp:", "\xEF\x9C\x80", 126}, {"moveDown:", "\xEF\x9C\x81", 125}, {"insertNewline:", "\r", 36},
    {"cancelOperation:", "\x1B", 53},  {"insertTab:", "\t", 48},              {"deleteBackward:", "\x7F", 51},
};

// A view counts as visible when it sits in a visible window and neither it nor an ancestor is
// hidden. A null view is not visible, so callers can test this first and then use the view.
bool userCanSee(const objc::Ref<ns::View>& view) {
  const auto window = view ? view->window() : nullptr;
  return window && window->isVisible() && !view->isHiddenOrHasHiddenAncestor();
}

}  // namespace

// Replaces the default limit that the listener set at the start of the test.
UserDriver::UserDriver(double modalTimeoutSeconds) { guardModalSessions(modalTimeoutSeconds); }

// Undoes what a test may leave behind in process-wide objects, so that the next test does not
// inherit open popovers, begun drags, application state or a moved clock. Popovers are closed
// first, while the application and clock are still as the test left them.
UserDriver::~UserDriver() {
  for (const auto& popover : ns::Popover::shownPopovers()) popover->close();
  ns::DraggingSession::forgetBegun();
  ns::Application::shared()->reset();
  ns::Clock::shared().reset();
}

// Set this before the code that opens the modal window: the session blocks its caller, so the test
// cannot answer after the call.
void UserDriver::whenModal(std::function<void(const objc::Ref<ns::Window>&)> answer) {
  ns::Application::shared()->setModalResponder(std::move(answer));
}

// Like whenModal, the answer must be in place before the menu opens.
void UserDriver::whenMenuOpens(std::function<void(const objc::Ref<ns::Menu>&)> answer) {
  ns::Application::shared()->setMenuResponder(std::move(answer));
}

namespace {

// Searches depth first and returns the first match. An item that has a submenu is never the answer
// itself, only searched: with a submenu "Export" holding an item "Export", the inner item is
// found. The menu must not be null.
objc::Ref<ns::MenuItem> findItem(const objc::Ref<ns::Menu>& menu, const std::string& title) {
  for (const auto& item : menu->items()) {
    if (item->title() == title && !item->hasSubmenu()) return item;
    if (item->submenu())
      if (auto found = findItem(item->submenu(), title)) return found;
  }
  return nullptr;
}

}  // namespace

// Finding and choosing fail with separate messages, so a wrong title can be told from an item that
// the menu refuses. The result is true only when the menu accepted the choice.
bool UserDriver::chooseMenuItem(const objc::Ref<ns::Menu>& menu, const std::string& title) {
  const auto item = menu ? findItem(menu, title) : nullptr;
  if (!item) {
    ADD_FAILURE() << "No menu item \"" << title << "\" in the open menu";
    return false;
  }
  if (!menu->choose(item)) {
    ADD_FAILURE() << "The user cannot choose the menu item \"" << title << "\" (disabled, hidden or not open)";
    return false;
  }
  return true;
}

void UserDriver::dismissMenu(const objc::Ref<ns::Menu>& menu) {
  if (menu) menu->cancelTracking();
}

// Checks visibility only, then leaves the click to the control's performClick:, so its own
// handling of the click takes effect. The sender is empty.
void UserDriver::click(const objc::Ref<ns::Control>& control) {
  if (!control) {
    ADD_FAILURE() << "There is no control to click";
    return;
  }
  const auto window = control->window();
  if (control->isHiddenOrHasHiddenAncestor() || !window || !window->isVisible()) {
    ADD_FAILURE() << "The user cannot see the control \"" << control->cell()->title() << "\"";
    return;
  }
  objc::send<void>(objc::Value(control), "performClick:", objc::Value());
}

// Replaces the whole content rather than adding to it, then sends the control's action. Use
// typeKeys to type key by key without the action.
void UserDriver::type(const objc::Ref<ns::Control>& control, const std::string& text) {
  if (!control || !control->isEnabled()) {
    ADD_FAILURE() << "The user cannot type into a missing or disabled control";
    return;
  }
  const auto window = control->window();
  // Focus comes first, because a text field's editor is asked for next.
  if (window) window->makeFirstResponder(control);
  const auto field = std::dynamic_pointer_cast<ns::TextField>(control);
  // A control that is not a text field has no editor here; its text is then set by message alone.
  const auto editor = field ? field->currentEditor() : nullptr;
  if (editor) {
    editor->selectAll();
    editor->insertText(text);
  }
  // Sent for every control, with or without an editor, and before the action, so that the action's
  // target reads the new text.
  objc::send<void>(objc::Value(control), "setStringValue:", text);
  // Without an editor nothing was inserted as typing, so the change notification is posted by hand
  // for observers of the field.
  if (field && !editor) ns::NotificationCenter::defaultCenter()->post(ns::TextField::didChangeNotification, objc::Value(field));
  control->sendAction(control->action(), control->target());
}

// The view gets the message directly, with no hit test. A view outside a window is accepted, and
// the event then has no window.
void UserDriver::scrollWheel(const objc::Ref<ns::View>& view, double deltaY) {
  if (!view) {
    ADD_FAILURE() << "The user cannot scroll over a missing view";
    return;
  }
  ns::Event::Fields fields;
  fields.type = ns::Event::Type::scrollWheel;
  fields.window = view->window();
  fields.scrollingDeltaY = deltaY;
  objc::send<void>(objc::Value(view), "scrollWheel:", ns::Event::make(std::move(fields)));
}

// The point is in the view's own coordinates and needs the window to be converted into the event's
// window coordinates.
void UserDriver::pinch(const objc::Ref<ns::View>& view, ns::Point point, double magnification) {
  if (!view || !view->window()) {
    ADD_FAILURE() << "The user cannot pinch over a missing or window-less view";
    return;
  }
  ns::Event::Fields fields;
  fields.type = ns::Event::Type::magnify;
  fields.window = view->window();
  // A null target view means the window's base coordinates.
  fields.locationInWindow = view->convertPointToView(point, nullptr);
  fields.magnification = magnification;
  objc::send<void>(objc::Value(view), "magnifyWithEvent:", ns::Event::make(std::move(fields)));
}

// Inserts at the editor's current selection, one user-perceived character at a time, so observers
// see each step. Unlike type, it neither selects the old text nor sends the action.
void UserDriver::typeKeys(const objc::Ref<ns::TextField>& field, const std::string& characters) {
  const auto window = field ? field->window() : nullptr;
  if (!window || !field->isEnabled()) {
    ADD_FAILURE() << "The user cannot type into a missing, disabled or window-less field";
    return;
  }
  // A field already being edited keeps its editor and so its selection; focusing it again could
  // disturb them.
  if (!field->currentEditor()) window->makeFirstResponder(field);
  // Splitting by grapheme cluster keeps a letter and its combining accent together as one key,
  // where splitting by byte would break UTF-8 text.
  for (const auto key : ns::text::graphemeClusters(characters)) {
    // Asked for again before each key, since a handler of the previous one may have ended the
    // editing. The characters typed until then stay.
    const auto editor = field->currentEditor();
    if (!editor) {
      ADD_FAILURE() << "The field lost the focus while typing";
      return;
    }
    editor->insertText(std::string(key));
  }
}

// Delivers the command to the field's editor, as the key bindings would after translating a key.
// The field must already be in editing; this method does not focus it.
void UserDriver::sendCommand(const objc::Ref<ns::TextField>& field, const std::string& command) {
  const auto editor = field ? field->currentEditor() : nullptr;
  if (!editor) {
    ADD_FAILURE() << "The field is not being edited";
    return;
  }
  const auto key = std::ranges::find_if(commandKeys, [&](const CommandKey& k) { return command == k.command; });
  // Handlers that look at the current event find the matching key: "insertNewline:" comes with
  // "\r" and key code 36. An unlisted command makes the current event null, so no older event is
  // mistaken for its cause. The object must live until the command returns.
  const CurrentEvent current(key == std::end(commandKeys)
                                 ? nullptr
                                 : keyEvent(ns::Event::Type::keyDown, field->window(), key->characters, key->keyCode));
  editor->doCommandBySelector(command);
}

void UserDriver::openComboBoxList(const objc::Ref<ns::ComboBox>& comboBox) {
  if (!comboBox || !comboBox->isEnabled()) {
    ADD_FAILURE() << "The user cannot open a missing or disabled combo box";
    return;
  }
  comboBox->popUpList();
}

// The list has to be open, usually through openComboBoxList. The index is passed on without a
// range check here.
void UserDriver::closeComboBoxList(const objc::Ref<ns::ComboBox>& comboBox, std::int64_t pickedIndex) {
  if (!comboBox || !comboBox->isListOpen()) {
    ADD_FAILURE() << "The combo box's list is not open";
    return;
  }
  comboBox->dismissList(pickedIndex);
}

// Looks at the view before its children and returns the first control whose cell title matches
// exactly. Hidden controls are found too; click is what reports them.
objc::Ref<ns::Control> UserDriver::findControl(const objc::Ref<ns::View>& view, const std::string& title) {
  if (!view) return nullptr;
  if (auto control = std::dynamic_pointer_cast<ns::Control>(view); control && control->cell()->title() == title)
    return control;
  for (const auto& child : view->subviews())
    if (auto found = findControl(child, title)) return found;
  return nullptr;
}

// Any control with the title counts, not just a button. The result says whether one was found; a
// control out of sight still gives true, while click records the failure.
bool UserDriver::pressButton(const objc::Ref<ns::Window>& window, const std::string& title) {
  const auto control = window ? findControl(window->contentView(), title) : nullptr;
  if (!control) {
    ADD_FAILURE() << "No button \"" << title << "\" in the window";
    return false;
  }
  click(control);
  return true;
}

// Sends the press without a release; a null window is ignored without a failure.
void UserDriver::pressKey(const objc::Ref<ns::Window>& window, const std::string& characters, std::uint16_t keyCode) {
  if (!window) return;
  sendKey(ns::Event::Type::keyDown, window, characters, keyCode);
}

// A full keystroke. Press and release look up their receivers separately, so they can reach
// different objects when the press moves the focus.
void UserDriver::typeKey(const objc::Ref<ns::Window>& window, const std::string& characters, std::uint16_t keyCode) {
  if (!window) {
    ADD_FAILURE() << "There is no window to type into";
    return;
  }
  sendKey(ns::Event::Type::keyDown, window, characters, keyCode);
  sendKey(ns::Event::Type::keyUp, window, characters, keyCode);
}

// Sends a press and a release for each click with a rising click count: a clickCount of 2 gives
// down 1, up 1, down 2, up 2, which is how a double click arrives.
void UserDriver::clickRow(const objc::Ref<ns::TableView>& table, std::int64_t row, std::int64_t clickCount) {
  if (!userCanSee(table) || row < 0 || row >= table->numberOfRows()) {
    ADD_FAILURE() << "The user cannot click row " << row << " of a table out of sight or without that row";
    return;
  }
  const ns::Rect rect = table->rectOfRow(row);
  // Takes the middle of the row or of the first column's width, whichever is further left. For a
  // row from 0 to 300 with a first column 100 wide, x is 50 and not 150, so the click stays in the
  // first column.
  const double x = table->tableColumns().empty() ? rect.midX() : std::min(rect.midX(), table->tableColumns().front()->width() / 2);
  // Computed once, so all clicks land on the same spot even if the first one changes the layout.
  const ns::Point point = table->convertPointToView({x, rect.midY()}, nullptr);
  for (std::int64_t click = 1; click <= clickCount; ++click) {
    ns::Event::Fields fields;
    fields.type = ns::Event::Type::leftMouseDown;
    fields.window = table->window();
    fields.windowNumber = table->window()->windowNumber();
    fields.locationInWindow = point;
    fields.clickCount = click;
    // The fields are copied here because the release event reuses them with another type.
    const auto down = ns::Event::make(fields);
    {
      // The inner scope ends before the release becomes current, so the former event is restored
      // between the two.
      const CurrentEvent current(down);
      objc::send<void>(objc::Value(table), "mouseDown:", down);
    }
    fields.type = ns::Event::Type::leftMouseUp;
    const auto up = ns::Event::make(std::move(fields));
    const CurrentEvent current(up);
    objc::send<void>(objc::Value(table), "mouseUp:", up);
  }
}

// Calls the table's header handling directly; no mouse events are made.
void UserDriver::clickHeader(const objc::Ref<ns::TableView>& table, std::int64_t column) {
  if (!userCanSee(table) || column < 0 || column >= static_cast<std::int64_t>(table->tableColumns().size())) {
    ADD_FAILURE() << "The user cannot click the header of column " << column << " of a table out of sight or without it";
    return;
  }
  table->clickHeaderOfColumn(column);
}

// Selects the first tab with the label. Selecting is done on the tab view itself, without mouse
// events.
void UserDriver::selectTab(const objc::Ref<ns::TabView>& tabView, const std::string& label) {
  if (!userCanSee(tabView)) {
    ADD_FAILURE() << "The user cannot click a tab of a tab view out of sight";
    return;
  }
  for (const auto& item : tabView->tabViewItems())
    if (item->label() == label) {
      tabView->selectTabViewItem(item);
      return;
    }
  ADD_FAILURE() << "The tab view has no tab \"" << label << "\"";
}

// Covers only the view's own tracking areas, not those of its subviews, and does not look at their
// rectangles. A null view is ignored.
void UserDriver::sendToTrackingAreas(const objc::Ref<ns::View>& view, ns::Event::Type type, std::uint64_t option,
                                     const char* selector) {
  if (!view) return;
  for (const auto& area : view->trackingAreas()) {
    const auto owner = area->owner();
    // Skips areas whose owner is gone, that did not ask for this kind of event, or whose owner
    // does not implement the method.
    if (!owner || !(area->options() & option) || !objc::respondsToSelector(objc::Value(owner), selector)) continue;
    ns::Event::Fields fields;
    fields.type = type;
    fields.window = view->window();
    fields.trackingArea = area;
    const auto event = ns::Event::make(std::move(fields));
    objc::send<void>(objc::Value(owner), selector, event);
  }
}

// Reports an entry without moving the window's mouse location; use moveMouseTo where position
// matters.
void UserDriver::moveMouseInto(const objc::Ref<ns::View>& view) {
  sendToTrackingAreas(view, ns::Event::Type::mouseEntered, ns::TrackingArea::mouseEnteredAndExited, "mouseEntered:");
}

void UserDriver::moveMouseWithin(const objc::Ref<ns::View>& view) {
  sendToTrackingAreas(view, ns::Event::Type::mouseMoved, ns::TrackingArea::mouseMoved, "mouseMoved:");
}

void UserDriver::moveMouseOut(const objc::Ref<ns::View>& view) {
  sendToTrackingAreas(view, ns::Event::Type::mouseExited, ns::TrackingArea::mouseEnteredAndExited, "mouseExited:");
}

namespace {

// Lists parents before their children. A hidden view ends the descent, so its whole subtree is
// left out.
void collectViews(const objc::Ref<ns::View>& view, std::vector<objc::Ref<ns::View>>& views) {
  if (!view || view->isHidden()) return;
  views.push_back(view);
  for (const auto& child : view->subviews()) collectViews(child, views);
}

}  // namespace

// Works out which tracking areas the move leaves, enters or stays in by comparing the old and new
// locations. With areas spanning x 0 to 50 and 60 to 100, a move from x 10 to x 70 exits the first
// and then enters the second.
void UserDriver::moveMouseTo(const objc::Ref<ns::Window>& window, ns::Point point) {
  if (!window) {
    ADD_FAILURE() << "There is no window to move the mouse in";
    return;
  }
  // Must be read before the next line overwrites it. It can be absent, in which case no area
  // counts as left.
  const auto previous = window->mouseLocation();
  // Set before the events go out, so handlers that ask the window see the new location.
  window->setMouseLocation(point);
  std::vector<objc::Ref<ns::View>> views;
  collectViews(window->contentView(), views);
  // The crossings are collected first and sent afterwards, so handlers can change views and
  // tracking areas without disturbing the loops that compare rectangles. The reference keeps the
  // area alive until then.
  struct Crossing {
    objc::Ref<ns::TrackingArea> area;
    ns::Event::Type type;
    const char* selector;
  };
  std::vector<Crossing> exits, enters, moves;
  for (const auto& view : views)
    for (const auto& area : view->trackingAreas()) {
      // An area marked inVisibleRect follows the view's visible part, so its stored rectangle is
      // not used. Both cases are converted to window coordinates, the same as the two locations.
      const auto rect = view->convertRectToView(
          area->options() & ns::TrackingArea::inVisibleRect ? view->visibleRect() : area->rect(), nullptr);
      const bool was = previous && rect.contains(*previous), is = rect.contains(point);
      if (area->options() & ns::TrackingArea::mouseEnteredAndExited) {
        if (was && !is) exits.push_back({area, ns::Event::Type::mouseExited, "mouseExited:"});
        if (is && !was) enters.push_back({area, ns::Event::Type::mouseEntered, "mouseEntered:"});
      }
      // Depends only on the new location, so an area with both options gets an entry and then a
      // move from the same call.
      if (is && (area->options() & ns::TrackingArea::mouseMoved))
        moves.push_back({area, ns::Event::Type::mouseMoved, "mouseMoved:"});
    }
  // Exits go before entries across all views, so a handler that clears a highlight cannot wipe out
  // the one just set elsewhere.
  for (const auto* list : {&exits, &enters, &moves})
    for (const auto& crossing : *list) {
      // Asked for at delivery time, because an earlier handler may have released the owner.
      const auto owner = crossing.area->owner();
      if (!owner || !objc::respondsToSelector(objc::Value(owner), crossing.selector)) continue;
      ns::Event::Fields fields;
      fields.type = crossing.type;
      fields.window = window;
      fields.locationInWindow = point;
      fields.trackingArea = crossing.area;
      objc::send<void>(objc::Value(owner), crossing.selector, ns::Event::make(std::move(fields)));
    }
}

// Sends one event to the view and then to the tracking area owners that implement the method. No
// hit test or visibility check is made. The point is in the view's coordinates.
void UserDriver::sendButtonEvent(const objc::Ref<ns::View>& view, ns::Event::Type type, const char* selector, ns::Point point,
                                 std::int64_t buttonNumber, std::uint64_t modifierFlags) {
  if (!view) {
    ADD_FAILURE() << "There is no view to use the mouse on";
    return;
  }
  ns::Event::Fields fields;
  fields.type = type;
  fields.window = view->window();
  // Outside a window the location stays in the view's own coordinates.
  fields.locationInWindow = view->window() ? view->convertPointToView(point, nullptr) : point;
  // A drag is not a click, so its count is 0.
  fields.clickCount = type == ns::Event::Type::leftMouseDragged ? 0 : 1;
  fields.buttonNumber = buttonNumber;
  fields.modifierFlags = modifierFlags;
  const auto event = ns::Event::make(std::move(fields));
  objc::send<void>(objc::Value(view), selector, event);
  for (const auto& area : view->trackingAreas()) {
    const auto owner = area->owner();
    // An area often belongs to its own view, which has already had the event; the comparison
    // prevents a second delivery.
    if (owner && owner != view && objc::respondsToSelector(objc::Value(owner), selector))
      objc::send<void>(objc::Value(owner), selector, event);
  }
}

void UserDriver::mouseDown(const objc::Ref<ns::View>& view) {
  sendButtonEvent(view, ns::Event::Type::leftMouseDown, "mouseDown:");
}

void UserDriver::mouseUp(const objc::Ref<ns::View>& view) { sendButtonEvent(view, ns::Event::Type::leftMouseUp, "mouseUp:"); }

void UserDriver::mouseDragged(const objc::Ref<ns::View>& view) {
  sendButtonEvent(view, ns::Event::Type::leftMouseDragged, "mouseDragged:");
}

// Starts a press that dragTo continues and releaseAt ends. The view hit here receives the later
// events wherever the pointer goes.
void UserDriver::pressAt(const objc::Ref<ns::Window>& window, ns::Point point) {
  const auto content = window ? window->contentView() : nullptr;
  // hitTest expects a point in the superview's coordinates, hence the conversion.
  const auto hit = content ? content->hitTest(content->convertPointToView(point, content->superview())) : nullptr;
  if (!hit) {
    ADD_FAILURE() << "Nothing of the window is at (" << point.x << ", " << point.y << ") to press on";
    return;
  }
  // Stored before the event is sent, since sendToPressedView takes its receiver and window from
  // these fields.
  pressedWindow_ = window;
  pressedView_ = hit;
  sendToPressedView(ns::Event::Type::leftMouseDown, point, "mouseDown:");
}

namespace {

// Posts the event instead of delivering it. A mouseDown: handler that runs its own tracking loop
// does not return to the test in between, so its drags and release must be queued before the
// press.
void queueMouseEvent(const objc::Ref<ns::Window>& window, ns::Event::Type type, ns::Point point) {
  if (!window) {
    ADD_FAILURE() << "No window to queue the mouse event on";
    return;
  }
  ns::Event::Fields fields;
  fields.type = type;
  fields.window = window;
  fields.windowNumber = window->windowNumber();
  fields.locationInWindow = point;
  fields.clickCount = type == ns::Event::Type::leftMouseDragged ? 0 : 1;
  // The false puts the event behind those already waiting, so queued drags and the release keep
  // their order.
  window->postEvent(ns::Event::make(std::move(fields)), false);
}

}  // namespace

void UserDriver::queueDragAt(const objc::Ref<ns::Window>& window, ns::Point point) {
  queueMouseEvent(window, ns::Event::Type::leftMouseDragged, point);
}

void UserDriver::queueReleaseAt(const objc::Ref<ns::Window>& window, ns::Point point) {
  queueMouseEvent(window, ns::Event::Type::leftMouseUp, point);
}

// Focuses the text view if it has a window and inserts at its selection; the existing text is not
// selected first, as it is for a control.
void UserDriver::type(const objc::Ref<ns::TextView>& textView, const std::string& text) {
  if (!textView) {
    ADD_FAILURE() << "No text view to type into";
    return;
  }
  if (const auto window = textView->window()) window->makeFirstResponder(textView);
  textView->insertText(text);
}

void UserDriver::dragTo(ns::Point point) { sendToPressedView(ns::Event::Type::leftMouseDragged, point, "mouseDragged:"); }

// The view is forgotten only after the event, which still needs it. A further dragTo or releaseAt
// then fails until the next pressAt.
void UserDriver::releaseAt(ns::Point point) {
  sendToPressedView(ns::Event::Type::leftMouseUp, point, "mouseUp:");
  pressedView_ = nullptr;
  pressedWindow_ = nullptr;
}

// Sends straight to the remembered view with no new hit test, and records a failure when no press
// is active.
void UserDriver::sendToPressedView(ns::Event::Type type, ns::Point point, const char* selector) {
  if (!pressedView_) {
    ADD_FAILURE() << "The mouse button is not held";
    return;
  }
  ns::Event::Fields fields;
  fields.type = type;
  fields.window = pressedWindow_;
  fields.locationInWindow = point;
  fields.clickCount = type == ns::Event::Type::leftMouseDragged ? 0 : 1;
  // Kept for the call: the view may leave the window while it handles the event.
  const auto view = pressedView_;
  objc::send<void>(objc::Value(view), selector, ns::Event::make(std::move(fields)));
}

// Button 0 is the left one and 1 the right one; other numbers share the otherMouseDown: message
// and differ by the event's button number.
void UserDriver::pressMouseButton(const objc::Ref<ns::View>& view, std::int64_t buttonNumber, ns::Point point,
                                  std::uint64_t modifierFlags) {
  if (buttonNumber == 0)
    sendButtonEvent(view, ns::Event::Type::leftMouseDown, "mouseDown:", point, buttonNumber, modifierFlags);
  else if (buttonNumber == 1)
    sendButtonEvent(view, ns::Event::Type::rightMouseDown, "rightMouseDown:", point, buttonNumber, modifierFlags);
  else
    sendButtonEvent(view, ns::Event::Type::otherMouseDown, "otherMouseDown:", point, buttonNumber, modifierFlags);
}

// Must choose the messages by the same numbers as pressMouseButton, or a press and its release
// would not match.
void UserDriver::releaseMouseButton(const objc::Ref<ns::View>& view, std::int64_t buttonNumber, ns::Point point,
                                    std::uint64_t modifierFlags) {
  if (buttonNumber == 0)
    sendButtonEvent(view, ns::Event::Type::leftMouseUp, "mouseUp:", point, buttonNumber, modifierFlags);
  else if (buttonNumber == 1)
    sendButtonEvent(view, ns::Event::Type::rightMouseUp, "rightMouseUp:", point, buttonNumber, modifierFlags);
  else
    sendButtonEvent(view, ns::Event::Type::otherMouseUp, "otherMouseUp:", point, buttonNumber, modifierFlags);
}

// The release goes to the same view even if the press handler moved or hid it.
void UserDriver::click(const objc::Ref<ns::View>& view, std::int64_t buttonNumber, ns::Point point,
                       std::uint64_t modifierFlags) {
  pressMouseButton(view, buttonNumber, point, modifierFlags);
  releaseMouseButton(view, buttonNumber, point, modifierFlags);
}

namespace {

// Searches depth first and returns the first button that the predicate accepts, testing a view
// before its children.
objc::Ref<ns::Button> findButton(const objc::Ref<ns::View>& view, const std::function<bool(const ns::Button&)>& matches) {
  if (!view) return nullptr;
  if (auto button = std::dynamic_pointer_cast<ns::Button>(view); button && matches(*button)) return button;
  for (const auto& child : view->subviews())
    if (auto found = findButton(child, matches)) return found;
  return nullptr;
}

// Alert buttons are tagged upwards from this number in order: index 0 is 1000 and index 2 is 1002.
constexpr std::int64_t firstAlertButtonTag = 1000;

}  // namespace

// Identifies the button by tag and not by title, so it works whatever the wording. Check boxes are
// excluded, so one with the same tag is not pressed.
void UserDriver::pressAlertButton(const objc::Ref<ns::Window>& alertWindow, std::size_t index) {
  const auto tag = firstAlertButtonTag + static_cast<std::int64_t>(index);
  const auto button = alertWindow ? findButton(alertWindow->contentView(), [&](const ns::Button& b) {
    return b.tag() == tag && b.buttonCell()->buttonType() != ns::ButtonType::switchButton;
  })
                                  : nullptr;
  if (!button) {
    ADD_FAILURE() << "The alert has no button " << index;
    return;
  }
  objc::send<void>(objc::Value(button), "performClick:", objc::Value());
}

// Takes the first check box that is not itself hidden and sets its state directly, so no click is
// sent and no action follows from here.
void UserDriver::setAlertCheckBox(const objc::Ref<ns::Window>& alertWindow, bool ticked) {
  const auto box = alertWindow ? findButton(alertWindow->contentView(), [](const ns::Button& b) {
    return b.buttonCell()->buttonType() == ns::ButtonType::switchButton && !b.isHidden();
  })
                               : nullptr;
  if (!box) {
    ADD_FAILURE() << "The alert shows no check box";
    return;
  }
  box->setState(ticked ? ns::ControlState::on : ns::ControlState::off);
}

void UserDriver::pickColor(const objc::Ref<ns::Color>& color) { ns::ColorPanel::shared()->pick(color); }

void UserDriver::pickFont(ns::FontManager::Change change) { ns::FontManager::shared()->pick(std::move(change)); }

void UserDriver::clickOutsidePopovers() { ns::Popover::closeOnClickOutside(); }

// Unlike clickOutsidePopovers, this closes one popover by a direct call, and a popover that is not
// shown is a failure.
void UserDriver::closePopover(const objc::Ref<ns::Popover>& popover) {
  if (!popover || !popover->isShown()) {
    ADD_FAILURE() << "There is no open popover to close";
    return;
  }
  popover->close();
}

// Clicks whatever the hit test finds. A plain view gets a press and a release at the point; a
// control goes through click, which checks visibility but ignores the exact point.
void UserDriver::clickAt(const objc::Ref<ns::Window>& window, ns::Point point) {
  const auto content = window ? window->contentView() : nullptr;
  const auto hit = content ? content->hitTest(content->convertPointToView(point, content->superview())) : nullptr;
  if (!hit) {
    ADD_FAILURE() << "Nothing of the window is at (" << point.x << ", " << point.y << ")";
    return;
  }
  // The model's controls do not track the mouse themselves: a control there is clicked as the user clicks it.
  if (const auto control = std::dynamic_pointer_cast<ns::Control>(hit)) {
    click(control);
    return;
  }
  // Both events go to the view found before the press, even if its handler changes the layout. The
  // press is not remembered for dragTo.
  for (const auto type : {ns::Event::Type::leftMouseDown, ns::Event::Type::leftMouseUp}) {
    ns::Event::Fields fields;
    fields.type = type;
    fields.window = window;
    fields.locationInWindow = point;
    fields.clickCount = 1;
    objc::send<void>(objc::Value(hit), type == ns::Event::Type::leftMouseDown ? "mouseDown:" : "mouseUp:",
                     ns::Event::make(std::move(fields)));
  }
}

// Runs the application's event loop while waiting, so queued work can go on. A timeout records no
// failure here, so the test has to check the result.
bool UserDriver::waitUntil(const std::function<bool()>& condition, double timeoutSeconds) {
  return ns::Application::shared()->runUntil(condition, timeoutSeconds);
}

// Virtual time is switched on before advancing, so tests need not really wait. This method does
// not switch it back, so later calls add to it.
void UserDriver::advanceClock(double seconds) {
  ns::Clock::shared().useVirtualTime(true);
  ns::Clock::shared().advance(seconds);
}

namespace {

// Returns the first pop-up button, which can be the given view itself.
objc::Ref<ns::PopUpButton> findPopUp(const objc::Ref<ns::View>& view) {
  if (!view) return nullptr;
  if (auto popUp = std::dynamic_pointer_cast<ns::PopUpButton>(view)) return popUp;
  for (const auto& subview : view->subviews())
    if (auto found = findPopUp(subview)) return found;
  return nullptr;
}

// Builds the list for failure messages: "a" and "b" give "a, b", and no names give an empty text.
std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const auto& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

}  // namespace

// A missing panel and a refused choice give the same failure. Choosing does not confirm the panel;
// call confirmPanel for that.
void UserDriver::chooseInPanel(const objc::Ref<ns::SavePanel>& panel, const std::vector<std::string>& names) {
  if (!panel || !panel->choose(names)) ADD_FAILURE() << "The user cannot choose " << joined(names) << " in the panel";
}

void UserDriver::openFolderInPanel(const objc::Ref<ns::SavePanel>& panel, const std::string& name) {
  if (!panel || !panel->openFolder(name)) ADD_FAILURE() << "The panel lists no folder \"" << name << "\"";
}

// Only fills in the name field; a null panel is ignored.
void UserDriver::typeSaveName(const objc::Ref<ns::SavePanel>& panel, const std::string& name) {
  if (panel) panel->setNameFieldStringValue(name);
}

// The format menu is the first pop-up button in the panel's accessory view.
void UserDriver::pickFormat(const objc::Ref<ns::SavePanel>& panel, const std::string& title) {
  const auto popUp = panel ? findPopUp(panel->accessoryView()) : nullptr;
  const auto titles = popUp ? popUp->itemTitles() : std::vector<std::string>{};
  // A missing panel or pop-up button gives an empty list, so this one test also protects the uses
  // of popUp below.
  if (std::ranges::find(titles, title) == titles.end()) {
    ADD_FAILURE() << "The panel offers no format \"" << title << "\"";
    return;
  }
  // Selected before the action is sent, so the handler reads the new choice.
  popUp->selectItemWithTitle(title);
  // As choosing it in the open menu does: the item's action, else the button's.
  const auto item = popUp->selectedItem();
  if (item->action())
    ns::Application::shared()->sendAction(objc::Selector(*item->action()), objc::Value(item->target()), objc::Value(item));
  else
    popUp->sendAction(popUp->action(), popUp->target());
}

// A panel can refuse, which counts as a failure; cancelPanel records none.
void UserDriver::confirmPanel(const objc::Ref<ns::SavePanel>& panel) {
  if (!panel || !panel->confirm()) ADD_FAILURE() << "The panel refuses to be confirmed";
}

void UserDriver::cancelPanel(const objc::Ref<ns::SavePanel>& panel) {
  if (panel) panel->cancel();
}
