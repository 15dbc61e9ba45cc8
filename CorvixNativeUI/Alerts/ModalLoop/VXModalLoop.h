#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "Platform/AppKit/ModalSession.h"
#include "Platform/AppKit/Window.h"

// The one modal loop of the framework's dialogs (C++ only), on the main thread: present the window,
// run modal sessions on it, dismiss it.
//
// Presenting makes it a sheet on a visible parent (listed in the application's sheet list while it
// is shown), or else a stand-alone window. Running begins a modal session when none is open and
// steps it: one turn of the session (leaving on any answer but continue), then one default-mode pass
// of the main run loop bounded to a short slice, so that a button that records its choice and wakes
// the loop (wake) is seen at once, and an end from elsewhere (the session stopped, aborted or timed
// out, the sheet ended by someone else, the window closed) within that slice. Dismissing ends the
// session and the sheet, or leaves the parent, takes the window off the sheet list and orders it out;
// it runs once, also when the loop is destroyed while an exception passes.
class VXModalLoop {
 public:
  // A sheet on the application's front-most window when that is visible; else the window reduced
  // to a title bar.
  static std::unique_ptr<VXModalLoop> present(const objc::Ref<ns::Window>& window);
  // The same on the given parent, or on the front-most window when there is none.
  static std::unique_ptr<VXModalLoop> presentOn(const objc::Ref<ns::Window>& window, const objc::Ref<ns::Window>& parent);
  // A sheet on the parent, shown or not; with none, the window reduced to a title bar.
  static std::unique_ptr<VXModalLoop> presentAsSheetOn(const objc::Ref<ns::Window>& window,
                                                       const objc::Ref<ns::Window>& parent);
  // A sheet on the visible front-most window when sheets are wanted; else a stand-alone window
  // (title bar opaque, title hidden, titled only) centred on the front-most window as its child,
  // or on the screen when there is none.
  static std::unique_ptr<VXModalLoop> presentAsSheetOrChild(const objc::Ref<ns::Window>& window, bool sheetWanted);

  ~VXModalLoop();
  VXModalLoop(const VXModalLoop&) = delete;
  VXModalLoop& operator=(const VXModalLoop&) = delete;

  // Runs a session until decided holds (the session stays open; answers continue) or until the
  // session answers anything but continue (the session is ended; answers that response). After an
  // end from elsewhere it answers abort at once.
  std::int64_t run(const std::function<bool()>& decided = {});
  // Begins a session when none is open (run does so itself).
  void beginSession();
  // Ends the open session, if any; the window stays shown.
  void endSession();
  void dismiss();

  bool isSheet() const { return asSheet_; }
  // Whether an end from elsewhere, or a stopped session, ended the loop.
  bool isOver() const { return over_; }
  bool isDismissed() const { return dismissed_; }

  // What a button does after recording its choice: wakes the main run loop, so the waiting pass returns.
  static void wake();

 private:
  enum class Placement { sheet, titled, child };
  VXModalLoop(objc::Ref<ns::Window> window, const objc::Ref<ns::Window>& parent, Placement placement);
  // One turn of the session and, while it goes on, one bounded default-mode pass.
  std::int64_t step();

  objc::Ref<ns::Window> window_;
  objc::Ref<ns::ModalSession> session_;
  bool asSheet_ = false;
  bool asChild_ = false;
  bool over_ = false;
  bool dismissed_ = false;
  std::shared_ptr<bool> sheetEnded_ = std::make_shared<bool>(false);
};
