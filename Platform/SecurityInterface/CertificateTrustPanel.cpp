/*
 * Shows the outcome of a trust evaluation in a modal window and records the user's acceptance when
 * it ends with OK. runModalForTrust() evaluates the trust, has makeWindow() build the window and
 * waits in the application's modal loop until ok() or alternate() stops it with a response.
 * Acceptance alone adds no exception; that takes a later call to the trust's addExceptions().
 */
#include "Platform/SecurityInterface/CertificateTrustPanel.h"

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/ObjC/Registration.h"

namespace ns {

// makeWindow() gives its buttons the selectors "ok:" and "cancel:" as plain strings, so they must
// stay the same in both places. "cancel:" leads to alternate().
OBJC_CLASS(CertificateTrustPanel, "SFCertificateTrustPanel",
           .instanceMethods = {
               {"alternateButtonTitle", &CertificateTrustPanel::alternateButtonTitle},
               {"setAlternateButtonTitle:", &CertificateTrustPanel::setAlternateButtonTitle},
               {"runModalForTrust:message:", &CertificateTrustPanel::runModalForTrust},
               {"ok:", [](CertificateTrustPanel& self, const objc::Value&) { self.ok(); }},
               {"cancel:", [](CertificateTrustPanel& self, const objc::Value&) { self.alternate(); }},
           },
           .classMethods = {{"sharedCertificateTrustPanel", &CertificateTrustPanel::shared}});

const objc::Ref<CertificateTrustPanel>& CertificateTrustPanel::shared() {
  static const objc::Ref<CertificateTrustPanel> panel = std::make_shared<CertificateTrustPanel>();
  return panel;
}

std::int64_t CertificateTrustPanel::runModalForTrust(const objc::Ref<Trust>& trust, const std::string& message) {
  NS_MAIN_THREAD_ONLY();
  // A null trust still shows the panel, as not trusted and with no certificates; OK then returns
  // its response but records nothing.
  const Trust::Evaluation evaluation = trust ? trust->evaluate() : Trust::Evaluation{};
  // Saved so that a run started while another is open gives the outer run its window and trust
  // back at the end.
  const objc::Ref<Window> previousWindow = window_;
  const objc::Ref<Trust> previousTrust = trust_;
  window_ = makeWindow(evaluation, message);
  trust_ = trust;
  const std::int64_t response = Application::shared()->runModalForWindow(window_);
  // OK is the user's word that this trust may be accepted.
  if (response == ModalResponse::ok && trust) trust->recordUserAcceptance();
  window_->close();
  window_ = previousWindow;
  trust_ = previousTrust;
  return response;
}

void CertificateTrustPanel::ok() { Application::shared()->stopModal(ModalResponse::ok); }

void CertificateTrustPanel::alternate() { Application::shared()->stopModal(ModalResponse::cancel); }

objc::Ref<Window> CertificateTrustPanel::makeWindow(const Trust::Evaluation& evaluation, const std::string& message) {
  const auto window = Window::make({0, 0, 480, 320}, Window::titled);
  window->setTitle("Certificate Trust");
  const auto& content = window->contentView();
  // Each line moves down by 24: the message sits at 280, the first certificate at 256, the second
  // at 232, and the verdict follows the last one.
  double y = 280;
  const auto line = [&](std::string text) {
    const auto label = TextField::makeLabel(std::move(text));
    label->setFrame({20, y, 440, 20});
    content->addSubview(label);
    y -= 24;
  };
  line(message);
  for (const auto& certificate : evaluation.chain) line(certificate->commonName().value_or("(no common name)"));
  line(evaluation.trusted ? "This certificate is valid" : "This certificate is not trusted: " + evaluation.failure);
  const objc::Id target = self();
  const auto okButton = Button::makeWithTitle(okTitle, target, "ok:");
  okButton->setFrame({380, 20, 80, 28});
  // Lets the Return key press OK.
  okButton->setKeyEquivalent("\r");
  content->addSubview(okButton);
  // Without an alternate title the panel offers OK as its only button.
  if (!alternateButtonTitle_.empty()) {
    const auto alternateButton = Button::makeWithTitle(alternateButtonTitle_, target, "cancel:");
    alternateButton->setFrame({280, 20, 90, 28});
    content->addSubview(alternateButton);
  }
  return window;
}

}  // namespace ns
