// Drag and drop on views: the types a view takes in a drop, and drags begun from it.

#include <algorithm>

#include "Platform/AppKit/Dragging.h"
#include "Platform/AppKit/View.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"

namespace ns {
namespace {

const objc::CategoryRegistration draggingSelectors{{
    .className = "NSView",
    .instanceMethods =
        {
            {"registeredDraggedTypes", &View::registeredDraggedTypes},
            {"registerForDraggedTypes:", &View::registerForDraggedTypes},
            {"unregisterDraggedTypes", &View::unregisterDraggedTypes},
            {"beginDraggingSessionWithItems:event:source:", &View::beginDraggingSession},
        },
}};

}  // namespace

void View::registerForDraggedTypes(const std::vector<std::string>& types) {
  NS_MAIN_THREAD_ONLY();
  for (const auto& type : types)
    if (std::find(draggedTypes_.begin(), draggedTypes_.end(), type) == draggedTypes_.end()) draggedTypes_.push_back(type);
}

objc::Ref<DraggingSession> View::beginDraggingSession(const std::vector<objc::Ref<DraggingItem>>& items,
                                                      const objc::Ref<Event>& event, const objc::Id& source) {
  NS_MAIN_THREAD_ONLY();
  // As on the platform, a drag needs something to drag and someone answering for it.
  if (items.empty() || std::any_of(items.begin(), items.end(), [](const auto& item) { return !item; }))
    throw ns::Exception("NSInvalidArgumentException", "-[NSView beginDraggingSessionWithItems:event:source:]: no items");
  if (!source)
    throw ns::Exception("NSInvalidArgumentException", "-[NSView beginDraggingSessionWithItems:event:source:]: no source");
  return DraggingSession::begin(items, event, source, true);
}

}  // namespace ns
