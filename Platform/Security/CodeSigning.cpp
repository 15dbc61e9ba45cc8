/*
 * Signs a bundle by sealing its contents into a manifest and making a detached CMS signature over
 * the manifest's bytes, and checks a bundle by going the same way back. The check first ties the
 * manifest to a trusted signer and only then compares it with a fresh seal of the folder. Signing
 * builds the manifest and signature in memory and puts them in place as one folder at the end. A
 * missing signature folder means unsigned; once something is there, a failed step means invalid.
 * The anchors are passed in as PEM text, which configuredTrustAnchors can supply.
 */
#include "Platform/Security/CodeSigning.h"

#include <fcntl.h>
#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <vector>

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Security/CodeSignatureManifest.h"
#include "Platform/Security/StaticCode.h"

namespace ns::codesigning {

namespace {

namespace fs = std::filesystem;

// The free function is part of the type, so the pointers below need no deleter argument. It has to
// return void, which BIO_free_all does and BIO_free does not.
template <class T, void (*Free)(T*)>
struct Deleter {
  void operator()(T* p) const { Free(p); }
};
using BIOPtr = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;
using X509Ptr = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using KeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using StorePtr = std::unique_ptr<X509_STORE, Deleter<X509_STORE, X509_STORE_free>>;
using CMSPtr = std::unique_ptr<CMS_ContentInfo, Deleter<CMS_ContentInfo, CMS_ContentInfo_free>>;
struct StackDeleter {
  // Frees the certificates along with the stack, so the stack must own a reference to each one
  // pushed onto it.
  void operator()(STACK_OF(X509) * stack) const { sk_X509_pop_free(stack, X509_free); }
};
using StackPtr = std::unique_ptr<STACK_OF(X509), StackDeleter>;

ErrorRef failed(const std::string& description) {
  return Error::make("NSOSStatusErrorDomain", -67061, {{LocalizedDescriptionKey, objc::Value(description)}});
}

BIOPtr memory(std::string_view bytes) { return BIOPtr(BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size()))); }

std::vector<X509Ptr> certificatesIn(std::string_view pem) {
  std::vector<X509Ptr> certificates;
  const auto bio = memory(pem);
  while (X509* certificate = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr)) certificates.emplace_back(certificate);
  // The loop ends on a failed read, at the end of the text as well, and that leaves an error in
  // OpenSSL's queue that later calls should not see.
  ERR_clear_error();
  return certificates;
}

bool usableForCodeSigning(X509* certificate) {
  // The flag tells whether the extension is present at all. A certificate without extended key
  // usage is refused, not taken as fit for any use.
  return (X509_get_extension_flags(certificate) & EXFLAG_XKUSAGE) && (X509_get_extended_key_usage(certificate) & XKU_CODE_SIGN);
}

// The file's bytes when it is a regular file (not a link) no larger than the limit.
std::optional<std::string> smallRegularFile(const fs::path& path) {
  // O_NONBLOCK keeps the open from waiting for a writer when the path is a FIFO; the type is then
  // checked on the open descriptor, so it belongs to the very file that is read.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat status {};
  std::optional<std::string> bytes;
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && static_cast<std::size_t>(status.st_size) <= maximumFileSize) {
    std::string text(static_cast<std::size_t>(status.st_size), '\0');
    std::size_t done = 0;
    for (ssize_t count; done < text.size() && (count = ::read(fd, text.data() + done, text.size() - done)) > 0;)
      done += static_cast<std::size_t>(count);
    // A file that shrank after fstat, or a failed read, gives nothing instead of a shortened text.
    // An empty file gives an empty string.
    if (done == text.size()) bytes = std::move(text);
  }
  ::close(fd);
  return bytes;
}

bool isFolder(const fs::path& path) {
  struct stat status {};
  // lstat does not follow a link in the last component, so a link to a folder is not a folder
  // here.
  return ::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string firstUnit(X509* certificate) {
  X509_NAME* subject = X509_get_subject_name(certificate);
  const int index = X509_NAME_get_index_by_NID(subject, NID_organizationalUnitName, -1);
  if (index < 0) return {};
  unsigned char* text = nullptr;
  const int length = ASN1_STRING_to_UTF8(&text, X509_NAME_ENTRY_get_data(X509_NAME_get_entry(subject, index)));
  if (length < 0) return {};
  std::string unit(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length));
  OPENSSL_free(text);
  return unit;
}

