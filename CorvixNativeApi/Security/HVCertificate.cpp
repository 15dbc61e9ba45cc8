/*
 * Wraps a platform certificate so that native code and the Objective-C runtime can read its names
 * and SHA-1 fingerprint. Both factories end in make, which turns a missing certificate into null.
 * The runtime's initializers instead fill an existing object and answer nil when nothing was
 * stored. The readers dereference the stored certificate, so they need an object that one of these
 * paths completed.
 */
#include "CorvixNativeApi/Security/HVCertificate.h"

#include "Platform/CommonCrypto/Digest.h"
#include "Platform/ObjC/Registration.h"

namespace {

using Self = HVCertificate;

}  // namespace

VX_CLASS(HVCertificate,
         .instanceMethods = {
             objc::unavailableInit(),
             {"secCertificateRef", &Self::secCertificateRef},
             {"initWithSecCertificateRef:",
              [](Self& self, const objc::Ref<ns::Certificate>& certificate) -> objc::Id {
                return self.initWithSecCertificateRef(certificate) ? self.self() : nullptr;
              }},
             {"initWithPEMData:",
              [](Self& self, const std::optional<ns::Data>& data) -> objc::Id {
                // PEM data goes through the factory first, and this object then takes over the
                // certificate of that temporary wrapper. The && below stops at a null wrapper
                // before it is dereferenced.
                const auto made = data ? Self::makeWithPEMData(*data) : nullptr;
                return made && self.initWithSecCertificateRef(made->secCertificateRef()) ? self.self() : nullptr;
              }},
             {"commonName", &Self::commonName},
             {"domainComponents", &Self::domainComponents},
             {"sha1Fingerprint", &Self::sha1Fingerprint},
         },
         .classMethods = {
             {"certificateWithSecCertificateRef:", &Self::make},
             {"certificateWithPEMData:",
              [](const std::optional<ns::Data>& data) { return data ? Self::makeWithPEMData(*data) : nullptr; }},
         });

objc::Ref<HVCertificate> HVCertificate::make(objc::Ref<ns::Certificate> certificate) {
  if (!certificate) return nullptr;
  return std::make_shared<HVCertificate>(std::move(certificate));
}

objc::Ref<HVCertificate> HVCertificate::makeWithPEMData(const ns::Data& data) {
  // PEM only: DER bytes or any other text hold no certificate here.
  const auto bytes = data.bytes();
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // The marker is only a first filter: text that has it but no readable certificate still ends as
  // null, through make.
  if (text.find("-----BEGIN CERTIFICATE-----") == std::string_view::npos) return nullptr;
  return make(ns::Certificate::withData(data));
}

bool HVCertificate::initWithSecCertificateRef(const objc::Ref<ns::Certificate>& certificate) {
  certificate_ = certificate;
  return certificate_ != nullptr;
}

std::optional<std::string> HVCertificate::commonName() const { return certificate_->commonName(); }

std::vector<std::string> HVCertificate::domainComponents() const { return certificate_->domainComponents(); }

std::optional<std::string> HVCertificate::sha1Fingerprint() const {
  const ns::Data der = certificate_->derData();
  // SHA-1 of no bytes is a valid digest too, so without this check a missing DER form would look
  // like a real fingerprint.
  if (der.size() == 0) return std::nullopt;
  const auto digest = ns::Digest::sha1(der.bytes());
  std::string text;
  for (const std::uint8_t byte : digest) {
    // The separator precedes each pair except the first: bytes 0x0a, 0xff give "0a:ff", and 20
    // bytes give 40 digits plus 19 colons.
    if (!text.empty()) text += ':';
    text += ns::hexString(std::span(&byte, 1));
  }
  return text;
}
