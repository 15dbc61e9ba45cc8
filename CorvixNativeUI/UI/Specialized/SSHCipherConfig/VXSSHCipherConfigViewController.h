#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "CorvixNativeUI/UI/Specialized/SSHCipherConfig/VXSSHCipherCategory.h"
#include "CorvixNativeUI/UI/Specialized/SSHCipherConfig/VXSSHCipherConfigViewControllerDelegate.h"
#include "Platform/AppKit/Dragging.h"
#include "Platform/AppKit/OutlineView.h"
#include "Platform/AppKit/ViewController.h"

// The SSH algorithm list: one expanded group row per category with its reset button, below it one
// check box per algorithm. The user enables and disables algorithms (never the last enabled one of
// a category), drags them within their category to reorder them and resets a category to its
// defaults. Every edit is made in place on the category and algorithm objects the managed program
// handed over. Main thread only.
class VXSSHCipherConfigViewController final : public ns::ViewController {
 public:
  using Categories = std::vector<objc::Ref<VXSSHCipherCategory>>;

  static constexpr const char* interfaceFileName = "VXSSHCipherConfigView";
  static constexpr const char* pasteboardTypeSSHCipher = "com.hollowvine.HVPasteboardTypeSSHCipher";
  static constexpr const char* categoryCellIdentifier = "CipherCategoryCell";
  static constexpr const char* cipherCellIdentifier = "CipherCell";

  VXSSHCipherConfigViewController() = default;
  // The interface file may be another builder's, for tests.
  static objc::Ref<VXSSHCipherConfigViewController> make(std::string interfaceFile = interfaceFileName);
  OBJC_OBJECT
  std::optional<std::string> nibName() const override { return interfaceFile_; }
  void viewDidLoad() override;

  objc::Ref<ns::OutlineView> outlineView() const { NS_MAIN_THREAD_ONLY(); return outlineView_.lock(); }
  void setOutlineView(const objc::Ref<ns::OutlineView>& outline) { NS_MAIN_THREAD_ONLY(); outlineView_ = outline; }
  objc::Ref<VXSSHCipherConfigViewControllerDelegate> delegate() const { NS_MAIN_THREAD_ONLY(); return delegate_.lock(); }
  void setDelegate(const objc::Ref<VXSSHCipherConfigViewControllerDelegate>& delegate) {
    NS_MAIN_THREAD_ONLY();
    delegate_ = delegate;
  }

  const Categories& ciphers() const { NS_MAIN_THREAD_ONLY(); return ciphers_; }
  // Shown at once when the view is loaded, else when it loads.
  void setCiphers(Categories categories);
  bool enabled() const { NS_MAIN_THREAD_ONLY(); return enabled_; }
  void setEnabled(bool enabled);

  // Read whenever a row is built.
  const std::string& suffixTextForInsecureCiphers() const { NS_MAIN_THREAD_ONLY(); return suffix_; }
  void setSuffixTextForInsecureCiphers(std::string text) { NS_MAIN_THREAD_ONLY(); suffix_ = std::move(text); }
  const std::string& insecureCipherTooltipText() const { NS_MAIN_THREAD_ONLY(); return insecureTooltip_; }
  void setInsecureCipherTooltipText(std::string text) { NS_MAIN_THREAD_ONLY(); insecureTooltip_ = std::move(text); }
  const std::string& notSupportedByCorvaneServerCipherTooltipText() const { NS_MAIN_THREAD_ONLY(); return unsupportedTooltip_; }
  void setNotSupportedByCorvaneServerCipherTooltipText(std::string text) {
    NS_MAIN_THREAD_ONLY();
    unsupportedTooltip_ = std::move(text);
  }
  const std::string& resetButtonText() const { NS_MAIN_THREAD_ONLY(); return resetText_; }
  void setResetButtonText(std::string text) { NS_MAIN_THREAD_ONLY(); resetText_ = std::move(text); }
  bool showsNotSupportedByCorvaneServerWarning() const { NS_MAIN_THREAD_ONLY(); return showsUnsupported_; }
  void setShowsNotSupportedByCorvaneServerWarning(bool shows) { NS_MAIN_THREAD_ONLY(); showsUnsupported_ = shows; }

  // The outline's questions; items are categories and algorithms, nil the root.
  std::int64_t numberOfChildrenOfItem(const objc::Value& item) const;
  objc::Value childOfItem(std::int64_t index, const objc::Value& item) const;
  bool isCategory(const objc::Value& item) const;
  objc::Ref<ns::View> viewForItem(const objc::Ref<ns::OutlineView>& outline, const objc::Value& item);
  bool writeItems(const objc::Value& items, const objc::Ref<ns::Pasteboard>& pasteboard);
  std::uint64_t validateDrop(const objc::Ref<ns::DraggingInfo>& info, const objc::Value& item, std::int64_t childIndex);
  bool acceptDrop(const objc::Ref<ns::DraggingInfo>& info, const objc::Value& item, std::int64_t childIndex);

  void checkBoxCipherEnabledAction(const objc::Value& sender);
  void buttonResetCipherCategoryAction(const objc::Value& sender);

 private:
  struct Move;

  void show();
  void reloadOutline();
  // The categories' positions and the dragged algorithm, from a drop's pasteboard and source.
  std::optional<Move> dragged(const objc::Ref<ns::DraggingInfo>& info) const;
  std::int64_t indexOfCategory(const objc::Ref<VXSSHCipherCategory>& category) const;
  // The item of the sender's row, and its parent, when the row is the outline's.
  objc::Value itemOfSender(const objc::Value& sender) const;

  objc::Weak<ns::OutlineView> outlineView_;
  objc::Weak<VXSSHCipherConfigViewControllerDelegate> delegate_;
  Categories ciphers_;
  std::string suffix_ = " \u26A0\uFE0F";
  std::string insecureTooltip_ = "Warning: Insecure!";
  std::string unsupportedTooltip_ = "Warning: Not supported by Corvane Server!";
  std::string resetText_ = "Reset";
  bool showsUnsupported_ = false;
  bool enabled_ = true;
  bool viewWasLoaded_ = false;
  std::string interfaceFile_ = interfaceFileName;
};
