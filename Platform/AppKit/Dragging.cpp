/*
 * Starts drags and remembers them, without moving anything on a screen. DraggingSession::begin
 * fills the drag pasteboard if asked, takes the next sequence number, creates the session, asks
 * the source which operations it allows, and then adds the session to a process-wide list that
 * begun() copies and forgetBegun() empties. A mutex guards the list and the counter, and it is not
 * held while the source is being asked. The rest registers the classes and protocols so that they
 * can be used by selector.
 */
#include "Platform/AppKit/Dragging.h"

#include <mutex>

#include "Platform/AppKit/Window.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

const objc::ProtocolRegistration sourceProtocol{{
    .name = "NSDraggingSource",
    .selectors = {"draggingSession:sourceOperationMaskForDraggingContext:", "draggingSession:endedAtPoint:operation:"},
}};

const objc::ProtocolRegistration destinationProtocol{{
    .name = "NSDraggingDestination",
    .selectors = {"draggingEntered:", "draggingUpdated:", "draggingExited:", "prepareForDragOperation:",
                  "performDragOperation:", "concludeDragOperation:"},
}};

// The mutex covers both the list and the counter. The counter holds the last number given out, so
// the first session gets 1.
struct Begun {
  std::mutex mutex;
  std::vector<objc::Ref<DraggingSession>> sessions;
  std::int64_t lastSequenceNumber = 0;
};

Begun& begunSessions() {
  static Begun begun;
  return begun;
}

}  // namespace

OBJC_CLASS(DraggingItem, "NSDraggingItem",
           .alloc = objc::allocate<DraggingItem>,
           .instanceMethods = {
               {"initWithPasteboardWriter:", &DraggingItem::initWithPasteboardWriter},
               {"item", &DraggingItem::item},
               {"draggingFrame", &DraggingItem::draggingFrame},
               {"setDraggingFrame:", [](DraggingItem& self, Rect frame) { self.setDraggingFrame(frame); }},
               {"setDraggingFrame:contents:",
                [](DraggingItem& self, Rect frame, const objc::Value& contents) { self.setDraggingFrame(frame, contents); }},
               {"image", &DraggingItem::image},
           });

OBJC_CLASS(DraggingSession, "NSDraggingSession",
           .instanceMethods = {
               {"draggingItems", &DraggingSession::draggingItems},
               {"draggingPasteboard", &DraggingSession::draggingPasteboard},
               {"draggingSequenceNumber", &DraggingSession::draggingSequenceNumber},
               {"source", &DraggingSession::source},
               {"animatesToStartingPositionsOnCancelOrFail", &DraggingSession::animatesToStartingPositionsOnCancelOrFail},
               {"setAnimatesToStartingPositionsOnCancelOrFail:",
                &DraggingSession::setAnimatesToStartingPositionsOnCancelOrFail},
               {"draggingFormation", &DraggingSession::draggingFormation},
               {"setDraggingFormation:", &DraggingSession::setDraggingFormation},
           });

OBJC_CLASS(DraggingInfo, "NSDraggingInfo",
           .instanceMethods = {
               {"draggingPasteboard", &DraggingInfo::draggingPasteboard},
               {"draggingSource", &DraggingInfo::draggingSource},
               {"draggingSourceOperationMask", &DraggingInfo::draggingSourceOperationMask},
               {"draggingLocation", &DraggingInfo::draggingLocation},
               {"draggingDestinationWindow", &DraggingInfo::draggingDestinationWindow},
               {"draggingSequenceNumber", &DraggingInfo::draggingSequenceNumber},
           });

// Replaces the image along with the frame: contents that are nil or not an Image leave the item
// without one, even if it had one before.
void DraggingItem::setDraggingFrame(Rect frame, const objc::Value& contents) {
  frame_ = frame;
  image_ = nullptr;
  if (const auto* object = contents.object()) image_ = std::dynamic_pointer_cast<Image>(*object);
}

DraggingSession::DraggingSession(std::vector<objc::Ref<DraggingItem>> items, objc::Ref<Event> event, objc::Id source,
                                 objc::Ref<Pasteboard> pasteboard, std::int64_t sequenceNumber)
    : items_(std::move(items)),
      event_(std::move(event)),
      source_(source),
      pasteboard_(std::move(pasteboard)),
      sequenceNumber_(sequenceNumber) {}

objc::Ref<DraggingSession> DraggingSession::begin(const std::vector<objc::Ref<DraggingItem>>& items,
                                                  const objc::Ref<Event>& event, const objc::Id& source,
                                                  bool writeItems) {
  // The drag pasteboard is looked up by name, so sessions share it and a later drag can overwrite
  // what an earlier one wrote.
  auto pasteboard = Pasteboard::withName(PasteboardNameDrag);
  // When writeItems is false, the pasteboard keeps what it already holds, and the session still
  // refers to it.
  if (writeItems) {
    pasteboard->clearContents();
    std::vector<objc::Value> writers;
    // Null items are skipped for the pasteboard but stay in the list given to the session.
    for (const auto& item : items)
      if (item) writers.push_back(item->item());
    pasteboard->writeObjects(writers);
  }
  auto& begun = begunSessions();
  std::int64_t number = 0;
  {
    // The lock covers only the increment. Holding it while the source is asked below would
    // deadlock if the source called begun(), because a std::mutex cannot be locked twice by one
    // thread.
    std::lock_guard lock(begun.mutex);
    number = ++begun.lastSequenceNumber;
  }
  // The session must exist before the source is asked, because it is passed as the first argument.
  auto session = std::make_shared<DraggingSession>(items, event, source, pasteboard, number);
  const objc::Value asked(source);
  // A source that is nil or lacks the method leaves the masks empty, so sourceOperationMask
  // answers none for both contexts.
  if (!asked.isNil() && objc::respondsToSelector(asked, "draggingSession:sourceOperationMaskForDraggingContext:"))
    for (const auto context : {DraggingContext::outsideApplication, DraggingContext::withinApplication}) {
      const auto mask =
          objc::send(asked, "draggingSession:sourceOperationMaskForDraggingContext:", objc::Value(session), context);
      // An answer that is not a number, such as nil, counts as allowing no operation.
      session->masks_[context] = mask.isNumber() ? mask.uint64Value() : DragOperation::none;
    }
  // Added only now, with its masks filled in, so that begun() does not hand out a session still
  // being set up.
  std::lock_guard lock(begun.mutex);
  begun.sessions.push_back(session);
  return session;
}

// Returns a copy, so the caller can go through it while other sessions begin or the list is
// cleared.
std::vector<objc::Ref<DraggingSession>> DraggingSession::begun() {
  auto& begun = begunSessions();
  std::lock_guard lock(begun.mutex);
  return begun.sessions;
}

void DraggingSession::forgetBegun() {
  auto& begun = begunSessions();
  std::lock_guard lock(begun.mutex);
  // The counter is left alone: after sessions 1 to 3 are forgotten, the next one is number 4.
  begun.sessions.clear();
}

// Reads the answers stored by begin and does not ask the source again, so a later change of mind
// by the source has no effect here.
std::uint64_t DraggingSession::sourceOperationMask(DraggingContext context) const {
  const auto it = masks_.find(context);
  return it == masks_.end() ? DragOperation::none : it->second;
}

}  // namespace ns
