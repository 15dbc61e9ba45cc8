/*
 * Gives single views of one window their own sheets, by laying an overlay child window over the
 * view and attaching the sheet to that overlay. A begin saves the caller's delegate, selector and
 * context in a record, then puts the overlay, the controller, its own end selector and the view in
 * their places in the panel's operation. The panel's end therefore comes back to sheetDidEnd,
 * which finds the record by the view, takes it apart and passes the end on with the caller's own
 * context. The records in sheets_ are what the methods share, and activeView_ decides which
 * overlay follows its view. The window has to be set and alive before a sheet can begin.
 */
#include "CorvixNativeApi/Sheets/HVWindowSheetController.h"

#include <algorithm>

#include <fmt/format.h>

#include "Platform/AppKit/Application.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/Null.h"
#include "Platform/Foundation/ProcessInfo.h"
#include "Platform/Foundation/SystemLog.h"
#include "Platform/Foundation/ValueObject.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Send.h"

namespace {

// The version of the user-interface library from which a sheet comes with dimming windows.
constexpr double bigSurAppKitVersion = 1997.0;

// The selector handed to the panel for its end. The selector itself carries the width of the
// return code, since the end call has no argument for it; each of these names is registered in
// controllerMethods with the same width.
const char* endSelector(unsigned codeBits) {
  switch (codeBits) {
    case 8: return "sheetDidEnd:returnCode8:contextInfo:";
    case 32: return "sheetDidEnd:returnCode32:contextInfo:";
    case 64: return "sheetDidEnd:returnCode64:contextInfo:";
    default: return nullptr;
  }
}

// Cuts the code to its low bits and extends the sign: 0x1FF at 8 bits is 0xFF and becomes -1,
// while at 32 bits it stays 511. Widths other than 8 and 32 leave the code whole.
objc::Value narrowed(std::int64_t code, unsigned codeBits) {
  switch (codeBits) {
    case 8: return static_cast<std::int8_t>(code);
    case 32: return static_cast<std::int32_t>(code);
    default: return code;
  }
}

// The result is borrowed from the value and lives no longer than the object that the value holds.
// It is nullptr for a non-object and for an object of another class.
const ns::ValueObject* boxed(const objc::Value& value) {
  const objc::Id* object = value.object();
  return object ? dynamic_cast<const ns::ValueObject*>(object->get()) : nullptr;
}

// What a parameter stands for in the invocation: the value a box holds, else the parameter.
objc::Value unboxed(const objc::Value& parameter) {
  const auto* box = boxed(parameter);
  return box ? box->heldValue() : parameter;
}

// A selector may come boxed or as plain text. An empty text, or a value of another kind, counts as
// no selector, and then nobody is told when the sheet ends.
std::optional<std::string> selectorOf(const objc::Value& parameter) {
  if (const auto* box = boxed(parameter)) return box->selectorName();
  if (const auto* name = parameter.string(); name && !name->empty()) return *name;
  return std::nullopt;
}

// Reduces a context to a number or to nothing. A box holding pointer 9 gives 9, a box holding the
// zero pointer gives the empty value, a bare number stays as it is, and other values are dropped.
objc::Value contextOf(const objc::Value& parameter) {
  if (const auto* box = boxed(parameter)) return box->pointerValue() ? objc::Value(box->pointerValue()) : objc::Value();
  return parameter.isNumber() ? parameter : objc::Value();
}

std::string className(const objc::Value& value) {
  const objc::Class* cls = objc::classOf(value);
  return cls ? cls->name() : "nil";
}

// Objects of the managed program answer whatever they are sent; native ones only their own selectors.
bool answers(const objc::Id& receiver, const std::string& selector) {
  return dynamic_cast<const objc::ForeignObject*>(receiver.get()) || objc::respondsToSelector(objc::Value(receiver), selector);
}

// Binds selectors to members. The sheetDidEnd entries differ in the width they add, so the one
// member serves panels whose return codes differ in size.
std::vector<objc::MethodDef> controllerMethods() {
  using C = HVWindowSheetController;
  return {
      {"initWithWindow:delegate:", &C::initWithWindow},
      {"beginSheet:modalForView:modalDelegate:didEndSelector:contextInfo:", &C::beginSheet},
      {"beginSystemSheet:modalForView:withParameters:",
       [](C& c, const objc::Id& panel, const objc::Ref<ns::View>& view, const std::optional<objc::Array>& parameters) {
         // A missing array becomes an empty one, so it meets the parameter count check like any
         // other list of the wrong length.
         c.beginSystemSheet(panel, view, parameters.value_or(objc::Array{}));
       }},
      {"isSheetAttachedToView:", &C::isSheetAttachedToView},
      {"sheetAttachedToView:", &C::sheetAttachedToView},
      {"viewsWithAttachedSheets", &C::viewsWithAttachedSheets},
      {"setActiveView:", &C::setActiveView},
      {"window:willPositionSheet:usingRect:", &C::windowWillPositionSheet},
      {"notificationHappened:", &C::notificationHappened},
      {"viewDidChangeSize:", &C::viewDidChangeSize},
      {"screenFrameOfView:", [](const C&, const objc::Ref<ns::View>& view) { return C::screenFrameOfView(view); }},
      {"sheetDidEnd:returnCode8:contextInfo:",
       [](C& c, const objc::Value& sheet, std::int64_t code, const objc::Value& context) { c.sheetDidEnd(sheet, code, context, 8); }},
      {"sheetDidEnd:returnCode32:contextInfo:",
       [](C& c, const objc::Value& sheet, std::int64_t code, const objc::Value& context) { c.sheetDidEnd(sheet, code, context, 32); }},
      {"sheetDidEnd:returnCode64:contextInfo:",
       [](C& c, const objc::Value& sheet, std::int64_t code, const objc::Value& context) { c.sheetDidEnd(sheet, code, context, 64); }},
      {"sheetDidEnd:returnCode:contextInfo:arg1Size:",
       [](C& c, const objc::Value& sheet, std::int64_t code, const objc::Value& context, std::uint64_t bits) {
         // The clamp comes before the cast, because a cast alone would turn a width of 2^32 + 8
         // into 8. Widths above 64 become 64, which leaves the code whole.
         c.sheetDidEnd(sheet, code, context, static_cast<unsigned>(std::min<std::uint64_t>(bits, 64)));
       }},
      {"systemRequestsVisibilityForWindow:", &C::systemRequestsVisibilityForWindow},
  };
}

}  // namespace

