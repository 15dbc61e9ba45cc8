#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Platform/AppKit/Appearance.h"
#include "Platform/AppKit/KeyValueObserving.h"
#include "Platform/AppKit/Responder.h"
#include "Platform/AppKit/Screen.h"
#include "Platform/AppKit/Text.h"
#include "Platform/AppKit/View.h"

namespace ns {

class ViewController;
class WindowController;

// The platform's modal response codes.
namespace ModalResponse {
inline constexpr std::int64_t cancel = 0;
inline constexpr std::int64_t ok = 1;
inline constexpr std::int64_t stop = -1000;
inline constexpr std::int64_t abort = -1001;
inline constexpr std::int64_t continues = -1002;
}  // namespace ModalResponse

// A window without a screen: its state is what the user would see.
class Window : public Responder {
 public:
  enum StyleMask : std::uint64_t {
    borderless = 0,
    titled = 1 << 0,
    closable = 1 << 1,
    miniaturizable = 1 << 2,
    resizable = 1 << 3,
    utilityWindow = 1 << 4,
    docModalWindow = 1 << 6,
    nonactivatingPanel = 1 << 7,
    unifiedTitleAndToolbar = 1 << 12,
    hudWindow = 1 << 13,
    fullScreen = 1 << 14,
    fullSizeContentView = 1 << 15,
  };
  enum Level : std::int64_t { normalLevel = 0, floatingLevel = 3, modalPanelLevel = 8 };
  enum CollectionBehavior : std::uint64_t {
    canJoinAllSpaces = 1 << 0,
    moveToActiveSpace = 1 << 1,
    managed = 1 << 2,
    transient = 1 << 3,
    stationary = 1 << 4,
  };
  using SheetHandler = std::function<void(std::int64_t returnCode)>;

  static constexpr double titleBarHeight = 28;
  static constexpr const char* didBecomeKeyNotification = "NSWindowDidBecomeKeyNotification";
  static constexpr const char* didResignKeyNotification = "NSWindowDidResignKeyNotification";
  static constexpr const char* didBecomeMainNotification = "NSWindowDidBecomeMainNotification";
  static constexpr const char* didResignMainNotification = "NSWindowDidResignMainNotification";
  static constexpr const char* didResizeNotification = "NSWindowDidResizeNotification";
  static constexpr const char* didMoveNotification = "NSWindowDidMoveNotification";
  static constexpr const char* willCloseNotification = "NSWindowWillCloseNotification";
  static constexpr const char* willBeginSheetNotification = "NSWindowWillBeginSheetNotification";
  static constexpr const char* didEndSheetNotification = "NSWindowDidEndSheetNotification";
  static constexpr const char* willEnterFullScreenNotification = "NSWindowWillEnterFullScreenNotification";
  static constexpr const char* didEnterFullScreenNotification = "NSWindowDidEnterFullScreenNotification";
  static constexpr const char* willExitFullScreenNotification = "NSWindowWillExitFullScreenNotification";
  static constexpr const char* didExitFullScreenNotification = "NSWindowDidExitFullScreenNotification";
  static constexpr const char* didFailToEnterFullScreenNotification = "NSWindowDidFailToEnterFullScreenNotification";
  static constexpr const char* didFailToExitFullScreenNotification = "NSWindowDidFailToExitFullScreenNotification";

  // How the window answers toggleFullScreen: (tests choose; a real one enters and leaves).
  enum class FullScreenAnswer { transitions, fails, ignores, onlyBegins };

  // A window is usable once initWithContentRect has run, which also lists it in the application;
  // make does both.
  static objc::Ref<Window> make(Rect contentRect, std::uint64_t styleMask = titled | closable | resizable);
  OBJC_OBJECT
  void initWithContentRect(Rect contentRect, std::uint64_t styleMask);
  // The same for a screen: the content rectangle is given relative to the screen's origin, and the
  // window keeps the screen as its own while that screen is listed and the frame does not lie
  // wholly off it (a window without area still has a screen). A nil screen is the form above.
  void initWithContentRect(Rect contentRect, std::uint64_t styleMask, const objc::Ref<Screen>& screen);

