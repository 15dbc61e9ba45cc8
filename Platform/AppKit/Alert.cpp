#include "Platform/AppKit/Alert.h"

#include "Platform/ObjC/Registration.h"

namespace ns {

OBJC_CLASS(Alert, "NSAlert", .alloc = objc::allocate<Alert>,
           .instanceMethods = {
               {"messageText", &Alert::messageText},
               {"setMessageText:", &Alert::setMessageText},
               {"informativeText", &Alert::informativeText},
               {"setInformativeText:", &Alert::setInformativeText},
               {"addButtonWithTitle:", &Alert::addButtonWithTitle},
               {"buttons", &Alert::buttons},
               {"window", &Alert::window},
               {"layout", &Alert::layout},
           });

namespace {

constexpr double width = 420;
constexpr double margin = 20;
constexpr double buttonWidth = 90;
constexpr double buttonHeight = 24;
constexpr double lineHeight = 20;

}  // namespace

objc::Ref<Button> Alert::addButtonWithTitle(std::string title) {
  NS_MAIN_THREAD_ONLY();
  auto button = Button::make({0, 0, buttonWidth, buttonHeight});
  button->setTitle(std::move(title));
  buttons_.push_back(button);
  return button;
}

const objc::Ref<Window>& Alert::window() {
  NS_MAIN_THREAD_ONLY();
  if (!window_) window_ = Window::make({0, 0, width, 120}, Window::titled);
  return window_;
}

void Alert::layout() {
  NS_MAIN_THREAD_ONLY();
  const auto& content = window()->contentView();
  if (!content) return;
  const double height = margin * 3 + buttonHeight + lineHeight * 2;
  window()->setContentSize({width, height});
  for (const auto& view : std::vector<objc::Ref<View>>(content->subviews())) view->removeFromSuperview();
  const auto message = TextField::makeLabel(messageText_);
  message->setFrame({margin, height - margin - lineHeight, width - 2 * margin, lineHeight});
  content->addSubview(message);
  const auto informative = TextField::makeLabel(informativeText_);
  informative->setFrame({margin, height - margin - 2 * lineHeight, width - 2 * margin, lineHeight});
  content->addSubview(informative);
  double right = width - margin;
  for (const auto& button : buttons_) {
    button->setFrame({right - buttonWidth, margin, buttonWidth, buttonHeight});
    content->addSubview(button);
    right -= buttonWidth + 8;
  }
}

}  // namespace ns