// Default arguments do not travel through a function pointer, so the one-argument
// sheetDimmingWindowsOfWindow: needs its lambda to get the empty exclusion list.
VX_CLASS(HVWindowSheetController, .instanceMethods = controllerMethods(),
         .classMethods = {
             {"isMacOSBigSurOrHigher", [] { return HVWindowSheetController::isMacOSBigSurOrHigher(); }},
             {"sheetDimmingWindowsOfWindow:",
              [](const objc::Ref<ns::Window>& window) { return HVWindowSheetController::sheetDimmingWindowsOfWindow(window); }},
             {"sheetDimmingWindowsOfWindow:excludingPrevious:",
              [](const objc::Ref<ns::Window>& window, const std::optional<std::vector<objc::Ref<ns::Window>>>& previous) {
                // A missing list excludes nothing.
                return HVWindowSheetController::sheetDimmingWindowsOfWindow(window, previous.value_or(std::vector<objc::Ref<ns::Window>>{}));
              }},
             {"hideSheetDimmingWindow:", [](const objc::Ref<ns::Window>& window) { HVWindowSheetController::hideSheetDimmingWindow(window); }},
         });

// Goes through the same initializer that the runtime selector reaches, so both ways of creation
// leave the same state.
objc::Ref<HVWindowSheetController> HVWindowSheetController::make(const objc::Ref<ns::Window>& window,
                                                                 const objc::Ref<HVWindowSheetControllerDelegate>& delegate) {
  auto controller = std::make_shared<HVWindowSheetController>();
  controller->initWithWindow(window, delegate);
  return controller;
}

