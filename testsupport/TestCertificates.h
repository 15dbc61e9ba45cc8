/*
 * Builds P-256 keys and X.509 certificates with OpenSSL and returns them as PEM text, with no
 * state but the serial counters. The public makers create the keys first and then the certificates
 * from the top of the chain down, because a certificate needs its issuer's name and key. Names,
 * validity, extensions and signature are put together in makeCertificate, while code-signing
 * leaves are assembled separately for their own options. Key, extension and signing failures throw
 * std::runtime_error.
 */
#pragma once

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// Certificates made at test time (nothing that expires is checked in): a CA, an intermediate it
// signs and a server leaf the intermediate signs, and unrelated self-signed ones. Every text is PEM.
class TestCertificates {
 public:
  struct Chain {
    std::string ca;
    std::string intermediate;
    std::string leaf;
    std::vector<unsigned char> leafDER;
    std::string leafKey;
  };
  struct Identity {
    std::string certificate;
    std::string key;
  };

  // The leaf carries leafHost both as its common name and as its subject alternative name, which
  // is where TLS clients look for the host. The CA passes a null issuer and its own key, which
  // makes it self-signed.
  static Chain makeChain(const std::string& leafHost) {
    const auto caKey = makeKey();
    const auto intermediateKey = makeKey();
    const auto leafKey = makeKey();
    const auto ca = makeCertificate("Corvix Test CA", caKey.get(), nullptr, caKey.get(), true, "");
    const auto intermediate =
        makeCertificate("Corvix Test Intermediate", intermediateKey.get(), ca.get(), caKey.get(), true, "");
    const auto leaf = makeCertificate(leafHost, leafKey.get(), intermediate.get(), intermediateKey.get(), false, leafHost);
    Chain chain{pem(ca.get()), pem(intermediate.get()), pem(leaf.get()), {}, keyPEM(leafKey.get())};
    unsigned char* der = nullptr;
    // Given a null pointer, i2d_X509 allocates the buffer itself, so the bytes are copied out and
    // the buffer is released with OPENSSL_free.
    const int length = i2d_X509(leaf.get(), &der);
    chain.leafDER.assign(der, der + length);
    OPENSSL_free(der);
    return chain;
  }

  // A code-signing identity under a CA of its own: `identity` holds the leaf, the intermediate and
  // the leaf's key (what the signing tool takes); `ca` is the anchor to trust.
  struct CodeSigning {
    std::string ca;
    std::string identity;
  };
  struct CodeSigningLeaf {
    std::string team = "TEAM123";  // the organizational unit; empty: none
    bool codeSigningUsage = true;
    bool expired = false;
  };
  // The leaf is built here rather than by makeCertificate, which would give it the serverAuth
  // usage and a fixed validity and has no place for an organizational unit.
  static CodeSigning makeCodeSigning(const CodeSigningLeaf& leafOptions) {
    const auto caKey = makeKey();
    const auto intermediateKey = makeKey();
    const auto leafKey = makeKey();
    // Names of their own, so that several of these CAs can be trusted together.
    static long serial = 1000;
    // The counter moves twice per call: the first call names its CA with 1001 and gives the leaf
    // serial 1002, the second uses 1003 and 1004.
    const std::string suffix = " " + std::to_string(++serial);
    const auto ca = makeCertificate("Corvix Test Signing CA" + suffix, caKey.get(), nullptr, caKey.get(), true, "");
    const auto intermediate = makeCertificate("Corvix Test Signing Intermediate" + suffix, intermediateKey.get(),
                                              ca.get(), caKey.get(), true, "");
    Certificate leaf(X509_new(), X509_free);
    X509_set_version(leaf.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(leaf.get()), ++serial);
    // Offsets are seconds from now. An expired leaf was valid from two days ago until one day ago;
    // a current one runs from an hour ago to a day ahead.
    X509_gmtime_adj(X509_getm_notBefore(leaf.get()), leafOptions.expired ? -172800 : -3600);
    X509_gmtime_adj(X509_getm_notAfter(leaf.get()), leafOptions.expired ? -86400 : 86400);
    X509_set_pubkey(leaf.get(), leafKey.get());
    X509_NAME* name = X509_get_subject_name(leaf.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>("Corvix Test Developer"),
                               -1, -1, 0);
    if (!leafOptions.team.empty())
      X509_NAME_add_entry_by_txt(name, "OU", MBSTRING_UTF8,
                                 reinterpret_cast<const unsigned char*>(leafOptions.team.c_str()), -1, -1, 0);
    X509_set_issuer_name(leaf.get(), X509_get_subject_name(intermediate.get()));
    extend(leaf.get(), intermediate.get(), NID_basic_constraints, "critical,CA:FALSE");
    // Without the code-signing usage the leaf still gets an extended key usage, only a different
    // one, so a check has to look at the value and not just at the presence of the extension.
    extend(leaf.get(), intermediate.get(), NID_ext_key_usage, leafOptions.codeSigningUsage ? "codeSigning" : "emailProtection");
    if (X509_sign(leaf.get(), intermediateKey.get(), EVP_sha256()) <= 0) throw std::runtime_error("cannot sign");
    return {pem(ca.get()), pem(leaf.get()) + pem(intermediate.get()) + keyPEM(leafKey.get())};
  }

