/*
 * Builds a message box from stored settings and runs it as a modal session or a sheet. The
 * property setters only store values; layout() turns them into views, and both ways of running
 * call it first, so a later change shows only after another layout(). A click comes back through
 * buttonPressed(), which ends the sheet or session with the button's tag, and that tag becomes
 * runModal()'s result or the handler's argument.
 */
#include "Platform/AppKit/Alert.h"

#include <algorithm>

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/ImageView.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/TextLayout.h"

namespace ns {
namespace {

constexpr double margin = 20;
constexpr double spacing = 8;
constexpr double buttonHeight = 28;
constexpr double buttonMinimumWidth = 80;

// The text setters and addButtonWithTitle: take optional strings because the runtime may pass nil,
// which becomes the empty string here.
std::vector<objc::MethodDef> alertMethods() {
  using A = Alert;
  return {
      {"alertStyle", &A::alertStyle},
      {"setAlertStyle:", &A::setAlertStyle},
      {"messageText", &A::messageText},
      {"setMessageText:", [](A& a, const std::optional<std::string>& text) { a.setMessageText(text.value_or("")); }},
      {"informativeText", &A::informativeText},
      {"setInformativeText:", [](A& a, const std::optional<std::string>& text) { a.setInformativeText(text.value_or("")); }},
      {"addButtonWithTitle:", [](A& a, const std::optional<std::string>& title) { return a.addButton(title.value_or("")); }},
      {"buttons", &A::buttons},
      {"showsSuppressionButton", &A::showsSuppressionButton},
      {"setShowsSuppressionButton:", &A::setShowsSuppressionButton},
      {"suppressionButton", &A::suppressionButton},
      {"icon", &A::icon},
      {"setIcon:", &A::setIcon},
      {"accessoryView", &A::accessoryView},
      {"setAccessoryView:", &A::setAccessoryView},
      {"window", &A::window},
      {"layout", &A::layout},
      {"runModal", &A::runModal},
      {"beginSheetModalForWindow:completionHandler:",
       [](A& a, const objc::Ref<Window>& window, const std::function<void(std::int64_t)>& handler) {
         a.beginSheetModal(window, handler);
       }},
      {"buttonPressed:", &A::buttonPressed},
  };
}

// A label of the text in the font, wrapped at the width; its height is the measured one.
objc::Ref<TextField> label(const std::string& text, const objc::Ref<Font>& font, double width) {
  auto field = TextField::makeLabel(text);
  field->setFont(font);
  // The height is measured at the same width the frame gets, otherwise wrapped text would not fit.
  // The origin stays zero until layout() places the label.
  field->setFrame({0, 0, width, TextLayout::size(text, font, width).height});
  return field;
}

}  // namespace

OBJC_CLASS(Alert, "NSAlert", .alloc = objc::allocate<Alert>, .instanceMethods = alertMethods());

objc::Ref<Button> Alert::addButton(std::string title) {
  NS_MAIN_THREAD_ONLY();
  auto button = Button::makeWithTitle(std::move(title), self(), "buttonPressed:");
  // The tag comes from the count before the button is added, so the third button gets 1000 + 2 =
  // 1002. Adding it to the list first would shift every tag by one.
  button->setTag(firstButtonReturn + static_cast<std::int64_t>(buttons_.size()));
  // Being first wins over the title: a first button called "Cancel" answers Return, not Escape.
  // The title must match exactly.
  if (buttons_.empty()) button->setKeyEquivalent("\r");
  else if (button->title() == "Cancel") button->setKeyEquivalent("\x1b");
  buttons_.push_back(button);
  return button;
}

const objc::Ref<Button>& Alert::suppressionButton() {
  NS_MAIN_THREAD_ONLY();
  if (!suppressionButton_) {
    suppressionButton_ = Button::makeWithTitle(suppressionButtonCaption, nullptr, std::nullopt, ButtonType::switchButton);
    // A caller may ask for the check box before deciding to show it, so it starts hidden unless
    // the option is already on; layout() reveals it.
    suppressionButton_->setHidden(!showsSuppressionButton_);
  }
  return suppressionButton_;
}

const objc::Ref<Window>& Alert::window() {
  NS_MAIN_THREAD_ONLY();
  // The height of 150 is provisional, since layout() sets the content size from what it places.
  if (!window_) window_ = Window::make({0, 0, width, 150}, Window::titled);
  return window_;
}

void Alert::layout() {
  NS_MAIN_THREAD_ONLY();
  // The added button stays in the list, so a repeated layout does not add another, and a button
  // added afterwards gets tag 1001.
  if (buttons_.empty()) addButton("OK");
  const double textWidth = width - 2 * margin;
  std::vector<objc::Ref<View>> column;
  if (icon_) column.push_back(ImageView::makeWithImage(icon_));
  column.push_back(label(messageText_, Font::boldSystemFont(Font::systemFontSize), textWidth));
  if (!informativeText_.empty()) column.push_back(label(informativeText_, Font::systemFont(Font::smallSystemFontSize), textWidth));
  if (accessoryView_) column.push_back(accessoryView_);
  if (showsSuppressionButton_) {
    // The call also creates the check box if nobody has asked for it yet, which the next line
    // relies on.
    suppressionButton()->setHidden(false);
    column.push_back(suppressionButton_);
  }

  // Buttons right to left along the bottom, the first rightmost; the column above them, top down.
  double x = width - margin;
  for (const auto& button : buttons_) {
    // A title 40 wide gets the minimum of 80, one 70 wide gets 70 + 24 = 94.
    const double buttonWidth = std::max(buttonMinimumWidth, TextLayout::size(button->title(), button->font(), std::nullopt).width + 24);
    x -= buttonWidth;
    button->setFrame({x, margin, buttonWidth, buttonHeight});
    x -= spacing;
  }
  // The column starts above the button row, at 20 + 28 + 8 = 56. Since y grows upwards, the column
  // is walked from its last view to its first, which ends up on top.
  double y = margin + buttonHeight + spacing;
  for (auto it = column.rbegin(); it != column.rend(); ++it) {
    (*it)->setFrameOrigin({margin, y});
    y += (*it)->frame().height() + spacing;
  }
  // The loop leaves one spacing above the topmost view, which is swapped for the margin. A single
  // label 20 high takes y from 56 to 84, giving a height of 84 - 8 + 20 = 96.
  const double height = y - spacing + margin;

  std::vector<objc::Ref<View>> content = column;
  content.insert(content.end(), buttons_.begin(), buttons_.end());
  // The content may have been taken away (shown elsewhere, or removed through the runtime).
  if (!window()->contentView()) window_->setContentView(View::make());
  window_->setContentSize({width, height});
  window_->contentView()->setSubviews(content);
  // There is at least one button by now, and a first responder chosen earlier is kept.
  if (!window_->initialFirstResponder()) window_->setInitialFirstResponder(buttons_.front());
}

std::int64_t Alert::runModal() {
  NS_MAIN_THREAD_ONLY();
  layout();
  const std::int64_t response = Application::shared()->runModalForWindow(window());
  window_->orderOut();
  return response;
}

void Alert::beginSheetModal(const objc::Ref<Window>& window, Window::SheetHandler handler) {
  NS_MAIN_THREAD_ONLY();
  layout();
  // Without a parent window the alert runs application-modal, so the handler is called before this
  // method returns.
  if (!window) {
    const std::int64_t response = runModal();
    if (handler) handler(response);
    return;
  }
  window->beginSheet(this->window(), std::move(handler));
}

void Alert::buttonPressed(const objc::Ref<Control>& sender) {
  NS_MAIN_THREAD_ONLY();
  // Without a sender there is no tag, and without a window the alert was never shown.
  if (!sender || !window_) return;
  const std::int64_t response = sender->tag();
  if (const auto parent = window_->sheetParent()) {
    parent->endSheet(window_, response);
    return;
  }
  // The session is stopped only if it belongs to this alert, so a click here cannot end another
  // window's session.
  if (Application::shared()->modalWindow() == window_) Application::shared()->stopModal(response);
}

}  // namespace ns