// The window and the delegate are held weakly, so someone else has to keep them alive. Later uses
// lock them first and cope with either being gone.
void HVWindowSheetController::initWithWindow(const objc::Ref<ns::Window>& window,
                                             const objc::Ref<HVWindowSheetControllerDelegate>& delegate) {
  window_ = window;
  delegate_ = delegate;
}

// Lays the arguments out in the order of the application's own sheet operation and then takes the
// same path as a system panel, with the shared application as the panel.
void HVWindowSheetController::beginSheet(const objc::Ref<ns::Window>& sheet, const objc::Ref<ns::View>& view,
                                         const objc::Id& modalDelegate, const std::optional<std::string>& didEndSelector,
                                         const objc::Value& contextInfo) {
  if (!sheet) {
    ns::systemLog("HVWindowSheetController: no sheet to begin");
    return;
  }
  // This placeholder also fills the second slot, the window to attach to, which beginSystemSheet
  // replaces with the overlay.
  const objc::Value null(ns::Null::null());
  // A context that is not a number becomes 0, and contextOf later turns a zero pointer into the
  // empty value. A caller that passes 0 therefore gets the empty value back at the end.
  const std::uint64_t context = contextInfo.isNumber() ? contextInfo.uint64Value() : 0;
  const objc::Array parameters{objc::Value(sheet), null, modalDelegate ? objc::Value(modalDelegate) : null,
                               objc::Value(ns::ValueObject::makeSelector(didEndSelector)),
                               objc::Value(ns::ValueObject::makePointer(context))};
  beginSystemSheet(ns::Application::shared(), view, parameters);
}

const HVWSCSystemSheetInfo* HVWindowSheetController::infoForSheet(const objc::Id& sheet) {
  return HVWSCSystemSheetInfo::forSheet(objc::Value(sheet));
}

// Finds the table row for the panel and leaves the rest to the overload below. That overload
// checks panel and view again, since it can be called directly with a row.
void HVWindowSheetController::beginSystemSheet(const objc::Id& panel, const objc::Ref<ns::View>& view,
                                               const objc::Array& parameters) {
  if (!panel || !view) {
    ns::systemLog("HVWindowSheetController: a sheet needs a panel and a view");
    return;
  }
  const auto* info = infoForSheet(panel);
  if (!info) {
    ns::systemLog(fmt::format("Failed to find info for sheet of type {}", className(objc::Value(panel))));
    return;
  }
  beginSystemSheet(panel, *info, view, parameters);
}

