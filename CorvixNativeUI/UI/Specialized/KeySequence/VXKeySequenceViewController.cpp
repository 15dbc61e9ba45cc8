/*
 * Edits a key sequence in a text view and offers replacement tokens through an Insert button. The
 * initializer only stores its inputs; when the view loads, awakeFromNib fills in the texts, asks
 * the delegate for tokens and makes the picker handler that the button uses later. A sequence set
 * before loading waits in keySequence_ and is copied into the text view at that point. From then
 * on the text view holds the current text.
 */
#include "CorvixNativeUI/UI/Specialized/KeySequence/VXKeySequenceViewController.h"

#include "Platform/AppKit/InterfaceBuilders.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace {

using C = VXKeySequenceViewController;

// The editor: header image and text at the top, the sequence below, Insert at the bottom right.
objc::Ref<ns::Window> buildKeySequenceView(const objc::Id& owner) {
  // Borderless, so the content view gets the full 460 by 170. From the bottom up, Insert covers y
  // 10 to 38, the text view 44 to 114 and the image 122 to 154.
  auto window = ns::Window::make({0, 0, 460, 170}, ns::Window::borderless);
  const auto& content = window->contentView();
  auto image = ns::ImageView::make({20, 122, 32, 32});
  auto header = ns::TextField::makeLabel("");
  header->setFrame({60, 128, 380, 20});
  auto textView = ns::TextView::make({20, 44, 420, 70});
  auto insert = ns::Button::make({350, 10, 90, 28});
  insert->setTarget(owner);
  insert->setAction("buttonInsert_action:");
  for (const objc::Ref<ns::View>& view : {objc::Ref<ns::View>(image), objc::Ref<ns::View>(header),
                                          objc::Ref<ns::View>(textView), objc::Ref<ns::View>(insert)})
    content->addSubview(view);
  const objc::Value o(owner);
  // The owner keeps these four weakly, so it relies on the content view to hold them.
  objc::send(o, "setImageViewHeader:", image);
  objc::send(o, "setTextFieldHeader:", header);
  objc::send(o, "setTextViewKeySequence:", textView);
  objc::send(o, "setButtonInsert:", insert);
  return window;
}

// The name is the one nibName returns, which is how loading the view finds this builder.
const bool builderAdded = ns::InterfaceBuilders::add(C::interfaceFileName, buildKeySequenceView);

}  // namespace

VX_CLASS(VXKeySequenceViewController, .superclass = "NSViewController",
         .instanceMethods = {
             objc::unavailableInit(),
             objc::unavailableArchiveInit(),
             {"initWithResources:replacementTokenManager:", &C::initWithResources},
             {"initWithNibName:bundle:",
              [](C& self, const objc::Value&, const objc::Value&) { objc::initNotImplemented(objc::Value(self.self())); }},
             {"isEnabled", &C::isEnabled},
             {"setIsEnabled:", &C::setIsEnabled},
             {"isEditable", &C::isEditable},
             {"setIsEditable:", &C::setIsEditable},
             {"buttonInsert_action:", &C::buttonInsertAction},
             {"resources", &C::resources},
             {"replacementTokenManager", &C::replacementTokenManager},
             {"delegate", &C::delegate},
             {"setDelegate:", &C::setDelegate},
             {"keySequence", &C::keySequence},
             {"setKeySequence:", &C::setKeySequence},
             {"becomeFirstResponder", &C::becomeFirstResponder},
             {"imageViewHeader", &C::imageViewHeader},
             {"setImageViewHeader:", &C::setImageViewHeader},
             {"textFieldHeader", &C::textFieldHeader},
             {"setTextFieldHeader:", &C::setTextFieldHeader},
             {"buttonInsert", &C::buttonInsert},
             {"setButtonInsert:", &C::setButtonInsert},
             {"textViewKeySequence", &C::textViewKeySequence},
             {"setTextViewKeySequence:", &C::setTextViewKeySequence},
             {"nibName", &C::nibName},
             {"awakeFromNib", &C::awakeFromNib},
         });

objc::Ref<C> C::make(const objc::Ref<VXKeySequenceViewControllerResources>& resources,
                     const objc::Ref<VXReplacementTokenManager>& manager) {
  auto controller = std::make_shared<C>();
  controller->initWithResources(resources, manager);
  return controller;
}

void C::initWithResources(const objc::Ref<VXKeySequenceViewControllerResources>& resources,
                          const objc::Ref<VXReplacementTokenManager>& manager) {
  (void)builderAdded;
  // Both are checked before either is stored, so a throw leaves the controller unchanged.
  if (!resources || !manager)
    throw ns::Exception("NSInvalidArgumentException",
                        "-[VXKeySequenceViewController initWithResources:replacementTokenManager:]: the resources "
                        "and the token manager are required");
  resources_ = resources;
  manager_ = manager;
}

