#include "CorvixNativeUI/Core/Bundles/VXCodeSignature.h"

#include "CorvixNativeUI/Core/Bundles/VXCodeSignatureErrors.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/Security/StaticCode.h"

namespace {

constexpr const char* identifierKey = "identifier";

}  // namespace

VX_CLASS(VXCodeSignature,
         .instanceMethods = {
              objc::unavailableInit(),
              {"initWithURL:options:error:",
               [](const VXCodeSignature&, const objc::Ref<ns::URL>& url, const objc::Ref<VXCodeSignatureOptions>& options) {
                 return VXCodeSignature::make(url, options);
               }},
              {"url", &VXCodeSignature::url},
              {"options", &VXCodeSignature::options},
              {"isValidSignature", &VXCodeSignature::isValidSignature},
              {"signatureInfoIdentifier", &VXCodeSignature::signatureInfoIdentifier},
          });

ns::Result<objc::Ref<VXCodeSignature>> VXCodeSignature::make(const objc::Ref<ns::URL>& url,
                                                             const objc::Ref<VXCodeSignatureOptions>& options) {
  const auto checks = options ? options : VXCodeSignatureOptions::defaultOptions();
  const auto code = url && url->isFileURL() ? ns::StaticCode::withPath(url->path()) : std::nullopt;
  if (!code) return ns::failure(VXCodeSignatureErrors::failedToRetrieveCodeSignatureError());
  auto signature = std::make_shared<VXCodeSignature>();
  signature->url_ = url;
  signature->options_ = checks;
  signature->isValidSignature_ = code->checkValidity(checks->validityFlags()) == ns::StaticCode::statusSuccess;
  if (signature->isValidSignature_) signature->signingInformation_ = code->signingInformation(signingInformationFlags);
  return signature;
}

std::optional<std::string> VXCodeSignature::signatureInfoIdentifier() const {
  if (!signingInformation_) return std::nullopt;
  const auto it = signingInformation_->find(identifierKey);
  if (it == signingInformation_->end() || !it->second.string()) return std::nullopt;
  return *it->second.string();
}