  // Geometry, in screen coordinates; a titled window's frame includes its title bar.
  // The number the window is known by, unique in the process.
  std::int64_t windowNumber() const { NS_MAIN_THREAD_ONLY(); return windowNumber_; }
  Rect frame() const { NS_MAIN_THREAD_ONLY(); return frame_; }
  void setFrame(Rect frame, bool display = true);
  // The model does not animate: the frame is set at once.
  void setFrame(Rect frame, bool display, bool) { setFrame(frame, display); }
  void setFrameOrigin(Point origin) { NS_MAIN_THREAD_ONLY(); setFrame({origin, frame_.size}); }
  void setContentSize(Size size);
  // Centres the window in the main screen's visible frame (nothing without a screen).
  void center();
  // The listed screen holding the largest part of the frame (the earlier one on a tie); nothing
  // when the frame lies on none.
  objc::Ref<Screen> screen() const;
  Rect contentRectForFrameRect(Rect frame) const;
  Rect frameRectForContentRect(Rect content) const;
  Rect convertRectToScreen(Rect rect) const {
    NS_MAIN_THREAD_ONLY();
    return rect.offsetBy(frame_.origin.x, frame_.origin.y);
  }
  Rect convertRectFromScreen(Rect rect) const {
    NS_MAIN_THREAD_ONLY();
    return rect.offsetBy(-frame_.origin.x, -frame_.origin.y);
  }
  Point convertPointToScreen(Point p) const {
    NS_MAIN_THREAD_ONLY();
    return {p.x + frame_.origin.x, p.y + frame_.origin.y};
  }

  std::uint64_t styleMask() const { NS_MAIN_THREAD_ONLY(); return styleMask_; }
  void setStyleMask(std::uint64_t mask);
  std::int64_t level() const { NS_MAIN_THREAD_ONLY(); return level_; }
  void setLevel(std::int64_t level) { NS_MAIN_THREAD_ONLY(); level_ = level; }
  const std::string& title() const { NS_MAIN_THREAD_ONLY(); return title_; }
  void setTitle(std::string title) { NS_MAIN_THREAD_ONLY(); title_ = std::move(title); }
  double alphaValue() const { NS_MAIN_THREAD_ONLY(); return alphaValue_; }
  void setAlphaValue(double alpha) { NS_MAIN_THREAD_ONLY(); alphaValue_ = alpha; }
  bool ignoresMouseEvents() const { NS_MAIN_THREAD_ONLY(); return ignoresMouseEvents_; }
  void setIgnoresMouseEvents(bool ignores) { NS_MAIN_THREAD_ONLY(); ignoresMouseEvents_ = ignores; }
  bool isOpaque() const { NS_MAIN_THREAD_ONLY(); return opaque_; }
  void setOpaque(bool opaque) { NS_MAIN_THREAD_ONLY(); opaque_ = opaque; }
  // Kept as data: a window lives while it is referenced, whatever the flag says.
  bool isReleasedWhenClosed() const { NS_MAIN_THREAD_ONLY(); return releasedWhenClosed_; }
  void setReleasedWhenClosed(bool released) { NS_MAIN_THREAD_ONLY(); releasedWhenClosed_ = released; }
  bool hasShadow() const { NS_MAIN_THREAD_ONLY(); return hasShadow_; }
  void setHasShadow(bool hasShadow) { NS_MAIN_THREAD_ONLY(); hasShadow_ = hasShadow; }
  // The window's background, the system's window background colour until one is set.
  objc::Ref<Color> backgroundColor() const {
    NS_MAIN_THREAD_ONLY();
    return backgroundColor_ ? backgroundColor_ : Color::system("windowBackgroundColor");
  }
  void setBackgroundColor(const objc::Ref<Color>& color) { NS_MAIN_THREAD_ONLY(); backgroundColor_ = color; }
  std::uint64_t collectionBehavior() const { NS_MAIN_THREAD_ONLY(); return collectionBehavior_; }
  void setCollectionBehavior(std::uint64_t behavior) { NS_MAIN_THREAD_ONLY(); collectionBehavior_ = behavior; }
  // The title bar's look (WindowTitlebar.cpp); kept as data.
  enum class TitleVisibility : std::int64_t { visible = 0, hidden = 1 };
  TitleVisibility titleVisibility() const { NS_MAIN_THREAD_ONLY(); return titleVisibility_; }
  void setTitleVisibility(TitleVisibility visibility) { NS_MAIN_THREAD_ONLY(); titleVisibility_ = visibility; }
  bool titlebarAppearsTransparent() const { NS_MAIN_THREAD_ONLY(); return titlebarTransparent_; }
  void setTitlebarAppearsTransparent(bool transparent) { NS_MAIN_THREAD_ONLY(); titlebarTransparent_ = transparent; }
  // Whether the application may not quit while the window runs modal.
  bool preventsApplicationTerminationWhenModal() const { NS_MAIN_THREAD_ONLY(); return preventsTermination_; }
  void setPreventsApplicationTerminationWhenModal(bool prevents) { NS_MAIN_THREAD_ONLY(); preventsTermination_ = prevents; }