Result<void> writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  // Closing flushes the buffer, so the state is tested afterwards; a full disk may show up only at
  // this point.
  out.close();
  if (!out) return failure(failed("cannot write " + path.string()));
  return {};
}

}  // namespace

// The identity is checked before the bundle is read, and the bundle is first written to when the
// signature is complete, so a refusal up to then leaves it as it was.
Result<void> signBundle(const fs::path& bundle, std::string_view identityPEM, bool force) {
  auto certificates = certificatesIn(identityPEM);
  if (certificates.empty()) return failure(failed("the identity holds no certificate"));
  const auto keyBio = memory(identityPEM);
  const KeyPtr key(PEM_read_bio_PrivateKey(keyBio.get(), nullptr, nullptr, nullptr));
  if (!key) return failure(failed("the identity's private key cannot be read"));
  X509* leaf = certificates.front().get();
  if (X509_check_private_key(leaf, key.get()) != 1) return failure(failed("the identity's key does not match its certificate"));
  // X509_cmp_current_time gives -1 for a past time, 1 for a future one and 0 on error. The two
  // comparisons therefore refuse a start in the future, an end in the past and a date that cannot
  // be read.
  if (X509_cmp_current_time(X509_get0_notBefore(leaf)) >= 0 || X509_cmp_current_time(X509_get0_notAfter(leaf)) <= 0)
    return failure(failed("the signing certificate is not valid now"));
  if (!usableForCodeSigning(leaf)) return failure(failed("the signing certificate is not for code signing"));
  if (!isFolder(bundle / "Contents")) return failure(failed("cannot seal " + bundle.string() + ": it has no Contents folder"));

  const fs::path folder = bundle / "Contents" / CodeSignatureManifest::signatureFolder;
  struct stat existing {};
  const bool signedAlready = ::lstat(folder.c_str(), &existing) == 0;
  if (signedAlready && !force) return failure(failed(bundle.string() + " is already signed"));

  auto bundleID = Bundle(bundle).bundleIdentifier();
  // Without a bundle identifier the folder's own name is sealed in its place, such as "X.plugin".
  auto manifest = CodeSignatureManifest::seal(bundle, bundleID.value_or(bundle.filename().string()));
  if (!manifest) return failure(manifest.error());
  const auto manifestBytes = manifest->write();
  if (!manifestBytes) return failure(manifestBytes.error());

  StackPtr chain(sk_X509_new_null());
  // Starts at 1 because the leaf is added with the signer below. The stack frees its certificates
  // and the vector frees its own, hence the copies.
  for (std::size_t i = 1; i < certificates.size(); ++i) sk_X509_push(chain.get(), X509_dup(certificates[i].get()));
  const auto content = memory(*manifestBytes);
  // CMS_PARTIAL leaves the structure open so that the signer can be added with SHA-256 named
  // explicitly; CMS_final then digests the content. CMS_BINARY keeps the bytes free of line-ending
  // translation.
  const CMSPtr cms(CMS_sign(nullptr, nullptr, chain.get(), nullptr, CMS_BINARY | CMS_DETACHED | CMS_PARTIAL));
  if (!cms || !CMS_add1_signer(cms.get(), leaf, key.get(), EVP_sha256(), CMS_BINARY) ||
      CMS_final(cms.get(), content.get(), nullptr, CMS_BINARY | CMS_DETACHED) != 1)
    return failure(failed("cannot make the signature"));
  const BIOPtr out(BIO_new(BIO_s_mem()));
  if (i2d_CMS_bio(out.get(), cms.get()) != 1) return failure(failed("cannot write the signature"));
  char* der = nullptr;
  const long length = BIO_get_mem_data(out.get(), &der);
  const std::string signature(der, static_cast<std::size_t>(length));

  // Written beside, then put in place in one step.
  std::string pattern = (bundle / "Contents" / ".CodeSignature-XXXXXX").string();
  // Made only after sealing, or the manifest would list this temporary folder. It lies inside
  // Contents/ so that the rename normally stays on one file system.
  if (!::mkdtemp(pattern.data())) return failure(failed("cannot write into " + bundle.string()));
  const fs::path work(pattern);
  std::error_code ignored;
  auto written = writeFile(work / CodeSignatureManifest::manifestName, *manifestBytes);
  if (written) written = writeFile(work / CodeSignatureManifest::signatureName, signature);
  if (written) {
    // A plain rename cannot replace a folder that has files in it, so an existing signature is
    // exchanged with the new one. The manifest and its signature change together, never one
    // without the other.
    const bool swapped = signedAlready ? ::renameat2(AT_FDCWD, work.c_str(), AT_FDCWD, folder.c_str(), RENAME_EXCHANGE) == 0
                                       : ::rename(work.c_str(), folder.c_str()) == 0;
    if (!swapped) written = failure(failed("cannot write into " + bundle.string()));
  }
  // After an exchange this path holds the old signature; after a plain rename it no longer exists
  // and nothing happens; after a failure it holds the unused new files.
  fs::remove_all(work, ignored);
  return written;
}

