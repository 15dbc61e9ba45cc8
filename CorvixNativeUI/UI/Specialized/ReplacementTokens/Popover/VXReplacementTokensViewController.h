#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CorvixNativeUI/ReplacementTokens/Protocols/VXReplacementTokenTree.h"
#include "CorvixNativeUI/UI/Specialized/ReplacementTokens/Popover/VXReplacementTokensOutlineView.h"
#include "Platform/AppKit/ViewController.h"

class VXReplacementTokensViewController;

// Told by the popover picker's content of a chosen token and of a wish to close (C++ only).
class VXReplacementTokensViewControllerDelegate {
 public:
  virtual ~VXReplacementTokensViewControllerDelegate() = default;
  virtual void replacementTokensViewControllerDidSelectToken(VXReplacementTokensViewController& controller,
                                                            const objc::Ref<VXReplacementToken>& token) = 0;
  virtual void replacementTokensViewControllerDidRequestClose(VXReplacementTokensViewController& controller) = 0;
};

// One row of the picker's outline: a token of the tree where it stands, so that a token shown in
// two places is two rows.
class VXReplacementTokensOutlineItem final : public objc::Object {
 public:
  explicit VXReplacementTokensOutlineItem(const VXReplacementTokenNode& node);
  OBJC_OBJECT
  const VXReplacementTokenNode& node() const { return node_; }
  const std::vector<objc::Ref<VXReplacementTokensOutlineItem>>& children() const { return children_; }
  VXReplacementTokenClass kind() const { return node_.classify(VXReplacementTokenSeparatorRule::childrenFirst); }

 private:
  VXReplacementTokenNode node_;
  std::vector<objc::Ref<VXReplacementTokensOutlineItem>> children_;
};

// The popover picker's content: the token tree as an outline, with hover, keys, clicks and the
// short flash of the chosen row before its delegate hears of it. Main thread only.
class VXReplacementTokensViewController final : public ns::ViewController,
                                                public VXReplacementTokensOutlineViewInputDelegate {
 public:
  static constexpr const char* interfaceFileName = "VXReplacementTokensView";
  static constexpr const char* dataCellIdentifier = "DataCell";
  static constexpr const char* dataCellWithImageIdentifier = "DataCellWithImage";
  static constexpr const char* separatorIdentifier = "Separator";
  static constexpr double flashStepSeconds = 0.1;

  VXReplacementTokensViewController() = default;
  ~VXReplacementTokensViewController() override;
  // The interface file may be another builder's, for tests.
  static objc::Ref<VXReplacementTokensViewController> make(const std::vector<VXReplacementTokenNode>& tree,
                                                           std::string interfaceFile = interfaceFileName);
  OBJC_OBJECT
  std::optional<std::string> nibName() const override { return interfaceFile_; }
  void viewDidLoad() override;

  objc::Ref<VXReplacementTokensOutlineView> outlineView() const { return outlineView_.lock(); }
  void setOutlineView(const objc::Ref<VXReplacementTokensOutlineView>& outline) { outlineView_ = outline; }
  std::shared_ptr<VXReplacementTokensViewControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<VXReplacementTokensViewControllerDelegate>& delegate) { delegate_ = delegate; }
  const std::vector<objc::Ref<VXReplacementTokensOutlineItem>>& items() const { return items_; }

  // The outline's questions.
  std::int64_t numberOfChildrenOfItem(const objc::Value& item) const;
  objc::Value childOfItem(std::int64_t index, const objc::Value& item) const;
  bool isGroup(const objc::Value& item) const;
  bool shouldSelectItem(const objc::Value& item) const;
  double heightOfRowByItem(const objc::Value& item) const;
  objc::Ref<ns::View> viewForItem(const objc::Ref<ns::OutlineView>& outline, const objc::Value& item);
  void outlineViewDidClick(const objc::Value& sender);

  bool outlineViewShouldHoverItem(VXReplacementTokensOutlineView& outline, const objc::Value& item) override;
  void outlineViewDidPressReturn(VXReplacementTokensOutlineView& outline) override;
  void outlineViewDidPressEscape(VXReplacementTokensOutlineView& outline) override;
  void outlineViewDidPressCursorUp(VXReplacementTokensOutlineView& outline) override;
  void outlineViewDidPressCursorDown(VXReplacementTokensOutlineView& outline) override;

 private:
  void selectItem(const objc::Value& item);
  void selectNextToken(bool forward);
  // The first (or last) insertable top-level token; nil when there is none.
  objc::Value edgeToken(bool first) const;
  void choose(const objc::Value& item);

  std::vector<objc::Ref<VXReplacementTokensOutlineItem>> items_;
  objc::Weak<VXReplacementTokensOutlineView> outlineView_;
  std::weak_ptr<VXReplacementTokensViewControllerDelegate> delegate_;
  bool didLoad_ = false;
  std::string interfaceFile_ = interfaceFileName;
};