  // Content.
  const objc::Ref<View>& contentView() const { NS_MAIN_THREAD_ONLY(); return contentView_; }
  // Animations by key ("frameOrigin"), kept as data; the animator sets values at once.
  const objc::Dictionary& animations() const { NS_MAIN_THREAD_ONLY(); return animations_; }
  void setAnimations(objc::Dictionary animations) { NS_MAIN_THREAD_ONLY(); animations_ = std::move(animations); }
  objc::Id animator();

  // Flips the full-screen bit of the style mask on a later pass of the main loop, posting the will
  // and did notifications around it (or a failure, or nothing, as the window's answer says).
  void toggleFullScreen(const objc::Value& sender);
  void setFullScreenAnswer(FullScreenAnswer answer) { NS_MAIN_THREAD_ONLY(); fullScreenAnswer_ = answer; }

  // The area below the title bar, for constraints; it belongs to the frame view.
  const objc::Ref<LayoutGuide>& contentLayoutGuide();

  // The frame view: the content view's superview and, in a titled window, the title bar's.
  const objc::Ref<View>& frameView();
  void setContentView(const objc::Ref<View>& view);
  objc::Ref<ViewController> contentViewController() const { NS_MAIN_THREAD_ONLY(); return contentViewController_; }
  void setContentViewController(const objc::Ref<ViewController>& controller);
  objc::Ref<WindowController> windowController() const { NS_MAIN_THREAD_ONLY(); return windowController_.lock(); }
  void setWindowController(const objc::Ref<WindowController>& controller) {
    NS_MAIN_THREAD_ONLY();
    windowController_ = controller;
  }

  // Ordering and state.
  bool isVisible() const { NS_MAIN_THREAD_ONLY(); return visible_; }
  bool isKeyWindow() const;
  bool isMainWindow() const;
  virtual bool canBecomeKeyWindow() const;
  virtual bool canBecomeMainWindow() const;
  void orderFront();
  // To the front without activating the application or making the window key.
  void orderFrontRegardless() { NS_MAIN_THREAD_ONLY(); orderFront(); }
  void orderBack();
  void orderOut();
  virtual void makeKeyAndOrderFront();
  virtual void makeKeyWindow();
  void makeMainWindow();
  // Asks the delegate (windowShouldClose:) and closes when it agrees.
  void performClose();
  virtual void close();
  bool isClosed() const { NS_MAIN_THREAD_ONLY(); return closed_; }

