#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "Platform/AppKit/Event.h"
#include "Platform/AppKit/Geometry.h"
#include "Platform/AppKit/Image.h"
#include "Platform/AppKit/Pasteboard.h"

namespace ns {

class View;
class Window;

// The drag operations, as the platform's bit mask counts them.
namespace DragOperation {
inline constexpr std::uint64_t none = 0;
inline constexpr std::uint64_t copy = 1;
inline constexpr std::uint64_t link = 2;
inline constexpr std::uint64_t generic = 4;
inline constexpr std::uint64_t privateOperation = 8;
inline constexpr std::uint64_t move = 16;
inline constexpr std::uint64_t deleteOperation = 32;
inline constexpr std::uint64_t every = ~std::uint64_t{0};
}  // namespace DragOperation

// Where a drag may go, as a source is asked about it.
enum class DraggingContext : std::int64_t { outsideApplication = 0, withinApplication = 1 };

// One thing being dragged (NSDraggingItem): what writes it to the drag pasteboard, the frame it is
// drawn in (in the source view's coordinates) and the image drawn there.
class DraggingItem final : public objc::Object {
 public:
  DraggingItem() = default;
  explicit DraggingItem(objc::Value writer) : writer_(std::move(writer)) {}
  static objc::Ref<DraggingItem> make(objc::Value writer) { return std::make_shared<DraggingItem>(std::move(writer)); }
  OBJC_OBJECT

  const objc::Value& item() const { return writer_; }
  void initWithPasteboardWriter(objc::Value writer) { writer_ = std::move(writer); }
  Rect draggingFrame() const { return frame_; }
  void setDraggingFrame(Rect frame) { frame_ = frame; }
  const objc::Ref<Image>& image() const { return image_; }
  // The frame and what is drawn in it (an image, or nothing).
  void setDraggingFrame(Rect frame, const objc::Value& contents);

 private:
  objc::Value writer_;
  Rect frame_;
  objc::Ref<Image> image_;
};

// A drag that a view began (NSDraggingSession), kept as data: the model moves no pointer, so a
// drag ends where a test drops its pasteboard (UserDriver::drop). At its start the source is asked
// for its operation mask in both contexts, and the answers are kept.
class DraggingSession final : public objc::Object {
 public:
  DraggingSession(std::vector<objc::Ref<DraggingItem>> items, objc::Ref<Event> event, objc::Id source,
                  objc::Ref<Pasteboard> pasteboard, std::int64_t sequenceNumber);
  OBJC_OBJECT

  // Begins a session on the drag pasteboard. With writeItems the pasteboard is cleared and takes
  // the items' writers; a view whose data source already wrote it passes false.
  static objc::Ref<DraggingSession> begin(const std::vector<objc::Ref<DraggingItem>>& items,
                                          const objc::Ref<Event>& event, const objc::Id& source, bool writeItems);
  // The sessions begun since the last forget, oldest first.
  static std::vector<objc::Ref<DraggingSession>> begun();
  static void forgetBegun();

  const std::vector<objc::Ref<DraggingItem>>& draggingItems() const { return items_; }
  const objc::Ref<Event>& event() const { return event_; }
  objc::Id source() const { return source_.lock(); }
  const objc::Ref<Pasteboard>& draggingPasteboard() const { return pasteboard_; }
  std::int64_t draggingSequenceNumber() const { return sequenceNumber_; }
  // The source's answer for the context; none when it does not answer.
  std::uint64_t sourceOperationMask(DraggingContext context) const;
  bool animatesToStartingPositionsOnCancelOrFail() const { return animatesBack_; }
  void setAnimatesToStartingPositionsOnCancelOrFail(bool animates) { animatesBack_ = animates; }
  std::int64_t draggingFormation() const { return formation_; }
  void setDraggingFormation(std::int64_t formation) { formation_ = formation; }

 private:
  std::vector<objc::Ref<DraggingItem>> items_;
  objc::Ref<Event> event_;
  objc::Weak<objc::Object> source_;
  objc::Ref<Pasteboard> pasteboard_;
  std::int64_t sequenceNumber_;
  std::map<DraggingContext, std::uint64_t> masks_;
  bool animatesBack_ = true;
  std::int64_t formation_ = 0;
};

// What a drop destination is told of a drag over it (the platform's NSDraggingInfo): the
// pasteboard, the source (nothing for a drag from another application), the operations the source
// allows, and where the pointer is in the destination's window.
class DraggingInfo final : public objc::Object {
 public:
  struct Fields {
    objc::Ref<Pasteboard> pasteboard;
    objc::Id source;
    std::uint64_t sourceOperationMask = DragOperation::every;
    Point location;
    objc::Weak<Window> window;
    std::int64_t sequenceNumber = 0;
  };
  explicit DraggingInfo(Fields fields) : f_(std::move(fields)) {}
  static objc::Ref<DraggingInfo> make(Fields fields) { return std::make_shared<DraggingInfo>(std::move(fields)); }
  OBJC_OBJECT

  const objc::Ref<Pasteboard>& draggingPasteboard() const { return f_.pasteboard; }
  const objc::Id& draggingSource() const { return f_.source; }
  std::uint64_t draggingSourceOperationMask() const { return f_.sourceOperationMask; }
  Point draggingLocation() const { return f_.location; }
  objc::Ref<Window> draggingDestinationWindow() const { return f_.window.lock(); }
  std::int64_t draggingSequenceNumber() const { return f_.sequenceNumber; }

 private:
  Fields f_;
};

}  // namespace ns