// The refusals come before the first change of state, so an early return has nothing to undo.
// After them the order is record, observation, overlay, list entry, child window, and last the
// panel's operation, which may already call back into the controller.
void HVWindowSheetController::beginSystemSheet(const objc::Id& panel, const HVWSCSystemSheetInfo& info,
                                               const objc::Ref<ns::View>& view, const objc::Array& parameters) {
  const objc::Selector operation(info.operation);
  // The local reference keeps the window alive until the panel's operation has returned.
  const auto window = window_.lock();
  if (!panel || !view || !window) {
    ns::systemLog("HVWindowSheetController: a sheet needs a panel, a view and the controller's window");
    return;
  }
  if (!objc::respondsToSelector(objc::Value(panel), operation)) {
    ns::systemLog(fmt::format("HVWindowSheetController: {} does not answer {}", className(objc::Value(panel)), info.operation));
    return;
  }
  // The positions of the row index the parameters without a check further down, so the count has
  // to be right before they are used.
  if (parameters.size() != operation.argumentCount()) {
    ns::systemLog(fmt::format("HVWindowSheetController: {} takes {} parameters, not {}", info.operation,
                              operation.argumentCount(), parameters.size()));
    return;
  }
  // The view is the key by which the end of a sheet finds its record, so two sheets on one view
  // could not be told apart.
  if (recordOf(view)) {
    ns::systemLog(fmt::format("HVWindowSheetController: {} already has a sheet; the {} is not begun",
                              objc::description(objc::Value(view)), className(objc::Value(panel))));
    return;
  }

  // The caller's delegate, selector and context are saved here because the loop below replaces
  // them. A null placeholder as delegate is stored as it is and sorted out in sheetDidEnd.
  auto record = HVWSCSheetInfo::make();
  if (const objc::Id* delegate = parameters[info.delegatePosition].object()) record->setModalDelegate(*delegate);
  record->setDidEndSelector(selectorOf(parameters[info.selectorPosition]));
  record->setContextInfo(contextOf(parameters[info.contextPosition]));

  const auto self = std::static_pointer_cast<HVWindowSheetController>(this->self());
  // A view posts frame changes only while this flag is on; without it the overlay would not follow
  // its view. The observation is limited to this view.
  view->setPostsFrameChangedNotifications(true);
  ns::NotificationCenter::defaultCenter()->addObserver(self, "notificationHappened:", ns::View::frameDidChangeNotification,
                                                       objc::Value(view));
  const auto overlay = HVWSCOverlayWindow::make(screenFrameOfView(view), self);
  record->setOverlayWindow(overlay);
  // Listed before the operation is sent, so that a panel which ends or raises inside the call
  // still finds its record.
  sheets_.emplace_back(view, record);
  window->addChildWindow(overlay, ns::View::WindowOrdering::above);

  objc::Array arguments;
  arguments.reserve(parameters.size());
  // Swaps four arguments and unboxes the rest. A print operation given nothing, a delegate, a
  // selector and pointer 5 is sent the overlay, this controller,
  // "sheetDidEnd:returnCode8:contextInfo:" and the view.
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    if (i == info.windowPosition) arguments.emplace_back(overlay);
    else if (i == info.delegatePosition) arguments.emplace_back(self);
    else if (i == info.selectorPosition) arguments.emplace_back(endSelector(info.codeBits));
    else if (i == info.contextPosition) arguments.emplace_back(view);
    else arguments.push_back(unboxed(parameters[i]));
  }

  // The dimming windows are listed before the sheet begins, so that those already there are left
  // alone afterwards. Below the version limit neither scan is made.
  const bool dims = isMacOSBigSurOrHigher();
  const auto before = dims ? sheetDimmingWindowsOfWindow(window) : std::vector<objc::Ref<ns::Window>>{};
  // The clean-up compares records because the panel may have ended this sheet, and a new one may
  // have begun on the view, before it raised. Just the record of this begin is removed.
  try {
    objc::sendv(objc::Value(panel), operation, arguments);
  } catch (...) {
    // A panel that raises leaves no overlay or record behind.
    if (recordOf(view) == record) detach(view);
    // The caller still gets the panel's exception, and the active view is the one from before the
    // call unless the panel changed it.
    throw;
  }
  if (dims)
    for (const auto& dimming : sheetDimmingWindowsOfWindow(window, before)) hideSheetDimmingWindow(dimming);
  // Set directly and not through setActiveView, so the sheet of the view that was active before is
  // neither hidden nor measured here.
  activeView_ = view;
}

// The context is the view that the begin put in place of the caller's own. The record is detached
// before the delegate is called, so the view is free again and the delegate may begin another
// sheet on it from the callback.
void HVWindowSheetController::sheetDidEnd(const objc::Value& sheet, std::int64_t returnCode, const objc::Value& contextInfo,
                                          unsigned codeBits) {
  const objc::Id* object = contextInfo.object();
  const auto view = object ? std::dynamic_pointer_cast<ns::View>(*object) : nullptr;
  const auto record = view ? detach(view) : nullptr;
  // A second end for the same sheet, or a context that is no view, finds no record and stops here.
  if (!record) return;
  const auto delegate = record->modalDelegate();
  const auto& selector = record->didEndSelector();
  // By now the overlay and record are gone, so these cases drop just the message. The selector has
  // to be tested before it is dereferenced in the last condition.
  if (!delegate || ns::Null::isNull(objc::Value(delegate)) || !selector || !answers(delegate, *selector)) return;
  // The delegate gets the code at the panel's width and the context it gave at the beginning, not
  // the view.
  objc::send<void>(objc::Value(delegate), *selector, sheet, narrowed(returnCode, codeBits), record->contextInfo());
}

