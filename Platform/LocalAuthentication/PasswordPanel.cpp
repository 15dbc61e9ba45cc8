/*
 * Builds the password window in code, runs it modally and hands back what was typed. run() blocks
 * in runModalForWindow() until ok() or cancel() stops the modal session with a response code. The
 * two buttons and the field reach those methods through the selectors registered below, so the
 * strings in the table and in run() must stay the same.
 */
#include "Platform/LocalAuthentication/PasswordPanel.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/SecureTextField.h"
#include "Platform/ObjC/Registration.h"

namespace ns {

OBJC_CLASS(PasswordPanel, "LAPasswordPanel",
           .instanceMethods = {
               {"ok:", [](PasswordPanel& self, const objc::Value&) { self.ok(); }},
               {"cancel:", [](PasswordPanel& self, const objc::Value&) { self.cancel(); }},
           });

std::optional<std::string> PasswordPanel::run() {
  NS_MAIN_THREAD_ONLY();
  const auto window = Window::make({0, 0, 420, 180}, Window::titled);
  window->setTitle("Authentication");
  const auto& content = window->contentView();
  const auto reason = TextField::makeLabel(reason_);
  reason->setFrame({20, 140, 380, 20});
  content->addSubview(reason);
  const auto prompt = TextField::makeLabel(prompt_);
  prompt->setFrame({20, 110, 380, 20});
  content->addSubview(prompt);
  const auto field = SecureTextField::make({20, 80, 380, 24});
  field->setTarget(self());
  field->setAction("ok:");
  content->addSubview(field);
  const auto okButton = Button::makeWithTitle(okTitle, self(), "ok:");
  okButton->setFrame({320, 20, 80, 28});
  okButton->setKeyEquivalent("\r");
  content->addSubview(okButton);
  const auto cancelButton = Button::makeWithTitle(cancelTitle, self(), "cancel:");
  cancelButton->setFrame({230, 20, 80, 28});
  cancelButton->setKeyEquivalent("\x1b");
  content->addSubview(cancelButton);
  window->setInitialFirstResponder(field);

  const std::int64_t response = Application::shared()->runModalForWindow(window);
  std::optional<std::string> password;
  // The field is copied only for the ok response; any other response leaves the optional empty. OK
  // on an empty field still gives a value, the empty string.
  if (response == ModalResponse::ok) password = field->stringValue();
  // Emptied on every response, and only after the copy above has been taken.
  field->setStringValue("");
  window->close();
  return password;
}

void PasswordPanel::ok() { Application::shared()->stopModal(ModalResponse::ok); }

void PasswordPanel::cancel() { Application::shared()->stopModal(ModalResponse::cancel); }

}  // namespace ns
