#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "Platform/AppKit/ModalSession.h"
#include "Platform/AppKit/Window.h"

// The modal run the framework's dialogs share (C++ only). Begun as a sheet on the application's
// front-most window when that window is visible, listed in the application's sheet list while it
// runs; with no visible front-most window, as a window reduced to a title bar. It runs on the main
// thread: each step is one turn of the modal session and one default-mode pass of at most a
// fraction of a second, so a button that records its choice and wakes the loop is seen at once and
// an end from outside (the session aborted or timed out, the sheet ended by someone else, the
// window closed) is seen within that fraction: the run then answers the abort response.
class VXModalSheetRun {
 public:
  // Presents the window and begins its session; on the front-most window, or on the given parent.
  static std::unique_ptr<VXModalSheetRun> begin(const objc::Ref<ns::Window>& window);
  static std::unique_ptr<VXModalSheetRun> beginSheet(const objc::Ref<ns::Window>& window,
                                                     const objc::Ref<ns::Window>& parent);
  ~VXModalSheetRun();
  VXModalSheetRun(const VXModalSheetRun&) = delete;
  VXModalSheetRun& operator=(const VXModalSheetRun&) = delete;

  // One step: the session's response, continues while it goes on.
  std::int64_t step();
  // Steps until the response is no longer continues, or until decided holds (then continues).
  std::int64_t run(const std::function<bool()>& decided = {});
  // Whether the run ended (stopped, aborted, or ended from outside).
  bool isOver() const { return over_; }
  bool isSheet() const { return asSheet_; }
  // Ends the session and the sheet, takes the window off the sheet list and orders it out; once.
  void end();

 private:
  VXModalSheetRun(objc::Ref<ns::Window> window, const objc::Ref<ns::Window>& parent);

  objc::Ref<ns::Window> window_;
  objc::Ref<ns::ModalSession> session_;
  bool asSheet_ = false;
  bool over_ = false;
  bool ended_ = false;
  std::shared_ptr<bool> sheetEnded_ = std::make_shared<bool>(false);
};