Verification verifyBundle(const fs::path& item, std::string_view anchorsPEM) {
  Verification unsignedItem;
  Verification invalid{Verification::Status::invalid, std::nullopt};
  if (!isFolder(item) || !isFolder(item / "Contents")) return unsignedItem;
  const fs::path folder = item / "Contents" / CodeSignatureManifest::signatureFolder;
  struct stat status {};
  if (::lstat(folder.c_str(), &status) != 0) return unsignedItem;
  // The bytes are read once and used for both the signature check and the parsing below, so what
  // is parsed is exactly what was signed.
  const auto manifestBytes = smallRegularFile(folder / CodeSignatureManifest::manifestName);
  const auto signatureBytes = smallRegularFile(folder / CodeSignatureManifest::signatureName);
  if (!S_ISDIR(status.st_mode) || !manifestBytes || !signatureBytes) return invalid;

  const auto anchors = certificatesIn(anchorsPEM);
  if (anchors.empty()) return invalid;
  StorePtr store(X509_STORE_new());
  if (!store) return invalid;
  for (const auto& anchor : anchors) X509_STORE_add_cert(store.get(), anchor.get());
  // The default purpose refuses a leaf meant for code signing only; its usage is checked below.
  X509_STORE_set_purpose(store.get(), X509_PURPOSE_ANY);

  const auto signatureBio = memory(*signatureBytes);
  const CMSPtr cms(d2i_CMS_bio(signatureBio.get(), nullptr));
  const auto content = memory(*manifestBytes);
  // The content is passed in because the signature is detached. A single signer is required, so
  // there is no doubt whose usage and team are read below.
  if (!cms || sk_CMS_SignerInfo_num(CMS_get0_SignerInfos(cms.get())) != 1 ||
      CMS_verify(cms.get(), nullptr, store.get(), content.get(), nullptr, CMS_BINARY) != 1) {
    ERR_clear_error();
    return invalid;
  }
  STACK_OF(X509)* signers = CMS_get0_signers(cms.get());
  X509* leaf = signers && sk_X509_num(signers) == 1 ? sk_X509_value(signers, 0) : nullptr;
  const bool leafUsable = leaf && usableForCodeSigning(leaf);
  const std::string team = leaf ? firstUnit(leaf) : std::string();
  // Only the stack is freed: its certificates belong to the CMS object, which is why the leaf is
  // not freed here.
  sk_X509_free(signers);
  if (!leafUsable) return invalid;

  const auto manifest = CodeSignatureManifest::read(*manifestBytes);
  if (!manifest) return invalid;
  // Sealing takes the manifest's own identifier, so the comparison is about the entries. A seal
  // that fails, for instance on an item beside Contents/, makes the bundle invalid as well.
  const auto now = CodeSignatureManifest::seal(item, manifest->identifier);
  if (!now || now->entries != manifest->entries) return invalid;

  objc::Dictionary information{{StaticCode::infoIdentifierKey, objc::Value(manifest->identifier)},
                               {StaticCode::infoSourceKey, objc::Value("embedded")}};
  if (!team.empty()) information.emplace(StaticCode::infoTeamIdentifierKey, objc::Value(team));
  return {Verification::Status::valid, std::move(information)};
}

std::string configuredTrustAnchors() {
  std::optional<fs::path> path;
  // The setting wins whenever it is present: if its file cannot be read the result is empty, with
  // no second try at the bundle's resource. verifyBundle finds a signed bundle invalid when it
  // gets no anchors.
  if (const auto setting = UserDefaults::standardUserDefaults()->stringForKey("CodeSignatureTrustAnchorsPath"))
    path = *setting;
  else if (const auto& main = Bundle::main())
    path = main->pathForResource("CodeSignatureTrustAnchors", "pem");
  if (!path) return {};
  return smallRegularFile(*path).value_or(std::string());
}

}  // namespace ns::codesigning
