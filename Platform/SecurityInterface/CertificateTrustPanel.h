#pragma once

#include <cstdint>
#include <string>

#include "Platform/AppKit/Window.h"
#include "Platform/Security/Trust.h"

namespace ns {

// The shared certificate trust panel (SFCertificateTrustPanel): a modal window showing a message,
// the trust's certificates and whether it is trusted, with OK and, once a title is set, an
// alternate button. The alternate title stays set between runs.
class CertificateTrustPanel final : public objc::Object {
 public:
  static constexpr const char* okTitle = "OK";

  static const objc::Ref<CertificateTrustPanel>& shared();
  OBJC_OBJECT

  const std::string& alternateButtonTitle() const { NS_MAIN_THREAD_ONLY(); return alternateButtonTitle_; }
  void setAlternateButtonTitle(std::string title) { NS_MAIN_THREAD_ONLY(); alternateButtonTitle_ = std::move(title); }

  // Runs the panel until a button ends it: OK answers ModalResponse::ok, the alternate button
  // ModalResponse::cancel.
  std::int64_t runModalForTrust(const objc::Ref<Trust>& trust, const std::string& message);

  // The window of the current run, nothing between runs.
  const objc::Ref<Window>& window() const { NS_MAIN_THREAD_ONLY(); return window_; }
  const objc::Ref<Trust>& trust() const { NS_MAIN_THREAD_ONLY(); return trust_; }

  void ok();
  void alternate();

 private:
  objc::Ref<Window> makeWindow(const Trust::Evaluation& evaluation, const std::string& message);

  std::string alternateButtonTitle_;
  objc::Ref<Window> window_;
  objc::Ref<Trust> trust_;
};

}  // namespace ns
