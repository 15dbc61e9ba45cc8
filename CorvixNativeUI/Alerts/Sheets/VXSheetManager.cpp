/*
 * Keeps a newest-first list of sheet windows and ends the attached ones on request. Owners add and
 * remove entries; ending a sheet is a message to its parent and does not itself touch the list.
 * Both endAllSheets forms share the walk in endEach and differ only in the message they send.
 */
#include "CorvixNativeUI/Alerts/Sheets/VXSheetManager.h"

#include <algorithm>

#include "Platform/ObjC/Send.h"

namespace {

// The first window must not be null, as it is dereferenced; track keeps nulls out of the list.
bool sameWindow(const objc::Ref<ns::Window>& a, const objc::Ref<ns::Window>& b) { return a->isEqual(objc::Value(b)); }

}  // namespace

// endAllSheets is overloaded, so a bare member pointer would be ambiguous; the lambdas choose the
// overload.
VX_CLASS(VXSheetManager,
         .instanceMethods = {
              {"trackSheet:", &VXSheetManager::track},
              {"untrackSheet:", &VXSheetManager::untrack},
              {"hasAnySheet", &VXSheetManager::hasAnySheet},
              {"numberOfSheets", &VXSheetManager::numberOfSheets},
              {"frontmostSheet", &VXSheetManager::frontmostSheet},
              {"endAllSheets", [](VXSheetManager& m) { return m.endAllSheets(); }},
              {"endAllSheetsWithReturnCode:", [](VXSheetManager& m, std::int64_t code) { return m.endAllSheets(code); }},
          });

void VXSheetManager::track(const objc::Ref<ns::Window>& sheet) {
  if (!sheet) return;
  if (std::ranges::any_of(sheets_, [&](const auto& listed) { return sameWindow(listed, sheet); })) return;
  sheets_.insert(sheets_.begin(), sheet);
}

void VXSheetManager::untrack(const objc::Ref<ns::Window>& sheet) {
  if (!sheet) return;
  std::erase_if(sheets_, [&](const auto& listed) { return sameWindow(listed, sheet); });
}

template <class End>
std::vector<objc::Ref<ns::Window>> VXSheetManager::endEach(End end) {
  // A copy: owners untrack (or track) sheets from their end handlers while the walk runs.
  const auto listed = sheets_;
  std::vector<objc::Ref<ns::Window>> ended;
  for (const auto& sheet : listed) {
    // Asked at each sheet's turn, because an earlier end handler may have detached it meanwhile.
    if (!sheet->isSheet()) continue;
    const auto parent = sheet->sheetParent();
    if (!parent) continue;
    end(parent, sheet);
    ended.push_back(sheet);
  }
  return ended;
}

std::vector<objc::Ref<ns::Window>> VXSheetManager::endAllSheets() {
  return endEach([](const auto& parent, const auto& sheet) { objc::send<void>(objc::Value(parent), "endSheet:", sheet); });
}

std::vector<objc::Ref<ns::Window>> VXSheetManager::endAllSheets(std::int64_t returnCode) {
  return endEach([returnCode](const auto& parent, const auto& sheet) {
    objc::send<void>(objc::Value(parent), "endSheet:returnCode:", sheet, returnCode);
  });
}
