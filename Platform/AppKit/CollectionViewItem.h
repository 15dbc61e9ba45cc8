#pragma once

#include <cstdint>
#include <string>

#include "Platform/AppKit/ImageView.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/ViewController.h"

namespace ns {

class CollectionView;

// One item of a collection view (NSCollectionViewItem): a view controller whose view the
// collection view places, with the platform's two standard outlets and its selection state.
class CollectionViewItem : public ViewController {
 public:
  // The look the item shows while the mouse is down on it, with the platform's raw values.
  enum class HighlightState : std::int64_t { none = 0, forSelection = 1, forDeselection = 2, asDropTarget = 3 };

  static objc::Ref<CollectionViewItem> make() { return std::make_shared<CollectionViewItem>(); }
  OBJC_OBJECT

  // Held weakly, as outlets.
  objc::Ref<TextField> textField() const { NS_MAIN_THREAD_ONLY(); return textField_.lock(); }
  void setTextField(const objc::Ref<TextField>& field) { NS_MAIN_THREAD_ONLY(); textField_ = field; }
  objc::Ref<ImageView> imageView() const { NS_MAIN_THREAD_ONLY(); return imageView_.lock(); }
  void setImageView(const objc::Ref<ImageView>& view) { NS_MAIN_THREAD_ONLY(); imageView_ = view; }

  // The collection view sets these only when they change.
  virtual bool isSelected() const { NS_MAIN_THREAD_ONLY(); return selected_; }
  virtual void setSelected(bool selected) { NS_MAIN_THREAD_ONLY(); selected_ = selected; }
  virtual HighlightState highlightState() const { NS_MAIN_THREAD_ONLY(); return highlightState_; }
  virtual void setHighlightState(HighlightState state) { NS_MAIN_THREAD_ONLY(); highlightState_ = state; }
  // Before the collection view hands the item out again.
  virtual void prepareForReuse() { NS_MAIN_THREAD_ONLY(); }

  // The collection view that made the item, held weakly.
  objc::Ref<CollectionView> collectionView() const { NS_MAIN_THREAD_ONLY(); return collectionView_.lock(); }
  // The identifier it was made for, under which it waits for reuse.
  const std::string& reuseIdentifier() const { NS_MAIN_THREAD_ONLY(); return reuseIdentifier_; }
  // Called by the collection view that makes the item.
  void setCollectionView(const objc::Ref<CollectionView>& view, std::string identifier);

 private:
  objc::Weak<TextField> textField_;
  objc::Weak<ImageView> imageView_;
  bool selected_ = false;
  HighlightState highlightState_ = HighlightState::none;
  objc::Weak<CollectionView> collectionView_;
  std::string reuseIdentifier_;
};

}  // namespace ns
