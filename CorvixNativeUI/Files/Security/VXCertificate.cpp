/*
 * Wraps a platform certificate for callers in C++ and in the runtime. Factories and initializers
 * are two routes to the same state: a factory builds the object only around a certificate, while
 * an initializer fills an already allocated object and reports false when there is none. The
 * registered initializers turn that false into nil.
 */
#include "CorvixNativeUI/Files/Security/VXCertificate.h"

#include "CorvixNativeUI/Core/Extensions/DataAdditions.h"
#include "Platform/ObjC/Registration.h"

VX_CLASS(VXCertificate,
         .instanceMethods = {
             {"secCertificate", &VXCertificate::secCertificate},
             {"initWithSecCertificate:",
              [](VXCertificate& self, const objc::Ref<ns::Certificate>& certificate) -> objc::Id {
                return self.initWithSecCertificate(certificate) ? self.self() : nullptr;
              }},
             {"initWithPEMData:",
              [](VXCertificate& self, const std::optional<ns::Data>& data) -> objc::Id {
                return self.initWithPEMData(data) ? self.self() : nullptr;
              }},
             objc::unavailableInit(),
             {"commonName", &VXCertificate::commonName},
             {"sha1Fingerprint", &VXCertificate::sha1Fingerprint},
         },
         .classMethods = {
             {"certificateWithSecCertificate:", &VXCertificate::make},
             {"certificateWithPEMData:",
              [](const std::optional<ns::Data>& data) { return data ? VXCertificate::makeWithPEMData(*data) : nullptr; }},
         });

objc::Ref<VXCertificate> VXCertificate::make(objc::Ref<ns::Certificate> certificate) {
  if (!certificate) return nullptr;
  return std::make_shared<VXCertificate>(std::move(certificate));
}

objc::Ref<VXCertificate> VXCertificate::makeWithPEMData(const ns::Data& data) {
  // Data that yields no certificate arrives in make() as null and leaves it as null, so no wrapper
  // is built around nothing.
  return make(ns::Certificate::withData(data));
}

// Needs a certificate in place, as after a factory or an initializer that returned true.
std::optional<std::string> VXCertificate::commonName() const { return certificate_->commonName(); }

std::string VXCertificate::sha1Fingerprint() const { return vx_sha1(certificate_->derData()); }

bool VXCertificate::initWithSecCertificate(const objc::Ref<ns::Certificate>& certificate) {
  certificate_ = certificate;
  return certificate_ != nullptr;
}

bool VXCertificate::initWithPEMData(const std::optional<ns::Data>& data) {
  // Absent data takes the same path as unreadable data: a null certificate, and so false.
  return initWithSecCertificate(data ? ns::Certificate::withData(*data) : nullptr);
}
