/*
 * Remembers where the selection was in a text field's editor and puts it back later. The ranges
 * live in one process-wide map keyed by the field's address and guarded by a mutex. A caller
 * stores first and restores afterwards; restoring leaves the entry in place, so it can be
 * repeated.
 */
#include "CorvixNativeUI/Desktop/Extensions/AppKit/TextFieldAdditions.h"

#include <algorithm>
#include <map>
#include <mutex>

#include "Platform/AppKit/Text.h"
#include "Platform/Foundation/UnicodeText.h"
#include "Platform/ObjC/Registration.h"

namespace {

const objc::CategoryRegistration category{{
    .className = "NSTextField",
    .instanceMethods =
        {
            {"vx_storeSelectedRange", [](const ns::TextField& self) { vx_storeSelectedRange(self); }},
            {"vx_restoreSelectedRange", [](const ns::TextField& self) { vx_restoreSelectedRange(self); }},
            {"vx_restoreSelectedRangeFallbackTo:",
             [](const ns::TextField& self, ns::Range range) { vx_restoreSelectedRange(self, range); }},
        },
}};

// The remembered ranges, kept beside the fields they belong to and dropped with them.
struct Remembered {
  // Weak, so that a remembered selection does not keep its field alive.
  objc::Weak<objc::Object> field;
  ns::Range range;
};
std::mutex mutex;
std::map<const objc::Object*, Remembered> remembered;

// The caller must hold the mutex. It runs before the map is used, since a new field may be
// allocated at a released one's address and would otherwise inherit its range.
void forgetReleased() {
  std::erase_if(remembered, [](const auto& entry) { return entry.second.field.expired(); });
}

}  // namespace

void vx_storeSelectedRange(const ns::TextField& field) {
  const auto editor = field.currentEditor();
  std::lock_guard lock(mutex);
  forgetReleased();
  if (editor)
    remembered[&field] = {field.self(), editor->selectedRange()};
  else
    remembered.erase(&field);
}

std::optional<ns::Range> vx_storedSelectedRange(const ns::TextField& field) {
  std::lock_guard lock(mutex);
  forgetReleased();
  const auto it = remembered.find(&field);
  if (it == remembered.end()) return std::nullopt;
  return it->second.range;
}

void vx_restoreSelectedRange(const ns::TextField& field, std::optional<ns::Range> fallback) {
  if (!field.isSelectable()) return;
  const auto editor = field.currentEditor();
  if (!editor) return;
  // The lookup locks the mutex itself, and std::mutex is not recursive, so it must not be held
  // here.
  const auto range = vx_storedSelectedRange(field) ? vx_storedSelectedRange(field) : fallback;
  if (!range) return;
  // The text may have changed since: a range past its end would be refused by the editor.
  const std::size_t length = ns::text::utf16Length(editor->string());
  // Clamping the location first keeps the subtraction below from wrapping. A stored {4, 3} becomes
  // {4, 1} in a text of 5 units and {2, 0} in one of 2.
  const std::size_t location = std::min(range->location, length);
  editor->setSelectedRange({location, std::min(range->length, length - location)});
}
