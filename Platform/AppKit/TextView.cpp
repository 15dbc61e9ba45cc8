/*
 * Keeps a view's string, its text storage and its frame in step. Text set on the view reaches the
 * storage through didReplaceText; storage edits come back through layoutDidChange, which copies
 * the string and refits the frame. A new frame size goes the other way, into the container. The
 * links between storage, layout manager, container and view are made by attach, which the methods
 * that depend on them call first.
 */
#include "Platform/AppKit/TextView.h"

#include <algorithm>
#include <limits>

namespace ns {
namespace {

std::vector<objc::MethodDef> textViewMethods() {
  using T = TextView;
  // The replacementRange entry goes through a lambda so that a missing text is inserted as the
  // empty string.
  return {
      {"textStorage", &T::textStorage},
      {"layoutManager", &T::layoutManager},
      {"textContainer", &T::textContainer},
      {"setTextContainer:", &T::setTextContainer},
      {"minSize", &T::minSize},
      {"setMinSize:", &T::setMinSize},
      {"maxSize", &T::maxSize},
      {"setMaxSize:", &T::setMaxSize},
      {"isVerticallyResizable", &T::isVerticallyResizable},
      {"setVerticallyResizable:", &T::setVerticallyResizable},
      {"isHorizontallyResizable", &T::isHorizontallyResizable},
      {"setHorizontallyResizable:", &T::setHorizontallyResizable},
      {"textContainerInset", &T::textContainerInset},
      {"setTextContainerInset:", &T::setTextContainerInset},
      {"drawsBackground", &T::drawsBackground},
      {"setDrawsBackground:", &T::setDrawsBackground},
      {"sizeToFit", &T::sizeToFit},
      {"insertText:replacementRange:",
       [](T& t, const std::optional<std::string>& text, Range range) { t.insertText(text.value_or(""), range); }},
  };
}

}  // namespace

OBJC_CLASS(TextView, "NSTextView", .alloc = objc::allocate<TextView>, .superclass = "NSText",
           .instanceMethods = textViewMethods());

// The first frame is also the minimum size, so the view doesn't shrink below it until setMinSize
// says otherwise. Nothing is wired here, because attach needs a shared owner, which doesn't exist
// during construction.
TextView::TextView(Rect frame)
    : Text(frame), storage_(TextStorage::make()), container_(TextContainer::make()), minSize_(frame.size) {
  container_->setSize({frame.size.width, TextContainer::unbounded});
  container_->setWidthTracksTextView(true);
}

// Wires the view as soon as it is shared; a view created another way is wired by the first method
// that calls attach.
objc::Ref<TextView> TextView::make(Rect frame) {
  auto view = std::make_shared<TextView>(frame);
  view->attach();
  return view;
}

void TextView::attach() const {
  // The container's pointer back to this view marks the wiring as done, so repeated calls cost one
  // comparison.
  if (container_->textView().get() == this) return;
  auto view = std::static_pointer_cast<TextView>(self());
  // Set before the layout manager is touched, so a nested attach during the steps below returns at
  // once.
  container_->setTextView(view);
  // An existing layout manager is kept, so a container set later joins the same one.
  if (storage_->layoutManagers().empty()) storage_->addLayoutManager(LayoutManager::make());
  storage_->layoutManagers().front()->addTextContainer(container_);
}

void TextView::insertText(const std::string& text, Range replacementRange) {
  NS_MAIN_THREAD_ONLY();
  // Comes before the range is looked at, so a view that can't be edited keeps its selection too.
  if (!isEditable()) return;
  // Selecting the range first makes the plain insertText below replace it. The location
  // 9223372036854775807 skips this and leaves the current selection to be replaced.
  if (replacementRange.location != static_cast<std::size_t>(std::numeric_limits<std::int64_t>::max()))
    setSelectedRange(replacementRange);
  insertText(text);
}

const objc::Ref<TextStorage>& TextView::textStorage() const {
  NS_MAIN_THREAD_ONLY();
  attach();
  return storage_;
}

objc::Ref<LayoutManager> TextView::layoutManager() const {
  NS_MAIN_THREAD_ONLY();
  attach();
  return container_->layoutManager();
}

void TextView::setTextContainer(const objc::Ref<TextContainer>& container) {
  NS_MAIN_THREAD_ONLY();
  // The old container is let go before the new one is wired; null or the same container changes
  // nothing.
  if (!container || container == container_) return;
  container_->setTextView(nullptr);
  container_ = container;
  attach();
  layoutDidChange();
}

// New text takes the view's font, as typed text does.
void TextView::didReplaceText() {
  // The layout manager must be in place before the storage changes, or it would not hear of the
  // new text.
  attach();
  auto text = AttributedString::make(string());
  text->addAttribute(TextStorage::fontAttribute, objc::Value(font()), {0, text->length()});
  storage_->setAttributedString(text);
}

void TextView::layoutDidChange() {
  NS_MAIN_THREAD_ONLY();
  attach();
  // When the change began in the view both strings already match, and nothing is copied back; only
  // an edit made on the storage itself gets past this.
  if (string() != storage_->string()) adoptString(storage_->string());
  sizeToFit();
}

void TextView::sizeToFit() {
  NS_MAIN_THREAD_ONLY();
  attach();
  // setFrameSize below resizes the container, which can lead back here through layoutDidChange;
  // the flag ends that round.
  if (fitting_) return;
  const auto manager = layoutManager();
  if (!manager) return;
  const Rect used = manager->usedRect(container_);
  Size size = frame().size;
  // The upper bound is never less than the minimum, as std::clamp requires. With a minimum of 20
  // and a maximum of 200, a used height of 350 gives 200; with a maximum of 10 the bound becomes
  // 20, so the minimum wins.
  if (verticallyResizable_) size.height = std::clamp(used.size.height, minSize_.height, std::max(minSize_.height, maxSize_.height));
  if (horizontallyResizable_) size.width = std::clamp(used.size.width, minSize_.width, std::max(minSize_.width, maxSize_.width));
  if (size == frame().size) return;
  fitting_ = true;
  setFrameSize(size);
  fitting_ = false;
}

void TextView::didChangeFrameSize(Size) {
  fitContainerWidth();
}

// A tracked dimension takes the frame's value and the other keeps the container's own. With only
// the width tracked, an 80 by 40 frame gives a container 80 wide that is still unbounded in
// height.
void TextView::fitContainerWidth() {
  if (!container_) return;
  const Size size = container_->size();
  const double width = container_->widthTracksTextView() ? frame().size.width : size.width;
  const double height = container_->heightTracksTextView() ? frame().size.height : size.height;
  container_->setSize({width, height});
}

}  // namespace ns
