#pragma once

#include <optional>
#include <string>
#include <vector>

#include "CorvixNativeUI/Core/Localization/VXLocalizer.h"
#include "CorvixNativeUI/UI/Generic/Web/VXWebView.h"
#include "CorvixNativeUI/UI/Specialized/Notes/VXNotesViewControllerDelegate.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/ImageView.h"
#include "Platform/AppKit/SearchField.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/ViewController.h"
#include "Platform/Base/UUID.h"

// The outlets of "VXNotesView": type, name, capitalised name.
#define VX_NOTES_VIEW_OUTLETS(X)                                   \
  X(VXWebView, webViewNote, WebViewNote)                           \
  X(ns::TextField, textFieldDisplayName, TextFieldDisplayName)     \
  X(ns::ImageView, imageViewIcon, ImageViewIcon)                   \
  X(ns::SearchField, searchFieldMain, SearchFieldMain)             \
  X(ns::Button, buttonEdit, ButtonEdit)

// Shows one object's note read-only: its icon and name as a header, the note (HTML) in a fixed
// page with the note's own scripts off, a search inside it, and an Edit button that asks the
// delegate. Links the user activates go to the desktop; the view never navigates away. Main
// thread only.
class VXNotesViewController final : public ns::ViewController, public ns::WKNavigationDelegate, public ns::WKUIDelegate {
 public:
  static constexpr const char* interfaceFileName = "VXNotesView";
  using WebViewRef = objc::Ref<ns::WKWebView>;
  // The page around a note: 287 characters before it, 16 after.
  static const std::string& pagePrefix();
  static const std::string& pageSuffix();
  // The page of a note: the prefix, the note as it is (it is HTML), the suffix.
  static std::string pageFor(const std::string& noteText) { return pagePrefix() + noteText + pageSuffix(); }
  // The context-menu items the note's view never shows, in this order.
  static const std::vector<std::string>& hiddenMenuIdentifiers();

  VXNotesViewController() = default;
  ~VXNotesViewController() override;
  static objc::Ref<VXNotesViewController> make(objc::Ref<VXLocalizer> localizer);
  OBJC_OBJECT

  void initWithLocalizer(objc::Ref<VXLocalizer> localizer);
  std::optional<std::string> nibName() const override { return interfaceFileName; }
  void loadView() override;

#define VX_OUTLET_ACCESSORS(Type, name, Name)                                    \
  objc::Ref<Type> name() const { NS_MAIN_THREAD_ONLY(); return name##_.lock(); } \
  void set##Name(const objc::Ref<Type>& view) { NS_MAIN_THREAD_ONLY(); name##_ = view; }
  VX_NOTES_VIEW_OUTLETS(VX_OUTLET_ACCESSORS)
#undef VX_OUTLET_ACCESSORS

  const objc::Ref<VXLocalizer>& localizer() const { NS_MAIN_THREAD_ONLY(); return localizer_; }
  objc::Ref<VXNotesViewControllerDelegate> delegate() const { NS_MAIN_THREAD_ONLY(); return delegate_.lock(); }
  void setDelegate(const objc::Ref<VXNotesViewControllerDelegate>& delegate) {
    NS_MAIN_THREAD_ONLY();
    delegate_ = delegate;
  }
  const std::optional<ns::UUID>& objectID() const { NS_MAIN_THREAD_ONLY(); return objectID_; }

  void showNote(const ns::UUID& objectID, const std::string& displayName, const std::string& noteText,
                const objc::Ref<ns::Image>& icon);
  void searchFieldMainAction();
  void buttonEditAction();
  // Selects the next occurrence of the text in the note, wrapping to the first after the last.
  void searchWithinNote(const std::string& textToFind);

  void decidePolicyForNavigationAction(const WebViewRef&, const objc::Ref<ns::WKNavigationAction>& action,
                                       ActionDecision decide) override;
  // A link asking for a new window leaves as a click does; no window opens.
  WebViewRef createWebView(const WebViewRef&, const objc::Ref<ns::WKWebViewConfiguration>&,
                           const objc::Ref<ns::WKNavigationAction>& action, const objc::Ref<ns::WKWindowFeatures>&) override;

 private:
  void configureView();

#define VX_OUTLET_MEMBER(Type, name, Name) objc::Weak<Type> name##_;
  VX_NOTES_VIEW_OUTLETS(VX_OUTLET_MEMBER)
#undef VX_OUTLET_MEMBER
  objc::Ref<VXLocalizer> localizer_;
  objc::Weak<VXNotesViewControllerDelegate> delegate_;
  bool didLoad_ = false;
  std::optional<ns::UUID> objectID_;
};
