#pragma once

#include <cstdint>
#include <vector>

#include "Platform/AppKit/Window.h"

// The application-wide list of windows shown as sheets, newest first. Sheets are tracked and
// untracked by their owners; the list holds them strongly until then. Main thread only.
class VXSheetManager final : public objc::Object {
 public:
  static objc::Ref<VXSheetManager> make() { return std::make_shared<VXSheetManager>(); }
  OBJC_OBJECT

  // A nil window or one already listed (which keeps its place) changes nothing.
  void track(const objc::Ref<ns::Window>& sheet);
  // Removes every entry of the window; the others keep their order.
  void untrack(const objc::Ref<ns::Window>& sheet);
  bool hasAnySheet() const { return !sheets_.empty(); }
  std::int64_t numberOfSheets() const { return static_cast<std::int64_t>(sheets_.size()); }
  objc::Ref<ns::Window> frontmostSheet() const { return sheets_.empty() ? nullptr : sheets_.front(); }

  // Ends every listed window that is still attached as a sheet on its parent, newest first, and
  // answers the ended ones in that order. Ended windows stay listed until their owners untrack them.
  std::vector<objc::Ref<ns::Window>> endAllSheets();
  std::vector<objc::Ref<ns::Window>> endAllSheets(std::int64_t returnCode);

 private:
  template <class End>
  std::vector<objc::Ref<ns::Window>> endEach(End end);

  std::vector<objc::Ref<ns::Window>> sheets_;
};