  // The delegate is held weakly and sent the platform's delegate selectors when it answers them.
  objc::Id delegate() const { NS_MAIN_THREAD_ONLY(); return delegate_.lock(); }
  void setDelegate(const objc::Id& delegate) { NS_MAIN_THREAD_ONLY(); delegate_ = delegate; }

  // First responder: the window itself when nothing else is.
  objc::Ref<Responder> firstResponder() const;
  // A key no responder took ends here: Escape becomes cancelOperation: along the first responder's chain.
  void keyDown(const objc::Ref<Event>& event) override;
  virtual bool makeFirstResponder(const objc::Ref<Responder>& responder);
  // The window's one field editor, made on first need; nothing when it does not exist yet and
  // create is false.
  objc::Ref<Text> fieldEditor(bool create, const objc::Id& forObject);
  // Ends the field editor's edit (of that object, or of any with nil) without asking: the text is
  // committed and the window becomes first responder.
  void endEditingFor(const objc::Id& object);
  objc::Ref<View> initialFirstResponder() const { NS_MAIN_THREAD_ONLY(); return initialFirstResponder_.lock(); }
  void setInitialFirstResponder(const objc::Ref<View>& view) { NS_MAIN_THREAD_ONLY(); initialFirstResponder_ = view; }

  // Child windows move with their parent and are ordered with it.
  std::vector<objc::Ref<Window>> childWindows() const;
  void addChildWindow(const objc::Ref<Window>& child, View::WindowOrdering ordering);
  void removeChildWindow(const objc::Ref<Window>& child);
  objc::Ref<Window> parentWindow() const { NS_MAIN_THREAD_ONLY(); return parentWindow_.lock(); }

  // Sheets: one is attached at a time; sheets begun while one is shown wait their turn.
  void beginSheet(const objc::Ref<Window>& sheet, SheetHandler handler);
  // The older form: when the sheet ends, the modal delegate (held weakly) is sent the did-end
  // selector with the sheet, the return code and the context, when it answers that selector (an
  // object of the managed program always does).
  void beginSheet(const objc::Ref<Window>& sheet, const objc::Id& modalDelegate,
                  const std::optional<std::string>& didEndSelector, const objc::Value& contextInfo);
  void endSheet(const objc::Ref<Window>& sheet) { NS_MAIN_THREAD_ONLY(); endSheet(sheet, ModalResponse::stop); }
  void endSheet(const objc::Ref<Window>& sheet, std::int64_t returnCode);
  objc::Ref<Window> attachedSheet() const;
  std::vector<objc::Ref<Window>> sheets() const;
  bool isSheet() const { NS_MAIN_THREAD_ONLY(); return isSheet_; }
  objc::Ref<Window> sheetParent() const { NS_MAIN_THREAD_ONLY(); return isSheet_ ? sheetParent_.lock() : nullptr; }

  // Where the mouse is in the window's coordinates, as the user last moved it there (the origin
  // until then).
  Point mouseLocationOutsideOfEventStream() const { NS_MAIN_THREAD_ONLY(); return mouseLocation_.value_or(Point{}); }
  const std::optional<Point>& mouseLocation() const { NS_MAIN_THREAD_ONLY(); return mouseLocation_; }
  void setMouseLocation(std::optional<Point> location) { NS_MAIN_THREAD_ONLY(); mouseLocation_ = location; }

  // Draws the views that need it now; the model keeps the drawing.
  void displayIfNeeded();

  // Events waiting for a tracking loop, oldest first (WindowEvents.cpp). The wait takes the first
  // event whose type is in the mask, running the main loop in the mode meanwhile; it ends with
  // nothing when the limit passes, when the window is closed or ordered out, and when the
  // application's limit for unanswered modal waits passes (which is reported as such).
  void postEvent(const objc::Ref<Event>& event, bool atStart);
  objc::Ref<Event> nextEventMatchingMask(std::uint64_t mask, std::optional<double> limitSeconds,
                                         const std::string& mode, bool dequeue);