// Undoes what a begin set up. The local reference outlives the erasure from sheets_, so the caller
// can still read the delegate, selector and context from the result.
objc::Ref<HVWSCSheetInfo> HVWindowSheetController::detach(const objc::Ref<ns::View>& view) {
  const auto record = recordOf(view);
  if (!record) return nullptr;
  ns::NotificationCenter::defaultCenter()->removeObserver(objc::Value(self()), ns::View::frameDidChangeNotification,
                                                          objc::Value(view));
  const auto& overlay = record->overlayWindow();
  // The window may already be gone; the overlay is closed either way.
  if (const auto window = window_.lock()) window->removeChildWindow(overlay);
  overlay->close();
  std::erase_if(sheets_, [&](const Record& r) { return r.second == record; });
  return record;
}

objc::Ref<HVWSCSheetInfo> HVWindowSheetController::recordOf(const objc::Ref<ns::View>& view) const {
  // A record whose view has died locks to null, so without this test a null view would match it.
  if (!view) return nullptr;
  const auto it = std::ranges::find_if(sheets_, [&](const Record& r) { return r.first.lock() == view; });
  return it == sheets_.end() ? nullptr : it->second;
}

bool HVWindowSheetController::isSheetAttachedToView(const objc::Ref<ns::View>& view) const { return recordOf(view) != nullptr; }

// The sheet is read from the overlay, which may have none although the record exists.
// isSheetAttachedToView goes by the record alone, so it can be true while this is null.
objc::Ref<ns::Window> HVWindowSheetController::sheetAttachedToView(const objc::Ref<ns::View>& view) const {
  const auto record = recordOf(view);
  return record ? record->overlayWindow()->attachedSheet() : nullptr;
}

// Records whose view has died are passed over; the others come in the order in which their sheets
// were begun.
std::vector<objc::Ref<ns::View>> HVWindowSheetController::viewsWithAttachedSheets() const {
  std::vector<objc::Ref<ns::View>> views;
  for (const auto& [view, record] : sheets_)
    if (auto live = view.lock()) views.push_back(std::move(live));
  return views;
}

// Hides the old view's sheet by making it transparent, so it stays attached and keeps its state,
// then brings back the new view's sheet from the values in its record. If the view is already the
// active one, the values are saved and restored within the same call.
void HVWindowSheetController::setActiveView(const objc::Ref<ns::View>& view) {
  if (const auto old = activeView(); const auto record = recordOf(old)) {
    const auto& overlay = record->overlayWindow();
    if (const auto sheet = overlay->attachedSheet()) {
      // Read before the alpha is set to 0, or the sheet would come back invisible.
      record->setSheetAlpha(sheet->alphaValue());
      sheet->setAlphaValue(0);
      record->setSheetAutoresizesSubviews(sheet->contentView()->autoresizesSubviews());
      sheet->contentView()->setAutoresizesSubviews(false);
      // The origin is kept relative to the overlay, so the sheet can return to the same spot after
      // the window has moved. A sheet at (150, 350) over an overlay at (100, 50) is remembered at
      // (50, 300).
      const ns::Rect frame = sheet->frame();
      record->setSheetFrame({{frame.origin.x - overlay->frame().origin.x, frame.origin.y - overlay->frame().origin.y}, frame.size});
    }
    // Keyboard input goes back to the parent window, not to a sheet that can no longer be seen.
    if (const auto parent = overlay->parentWindow()) parent->makeKeyWindow();
  }
  // Has to change before viewDidChangeSize below, which ignores a view that is not active.
  activeView_ = view;
  if (const auto record = recordOf(view)) {
    const auto& overlay = record->overlayWindow();
    if (const auto sheet = overlay->attachedSheet()) {
      // The offset is added to the overlay's present origin: (50, 300) over an overlay now at
      // (300, 80) puts the sheet at (350, 380).
      const ns::Rect remembered = record->sheetFrame();
      // The frame is set while autoresizing is still off, so that a change of size here does not
      // lay the subviews out anew.
      sheet->setFrame({{remembered.origin.x + overlay->frame().origin.x, remembered.origin.y + overlay->frame().origin.y},
                       remembered.size},
                      false);
      sheet->contentView()->setAutoresizesSubviews(record->sheetAutoresizesSubviews());
      sheet->setAlphaValue(record->sheetAlpha());
    }
    // Catches up with frame changes that were ignored while the view was inactive.
    viewDidChangeSize(view);
    overlay->makeKeyWindow();
  }
}

