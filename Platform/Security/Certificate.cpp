/*
 * Reads X.509 certificates from PEM or DER through OpenSSL and gives back subject fields and the
 * DER form. PEM reading falls through to DER reading, and both hand the parsed object to a
 * Certificate that shares its ownership. The subject readers find entries by index and share one
 * conversion to UTF-8 text.
 */
#include "Platform/Security/Certificate.h"

#include <openssl/bio.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <climits>

#include "Platform/ObjC/Registration.h"

namespace ns {

OBJC_CLASS(Certificate, "SecCertificate");

namespace {

std::shared_ptr<X509> owned(X509* x509) {
  if (!x509) return nullptr;
  return std::shared_ptr<X509>(x509, X509_free);
}

}  // namespace

objc::Ref<Certificate> Certificate::withData(const Data& data) {
  // BIO_new_mem_buf takes its length as an int, so larger data is refused before the cast.
  if (data.empty() || data.size() > INT_MAX) return nullptr;
  std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(data.data(), static_cast<int>(data.size())), BIO_free);
  if (bio)
    if (auto x509 = owned(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr)))
      return std::make_shared<Certificate>(std::move(x509));
  return withDER(data);
}

objc::Ref<Certificate> Certificate::withDER(const Data& der) {
  if (der.empty() || der.size() > LONG_MAX) return nullptr;
  const unsigned char* cursor = der.data();
  // d2i_X509 moves the cursor past what it parsed, which lets the next check find leftover bytes.
  auto x509 = owned(d2i_X509(nullptr, &cursor, static_cast<long>(der.size())));
  // Trailing bytes mean the data is something else that happens to start like a certificate.
  if (!x509 || cursor != der.data() + der.size()) return nullptr;
  return std::make_shared<Certificate>(std::move(x509));
}

namespace {

std::optional<std::string> entryText(const X509_NAME* name, int index) {
  const ASN1_STRING* value = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, index));
  unsigned char* utf8 = nullptr;
  const int length = ASN1_STRING_to_UTF8(&utf8, value);
  // A failed conversion leaves no buffer to free. An empty value has length 0 and gives an empty
  // string, not nullopt.
  if (length < 0) return std::nullopt;
  std::string text(reinterpret_cast<const char*>(utf8), static_cast<std::size_t>(length));
  OPENSSL_free(utf8);
  return text;
}

}  // namespace

std::optional<std::string> Certificate::commonName() const {
  const X509_NAME* subject = X509_get_subject_name(x509_.get());
  const int index = X509_NAME_get_index_by_NID(subject, NID_commonName, -1);
  if (index < 0) return std::nullopt;
  return entryText(subject, index);
}

std::vector<std::string> Certificate::domainComponents() const {
  const X509_NAME* subject = X509_get_subject_name(x509_.get());
  std::vector<std::string> components;
  // The search starts after the index passed in: -1 takes in the first entry, and passing the last
  // hit moves on. Matches at 0 and 2 give 0, 2, then -1, which ends the loop.
  for (int index = X509_NAME_get_index_by_NID(subject, NID_domainComponent, -1); index >= 0;
       index = X509_NAME_get_index_by_NID(subject, NID_domainComponent, index))
    if (auto text = entryText(subject, index)) components.push_back(std::move(*text));
  return components;
}

Data Certificate::derData() const {
  unsigned char* der = nullptr;
  // Given a null output pointer, i2d_X509 allocates the buffer itself, so it is released with
  // OPENSSL_free once copied.
  const int length = i2d_X509(x509_.get(), &der);
  if (length <= 0) return {};
  Data data(der, static_cast<std::size_t>(length));
  OPENSSL_free(der);
  return data;
}

}  // namespace ns