  // Appearance: the window's own, else the application's.
  const objc::Ref<Appearance>& appearance() const { NS_MAIN_THREAD_ONLY(); return appearance_; }
  void setAppearance(const objc::Ref<Appearance>& appearance);
  objc::Ref<Appearance> effectiveAppearance() const;
  void effectiveAppearanceChanged();
  // Key-value observation of "effectiveAppearance", the one key path a window reports.
  void addObserver(const objc::Id& observer, const std::string& keyPath, std::uint64_t options,
                   const objc::Value& context);
  void removeObserver(const objc::Value& observer, const std::string& keyPath);

  // A window that hides on deactivation is ordered out when the application resigns active and
  // back in front when it becomes active again (WindowDeactivation.cpp).
  bool hidesOnDeactivate() const { NS_MAIN_THREAD_ONLY(); return hidesOnDeactivate_; }
  void setHidesOnDeactivate(bool hides) { NS_MAIN_THREAD_ONLY(); hidesOnDeactivate_ = hides; }
  void applicationDidResignActive();
  void applicationDidBecomeActive();

  // Events no view took go on to the window controller, unless another next responder is set.
  objc::Ref<Responder> nextResponder() const override;

  // Called by the application when key or main status moves.
  void becameKey();
  void resignedKey();
  void becameMain();
  void resignedMain();


 protected:
  // Posts the notification and sends the matching delegate selector.
  void notify(const char* notification, const char* delegateSelector);

 private:
  struct PendingSheet {
    objc::Ref<Window> sheet;
    SheetHandler handler;
  };
  void presentFrontSheet();
  void detachFieldEditor(const objc::Ref<Responder>& former);
  void resizeContentView(Size oldContentSize);
  // Lays the frame view and the title bar out for the frame and style.
  void layOutFrameView();

  Rect frame_;
  std::int64_t windowNumber_ = 0;
  std::uint64_t styleMask_ = titled;
  std::int64_t level_ = normalLevel;
  std::string title_;
  double alphaValue_ = 1.0;
  bool ignoresMouseEvents_ = false;
  bool opaque_ = true;
  bool hasShadow_ = true;
  bool releasedWhenClosed_ = true;
  objc::Weak<Screen> screen_;
  objc::Ref<Color> backgroundColor_;
  std::uint64_t collectionBehavior_ = 0;
  TitleVisibility titleVisibility_ = TitleVisibility::visible;
  bool titlebarTransparent_ = false;
  bool preventsTermination_ = true;
  objc::Ref<View> contentView_;
  objc::Ref<View> frameView_;
  objc::Dictionary animations_;
  objc::Ref<LayoutGuide> contentLayoutGuide_;
  FullScreenAnswer fullScreenAnswer_ = FullScreenAnswer::transitions;
  objc::Ref<View> titlebarContainer_;
  objc::Ref<ViewController> contentViewController_;
  objc::Weak<WindowController> windowController_;
  bool visible_ = false;
  bool closed_ = false;
  objc::Weak<objc::Object> delegate_;
  objc::Weak<Responder> firstResponder_;
  objc::Weak<View> initialFirstResponder_;
  objc::Ref<Text> fieldEditor_;
  std::vector<objc::Weak<Window>> childWindows_;
  objc::Weak<Window> parentWindow_;
  std::vector<PendingSheet> sheets_;
  bool isSheet_ = false;
  objc::Weak<Window> sheetParent_;
  objc::Ref<Appearance> appearance_;
  KeyValueObservers observers_;
  bool hidesOnDeactivate_ = false;
  bool hiddenByDeactivation_ = false;
  std::deque<objc::Ref<Event>> events_;
  std::optional<Point> mouseLocation_;
};

}  // namespace ns
