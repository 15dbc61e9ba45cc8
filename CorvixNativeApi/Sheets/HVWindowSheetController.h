#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CorvixNativeApi/Sheets/HVWSCSheetInfo.h"
#include "CorvixNativeApi/Sheets/HVWSCSystemSheetInfo.h"
#include "CorvixNativeApi/Sheets/HVWindowSheetControllerDelegate.h"
#include "Platform/Foundation/Notification.h"

// Sheets that belong to one view of a window (one view per tab) rather than to the whole window.
// Each sheet is attached to an overlay child window covering its view; switching the active view
// hides the old view's sheet and shows the new one's, and a sheet's end goes to the caller's modal
// delegate. System panels that begin their sheets through their own operations are found in a table.
class HVWindowSheetController final : public objc::Object {
 public:
  // The platform's class of the windows that dim a window under a sheet.
  static constexpr const char* sheetDimmingWindowClass = "NSSheetEffectDimmingWindow";

  static objc::Ref<HVWindowSheetController> make(const objc::Ref<ns::Window>& window,
                                                 const objc::Ref<HVWindowSheetControllerDelegate>& delegate);
  OBJC_OBJECT
  void initWithWindow(const objc::Ref<ns::Window>& window, const objc::Ref<HVWindowSheetControllerDelegate>& delegate);

  // An ordinary window sheet for the view, run through the application's sheet operation. A
  // missing modal delegate is the null placeholder (nobody is told at the end); a missing selector
  // or context is a value holding nothing.
  void beginSheet(const objc::Ref<ns::Window>& sheet, const objc::Ref<ns::View>& view, const objc::Id& modalDelegate,
                  const std::optional<std::string>& didEndSelector, const objc::Value& contextInfo);
  // Begins the panel's sheet for the view with the parameters of its begin operation, in their
  // order (non-object values boxed). Refused with a system-log line, changing nothing: a missing
  // panel or view, a panel of no row, one that does not answer its row's operation, parameters
  // that do not fit the operation, and a view that already has a sheet.
  void beginSystemSheet(const objc::Id& panel, const objc::Ref<ns::View>& view, const objc::Array& parameters);
  void beginSystemSheet(const objc::Id& panel, const HVWSCSystemSheetInfo& info, const objc::Ref<ns::View>& view,
                        const objc::Array& parameters);

  bool isSheetAttachedToView(const objc::Ref<ns::View>& view) const;
  objc::Ref<ns::Window> sheetAttachedToView(const objc::Ref<ns::View>& view) const;
  std::vector<objc::Ref<ns::View>> viewsWithAttachedSheets() const;
  objc::Ref<ns::View> activeView() const { return activeView_.lock(); }
  void setActiveView(const objc::Ref<ns::View>& view);
  // The proposed rectangle with its vertical origin at the window's frame height.
  ns::Rect windowWillPositionSheet(const objc::Ref<ns::Window>& window, const objc::Id& sheet, ns::Rect rect) const;

  static bool isMacOSBigSurOrHigher();
  static std::vector<objc::Ref<ns::Window>> sheetDimmingWindowsOfWindow(
      const objc::Ref<ns::Window>& window, const std::vector<objc::Ref<ns::Window>>& excluding = {});
  static void hideSheetDimmingWindow(const objc::Ref<ns::Window>& window);

  // The row of the panel, or nullptr.
  static const HVWSCSystemSheetInfo* infoForSheet(const objc::Id& sheet);
  void notificationHappened(const objc::Ref<ns::Notification>& notification);
  void viewDidChangeSize(const objc::Ref<ns::View>& view);
  // The view's bounds on screen; the zero rectangle for a view without a window.
  static ns::Rect screenFrameOfView(const objc::Ref<ns::View>& view);
  // The end of a sheet whose context is its view; nothing for any other context.
  void sheetDidEnd(const objc::Value& sheet, std::int64_t returnCode, const objc::Value& contextInfo, unsigned codeBits);
  void systemRequestsVisibilityForWindow(const objc::Ref<ns::Window>& overlay);

 private:
  using Record = std::pair<objc::Weak<ns::View>, objc::Ref<HVWSCSheetInfo>>;
  objc::Ref<HVWSCSheetInfo> recordOf(const objc::Ref<ns::View>& view) const;
  // Removes the view's record, its overlay and the frame observation; the record, or nullptr.
  objc::Ref<HVWSCSheetInfo> detach(const objc::Ref<ns::View>& view);

  objc::Weak<ns::Window> window_;
  objc::Weak<ns::View> activeView_;
  objc::Weak<HVWindowSheetControllerDelegate> delegate_;
  // One record per view, in the order they were made; the views are not retained.
  std::vector<Record> sheets_;
};