std::string C::keySequence() const {
  NS_MAIN_THREAD_ONLY();
  // A stored value is not reported before loading: after setKeySequence("abc") this gives "" until
  // the view loads, then "abc".
  if (!isViewLoaded()) return "";
  const auto textView = textViewKeySequence();
  return textView ? textView->string() : "";
}

void C::setKeySequence(const std::optional<std::string>& keySequence) {
  NS_MAIN_THREAD_ONLY();
  // Nil counts as empty. Typing does not update this copy: if the user adds "d" to "abc", the text
  // view has "abcd" and this still has "abc".
  keySequence_ = keySequence.value_or("");
  if (!isViewLoaded()) return;
  if (const auto textView = textViewKeySequence()) textView->setString(keySequence_);
}

bool C::becomeFirstResponder() {
  NS_MAIN_THREAD_ONLY();
  const auto textView = textViewKeySequence();
  // view() would load the view, so isViewLoaded is asked first; a call made too early then has no
  // side effect.
  const auto window = isViewLoaded() ? view()->window() : nullptr;
  if (window && textView) window->makeFirstResponder(textView);
  return true;
}

void C::awakeFromNib() {
  NS_MAIN_THREAD_ONLY();
  // AppKit can send awakeFromNib more than once. A second pass would overwrite what the user typed
  // with keySequence_ and ask the delegate again.
  if (awoken_) return;
  awoken_ = true;
  if (const auto image = imageViewHeader()) image->setImage(resources_->headerImage());
  const auto textView = textViewKeySequence();
  if (textView) textView->setTextColor(ns::Color::system("textColor"));
  if (const auto header = textFieldHeader()) header->setStringValue(resources_->headerText());
  if (const auto insert = buttonInsert()) insert->setTitle(resources_->insertButtonText());
  // Calls out to the delegate before the stored text is written, so a sequence the delegate sets
  // during that call still shows.
  makeTokenPickerHandler();
  if (textView) textView->setString(keySequence_);
}

// Makes the handler behind Insert, once, at load. A delegate set later is not asked, and handler_
// then stays null.
void C::makeTokenPickerHandler() {
  const auto delegate = delegate_.lock();
  if (!delegate) return;
  const objc::Value answer = delegate->keySequenceViewControllerReplacementTokens(std::static_pointer_cast<C>(self()));
  // Entries that are not tokens are dropped: two tokens and a string give two tokens. An answer
  // that is no array gives an empty list, and the handler is still made.
  objc::Array tokens;
  if (const auto* array = answer.array())
    for (const auto& entry : *array)
      if (entry.object() && objc::conformsToProtocol(entry, "VXReplacementToken")) tokens.push_back(entry);
  // The manager is usually the managed program's: a UI manager it does not give means no Insert.
  const objc::Value uiManager = objc::send(objc::to(manager_), "uiManager");
  // The manager may be foreign, so its answer is checked against the protocol before it is
  // converted to the C++ type.
  if (!uiManager.object() || !objc::conformsToProtocol(uiManager, "VXReplacementTokenUIManager")) return;
  try {
    handler_ = objc::from<objc::Ref<VXReplacementTokenUIManager>>(uiManager)->createDefaultTokenPickerHandlerWithTokens(tokens);
  } catch (const ns::Exception&) {
    // A tree the pickers refuse (too deep, a cycle) leaves the editor without Insert.
    handler_ = nullptr;
  }
}

// Shares the text view's editable state and the Insert button with setIsEditable, so the later
// call of the two decides them.
void C::setIsEnabled(bool enabled) {
  NS_MAIN_THREAD_ONLY();
  enabled_ = enabled;
  if (!isViewLoaded()) return;
  if (const auto textView = textViewKeySequence()) {
    textView->setEditable(enabled);
    textView->setSelectable(enabled);
    textView->setTextColor(ns::Color::system(enabled ? "textColor" : "disabledControlTextColor"));
  }
  if (const auto insert = buttonInsert()) insert->setEnabled(enabled);
}

// Leaves selection and text colour alone, so text that cannot be edited can still be selected and
// copied.
void C::setIsEditable(bool editable) {
  NS_MAIN_THREAD_ONLY();
  editable_ = editable;
  if (!isViewLoaded()) return;
  if (const auto textView = textViewKeySequence()) textView->setEditable(editable);
  if (const auto insert = buttonInsert()) insert->setEnabled(editable);
}

void C::buttonInsertAction(const objc::Value& sender) {
  NS_MAIN_THREAD_ONLY();
  const objc::Id* object = sender.object();
  // The picker is placed beside the sender, so a sender that is not a button gives it nowhere to
  // open.
  const auto button = object ? std::dynamic_pointer_cast<ns::Button>(*object) : nullptr;
  const auto textView = textViewKeySequence();
  // handler_ is null when there was no delegate at load, no usable UI manager, or a token tree the
  // pickers refused; the click then does nothing.
  if (!button || !textView || !handler_) return;
  handler_->showForTargetTextView(textView, button);
}
