#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Base/Data.h"
#include "Platform/ObjC/Object.h"

typedef struct x509_st X509;

namespace ns {

// An X.509 certificate (SecCertificate), immutable; the OpenSSL object it holds is shared with the
// trusts that use it.
class Certificate final : public objc::Object {
 public:
  explicit Certificate(std::shared_ptr<X509> x509) : x509_(std::move(x509)) {}
  OBJC_OBJECT

  // The first certificate of a PEM text, else the data read as one DER certificate; nothing when
  // neither gives one.
  static objc::Ref<Certificate> withData(const Data& data);
  static objc::Ref<Certificate> withDER(const Data& der);

  // The subject's common name, nothing when it has none.
  std::optional<std::string> commonName() const;
  // The values of the subject's domain-component entries, in their order.
  std::vector<std::string> domainComponents() const;
  Data derData() const;
  const std::shared_ptr<X509>& x509() const { return x509_; }

 private:
  std::shared_ptr<X509> x509_;
};

}  // namespace ns