  // The common name doubles as the host, so the certificate also gets a matching subject
  // alternative name. It is signed with its own key but marked CA:FALSE.
  static Identity selfSignedIdentity(const std::string& commonName) {
    const auto key = makeKey();
    return {pem(makeCertificate(commonName, key.get(), nullptr, key.get(), false, commonName).get()), keyPEM(key.get())};
  }

  // For tests that need no key: the private key is dropped when the call returns.
  static std::string selfSigned(const std::string& commonName) {
    const auto key = makeKey();
    return pem(makeCertificate(commonName, key.get(), nullptr, key.get(), false, commonName).get());
  }

  // OpenSSL's SHA-1 fingerprint of a PEM certificate, as lower-case hex digits.
  static std::string sha1Fingerprint(const std::string& pemText) {
    // Only the first certificate in the text is read, so for a concatenated chain the fingerprint
    // is that of its first entry.
    const auto x509 = read(pemText);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    X509_digest(x509.get(), EVP_sha1(), digest, &length);
    static constexpr char hex[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
      // High half first: the byte 0xAF becomes "af".
      text += hex[digest[i] >> 4];
      text += hex[digest[i] & 0xF];
    }
    return text;
  }

 private:
  using Key = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
  using Certificate = std::unique_ptr<X509, decltype(&X509_free)>;

  static Key makeKey() {
    Key key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    if (!key) throw std::runtime_error("cannot make a test key");
    return key;
  }

  // Adds one extension written in OpenSSL's configuration syntax, where a leading "critical,"
  // marks it critical. A null issuer stands for a self-signed certificate, which is then its own
  // issuer in the context.
  static void extend(X509* certificate, X509* issuer, int nid, const std::string& value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer ? issuer : certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
    if (!extension) throw std::runtime_error("cannot make a test certificate extension");
    // The certificate takes a copy, appended at the end because of the -1, so the extension made
    // here still has to be freed.
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
  }

  // Uses issuer and issuerKey only during the call. A null issuer makes the subject name the
  // issuer name too, and issuerKey must then be the certificate's own key for the signature to
  // verify.
  static Certificate makeCertificate(const std::string& commonName, EVP_PKEY* key, X509* issuer, EVP_PKEY* issuerKey,
                                     bool authority, const std::string& host) {
    static long serial = 1;
    Certificate certificate(X509_new(), X509_free);
    // Version numbers count from zero, so 2 means X.509 v3, the version that allows extensions.
    X509_set_version(certificate.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), ++serial);
    // Starting an hour back tolerates small clock differences between the signer and whoever
    // verifies.
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 86400);
    X509_set_pubkey(certificate.get(), key);
    X509_NAME* name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(commonName.c_str()),
                               -1, -1, 0);
    X509_set_issuer_name(certificate.get(), issuer ? X509_get_subject_name(issuer) : name);
    if (authority) {
      extend(certificate.get(), issuer, NID_basic_constraints, "critical,CA:TRUE");
      extend(certificate.get(), issuer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
      extend(certificate.get(), issuer, NID_basic_constraints, "critical,CA:FALSE");
      extend(certificate.get(), issuer, NID_ext_key_usage, "serverAuth");
      const bool address = host.find_first_not_of("0123456789.") == std::string::npos;
      if (!host.empty()) extend(certificate.get(), issuer, NID_subject_alt_name, (address ? "IP:" : "DNS:") + host);
    }
    // Signing comes last because the signature covers the names, dates, key and extensions set
    // above; a later change would invalidate it.
    if (X509_sign(certificate.get(), issuerKey, EVP_sha256()) <= 0) throw std::runtime_error("cannot sign");
    return certificate;
  }

  static std::string pem(X509* certificate) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    PEM_write_bio_X509(bio.get(), certificate);
    char* bytes = nullptr;
    // The bytes belong to the BIO, so they are copied into the string before the BIO is freed on
    // return.
    const long length = BIO_get_mem_data(bio.get(), &bytes);
    return std::string(bytes, static_cast<std::size_t>(length));
  }

  static std::string keyPEM(EVP_PKEY* key) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    // With no cipher given, the key is written unencrypted and can be loaded without a passphrase.
    PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr);
    char* bytes = nullptr;
    const long length = BIO_get_mem_data(bio.get(), &bytes);
    return std::string(bytes, static_cast<std::size_t>(length));
  }

  static Certificate read(const std::string& pemText) {
    // The memory BIO reads straight from pemText without copying it, so the text must stay alive
    // until the parse is done.
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pemText.data(), static_cast<int>(pemText.size())),
                                                  BIO_free);
    return Certificate(PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr), X509_free);
  }
};
