#include "CorvixNativeUI/UI/Specialized/KeySequence/VXKeySequenceViewController.h"

#include "Platform/AppKit/InterfaceBuilders.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"

namespace {

using C = VXKeySequenceViewController;

// The editor: header image and text at the top, the sequence below, Insert at the bottom right.
objc::Ref<ns::Window> buildKeySequenceView(const objc::Id& owner) {
  auto window = ns::Window::make({0, 0, 460, 170}, ns::Window::borderless);
  const auto& content = window->contentView();
  auto image = ns::ImageView::make({20, 122, 32, 32});
  auto header = ns::TextField::makeLabel("");
  header->setFrame({60, 128, 380, 20});
  auto textView = ns::TextView::make({20, 44, 420, 70});
  auto insert = ns::Button::make({350, 10, 90, 28});
  for (const objc::Ref<ns::View>& view : {objc::Ref<ns::View>(image), objc::Ref<ns::View>(header),
                                          objc::Ref<ns::View>(textView), objc::Ref<ns::View>(insert)})
    content->addSubview(view);
  const objc::Value o(owner);
  objc::send(o, "setImageViewHeader:", image);
  objc::send(o, "setTextFieldHeader:", header);
  objc::send(o, "setTextViewKeySequence:", textView);
  objc::send(o, "setButtonInsert:", insert);
  return window;
}

const bool builderAdded = ns::InterfaceBuilders::add(C::interfaceFileName, buildKeySequenceView);

}  // namespace

VX_CLASS(VXKeySequenceViewController, .superclass = "NSViewController",
         .instanceMethods = {
             objc::unavailableInit(),
             objc::unavailableArchiveInit(),
             {"initWithResources:replacementTokenManager:", &C::initWithResources},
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
  if (!resources || !manager)
    throw ns::Exception("NSInvalidArgumentException",
                        "-[VXKeySequenceViewController initWithResources:replacementTokenManager:]: the resources "
                        "and the token manager are required");
  resources_ = resources;
  manager_ = manager;
}

std::string C::keySequence() const {
  NS_MAIN_THREAD_ONLY();
  if (!isViewLoaded()) return "";
  const auto textView = textViewKeySequence();
  return textView ? textView->string() : "";
}

void C::setKeySequence(const std::optional<std::string>& keySequence) {
  NS_MAIN_THREAD_ONLY();
  keySequence_ = keySequence.value_or("");
  if (!isViewLoaded()) return;
  if (const auto textView = textViewKeySequence()) textView->setString(keySequence_);
}

bool C::becomeFirstResponder() {
  NS_MAIN_THREAD_ONLY();
  const auto textView = textViewKeySequence();
  const auto window = isViewLoaded() ? view()->window() : nullptr;
  if (window && textView) window->makeFirstResponder(textView);
  return true;
}

void C::awakeFromNib() {
  NS_MAIN_THREAD_ONLY();
  if (awoken_) return;
  awoken_ = true;
  if (const auto image = imageViewHeader()) image->setImage(resources_->headerImage());
  const auto textView = textViewKeySequence();
  if (textView) textView->setTextColor(ns::Color::system("textColor"));
  if (const auto header = textFieldHeader()) header->setStringValue(resources_->headerText());
  if (const auto insert = buttonInsert()) insert->setTitle(resources_->insertButtonText());
  if (textView) textView->setString(keySequence_);
}