// The notification's object is the view that changed; other notifications and other objects are
// ignored.
void HVWindowSheetController::notificationHappened(const objc::Ref<ns::Notification>& notification) {
  if (!notification || notification->name() != ns::View::frameDidChangeNotification) return;
  const objc::Id* object = notification->object().object();
  if (const auto view = object ? std::dynamic_pointer_cast<ns::View>(*object) : nullptr) viewDidChangeSize(view);
}

// Only the active view's overlay is moved. The overlay of an inactive view keeps its frame until
// setActiveView calls this for it.
void HVWindowSheetController::viewDidChangeSize(const objc::Ref<ns::View>& view) {
  const auto record = recordOf(view);
  if (!record || view != activeView() || !record->overlayWindow()) return;
  record->overlayWindow()->setFrame(screenFrameOfView(view), true);
  if (const auto sheet = record->overlayWindow()->attachedSheet()) sheet->makeKeyWindow();
}

// Converts the bounds to window coordinates, which is what the null target view means, and from
// there to the screen. A view at (380, 10) in the content of a window at (100, 50) comes out at
// (480, 60).
ns::Rect HVWindowSheetController::screenFrameOfView(const objc::Ref<ns::View>& view) {
  const auto window = view ? view->window() : nullptr;
  if (!window) return ns::zeroRect;
  return window->convertRectToScreen(view->convertRectToView(view->bounds(), nullptr));
}

void HVWindowSheetController::systemRequestsVisibilityForWindow(const objc::Ref<ns::Window>& overlay) {
  const auto delegate = delegate_.lock();
  if (!overlay || !delegate) return;
  // Iterates over a copy, because the delegate may switch views or begin and end sheets while it
  // is called, which would change sheets_ under the loop.
  const auto records = sheets_;
  for (const auto& [view, record] : records)
    if (record->overlayWindow() == overlay)
      if (const auto live = view.lock()) delegate->hv_systemRequestsVisibilityForView(live);
}

// Horizontal origin and size pass through: {5, 6, 7, 8} over a window 600 high becomes {5, 600, 7,
// 8}. Without a window the vertical origin is 0.
ns::Rect HVWindowSheetController::windowWillPositionSheet(const objc::Ref<ns::Window>& window, const objc::Id&,
                                                          ns::Rect rect) const {
  rect.origin.y = window ? window->frame().size.height : 0;
  return rect;
}

// Goes by the version of the user-interface library, not by that of the system.
bool HVWindowSheetController::isMacOSBigSurOrHigher() {
  return ns::ProcessInfo::processInfo().appKitVersionNumber() >= bigSurAppKitVersion;
}

// Looks through the direct child windows, counting subclasses too, and compares the excluded ones
// by identity. The result is empty when the runtime has no definition of the class.
std::vector<objc::Ref<ns::Window>> HVWindowSheetController::sheetDimmingWindowsOfWindow(
    const objc::Ref<ns::Window>& window, const std::vector<objc::Ref<ns::Window>>& excluding) {
  std::vector<objc::Ref<ns::Window>> dimming;
  const objc::Class* cls = objc::getClass(sheetDimmingWindowClass);
  if (!window || !cls || !cls->isDefined()) return dimming;
  for (const auto& child : window->childWindows())
    if (objc::isKindOfClass(objc::Value(child), *cls) && std::ranges::find(excluding, child) == excluding.end())
      dimming.push_back(child);
  return dimming;
}

// Makes the content transparent but leaves the window where it is, still a child of its parent.
void HVWindowSheetController::hideSheetDimmingWindow(const objc::Ref<ns::Window>& window) {
  if (window && window->contentView()) window->contentView()->setAlphaValue(0);
}
