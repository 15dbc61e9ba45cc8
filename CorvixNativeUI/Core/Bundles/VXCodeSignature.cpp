/*
 * Examines the code signature of an item on disk and signs items by running an external tool. The
 * public factories reduce their input to a file URL, check the static code, and store the outcome
 * in an object whose getters read from a dictionary kept only for a valid signature. An invalid
 * signature is therefore a successful result with a false flag, while an item whose code cannot be
 * opened is an error. Signing is separate: it finds the tool, builds its arguments, runs it and
 * turns its outcome into a result.
 */
#include "CorvixNativeUI/Core/Bundles/VXCodeSignature.h"

#include <unistd.h>

#include <filesystem>

#include "CorvixNativeUI/Core/Bundles/VXCodeSignatureErrors.h"
#include "CorvixNativeUI/Core/Extensions/MachineAdditions.h"
#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "CorvixNativeUI/Core/Extensions/StringAdditions.h"
#include "CorvixNativeUI/Core/Extensions/ToolArguments.h"
#include "CorvixNativeUI/Files/Process/Synchronous/VXSynchronousProcess.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/Security/StaticCode.h"

namespace {

using URLRef = objc::Ref<ns::URL>;
using BundleRef = objc::Ref<ns::Bundle>;
using OptionsRef = objc::Ref<VXCodeSignatureOptions>;

constexpr const char* signingToolName = "corvix-codesign";

// The signing tool beside the application's executable, else the first along "PATH".
std::optional<std::string> signingTool() {
  // There may be no main bundle, in which case just the search along the path is left.
  if (const auto& main = ns::Bundle::main()) {
    const auto beside = main->bundlePath() / "Contents" / "MacOS" / signingToolName;
    // The execute check alone would also accept a directory that can be searched, so the file type
    // is tested too.
    if (::access(beside.c_str(), X_OK) == 0 && std::filesystem::is_regular_file(beside)) return beside.string();
  }
  return vx_pathOfCommandInEnvironment(signingToolName);
}

}  // namespace

// The initializers ignore the receiver and answer a new object from make(), because creation can
// fail and must report an error.
VX_CLASS(VXCodeSignature,
         .instanceMethods = {
              objc::unavailableInit(),
              {"initWithURL:options:error:",
               [](const VXCodeSignature&, const URLRef& url, const OptionsRef& options) { return VXCodeSignature::make(url, options); }},
              {"initWithBundle:options:error:",
               [](const VXCodeSignature&, const BundleRef& bundle, const OptionsRef& options) {
                 return VXCodeSignature::make(bundle, options);
               }},
              {"url", &VXCodeSignature::url},
              {"options", &VXCodeSignature::options},
              {"isValidSignature", &VXCodeSignature::isValidSignature},
              {"signatureInfoIdentifier", &VXCodeSignature::signatureInfoIdentifier},
              {"signatureInfoTeamIdentifier", &VXCodeSignature::signatureInfoTeamIdentifier},
              {"signatureInfoSource", &VXCodeSignature::signatureInfoSource},
              {"signatureInfoTimestamp", &VXCodeSignature::signatureInfoTimestamp},
          },
         .classMethods = {
              {"codeSignatureWithURL:options:error:",
               [](const URLRef& url, const OptionsRef& options) { return VXCodeSignature::make(url, options); }},
              {"codeSignatureWithBundle:options:error:",
               [](const BundleRef& bundle, const OptionsRef& options) { return VXCodeSignature::make(bundle, options); }},
              {"signItemAtPath:withSigningIdentity:options:error:", &VXCodeSignature::signItemAtPath},
          });

ns::Result<objc::Ref<VXCodeSignature>> VXCodeSignature::make(const objc::Ref<ns::URL>& url,
                                                             const objc::Ref<VXCodeSignatureOptions>& options) {
  // Null options mean the defaults, and the resulting object stores these defaults, not null.
  const auto checks = options ? options : VXCodeSignatureOptions::defaultOptions();
  // A null URL, a URL that is not a file, and a path with no readable code end in the same error
  // below.
  const auto code = url && url->isFileURL() ? ns::StaticCode::withPath(url->path()) : std::nullopt;
  if (!code) return ns::failure(VXCodeSignatureErrors::failedToRetrieveCodeSignatureError());
  const bool valid = code->checkValidity(checks->validityFlags()) == ns::StaticCode::statusSuccess;
  // The signing information is requested only after the check succeeds, so an invalid signature
  // reports no identifier, team, source or timestamp.
  return make(url, checks, valid, valid ? code->signingInformation(signingInformationFlags) : std::nullopt);
}

ns::Result<objc::Ref<VXCodeSignature>> VXCodeSignature::make(const objc::Ref<ns::Bundle>& bundle,
                                                             const objc::Ref<VXCodeSignatureOptions>& options) {
  // A null bundle becomes a null URL, which the URL form turns into its usual error.
  return make(bundle ? bundle->bundleURL() : nullptr, options);
}

objc::Ref<VXCodeSignature> VXCodeSignature::make(objc::Ref<ns::URL> url, objc::Ref<VXCodeSignatureOptions> options,
                                                 bool isValidSignature, std::optional<objc::Dictionary> signingInformation) {
  auto signature = std::make_shared<VXCodeSignature>();
  signature->url_ = std::move(url);
  signature->options_ = std::move(options);
  signature->isValidSignature_ = isValidSignature;
  // Keeps the rule that an invalid signature has no information, even if a caller passes some.
  if (isValidSignature) signature->signingInformation_ = std::move(signingInformation);
  return signature;
}

std::optional<std::string> VXCodeSignature::stringInfo(const char* key) const {
  if (!signingInformation_) return std::nullopt;
  const auto it = signingInformation_->find(key);
  // A value of another type is treated like a missing key.
  if (it == signingInformation_->end() || !it->second.string()) return std::nullopt;
  return *it->second.string();
}

std::optional<std::string> VXCodeSignature::signatureInfoIdentifier() const {
  return stringInfo(ns::StaticCode::infoIdentifierKey);
}

std::optional<std::string> VXCodeSignature::signatureInfoTeamIdentifier() const {
  return stringInfo(ns::StaticCode::infoTeamIdentifierKey);
}

std::optional<std::string> VXCodeSignature::signatureInfoSource() const { return stringInfo(ns::StaticCode::infoSourceKey); }

// Follows the same steps as stringInfo(), but accepts only a date.
std::optional<ns::Date> VXCodeSignature::signatureInfoTimestamp() const {
  if (!signingInformation_) return std::nullopt;
  const auto it = signingInformation_->find(ns::StaticCode::infoTimestampKey);
  if (it == signingInformation_->end() || !it->second.date()) return std::nullopt;
  return *it->second.date();
}

// Arguments are checked before the tool is looked up, so a bad call reports its own mistake even
// where no tool is installed.
ns::Result<void> VXCodeSignature::signItemAtPath(const objc::Ref<ns::URL>& url, const std::string& identity,
                                                 const objc::Ref<VXCodeSigningOptions>& options) {
  if (!options) return ns::failure(vx_errorWithDescription("No code-signing options were given."));
  if (!url || !url->isFileURL()) return ns::failure(vx_errorWithDescription("The item to sign is not given by a file URL."));
  const auto tool = signingTool();
  if (!tool)
    return ns::failure(
        vx_errorWithDescription("Code signing is not available on this system: no corvix-codesign tool was found."));

  // The caller's options come first, then the identity as the value of "--sign", and the item
  // last. The identity must directly follow its option.
  auto arguments = options->arguments();
  arguments.emplace_back("--sign");
  // A blank identity is passed as "-", so the option still gets a value.
  arguments.push_back(vx_isNilOrEmptyOrWhitespace(std::string_view(identity)) ? "-" : identity);
  arguments.push_back(toolArgumentForPath(url->path()));
  const auto configuration = VXSynchronousProcessConfiguration::make(ns::URL::fileURLWithPath(*tool));
  configuration->setArguments(std::move(arguments));
  const auto result = VXSynchronousProcess::startedProcess(configuration);
  // A process that did not start has no meaningful exit code, so the start error is tested first.
  if (result->startError()) return ns::failure(result->startError());
  if (result->exitCode() == 0) return {};
  // The tool's own error output is preferred. When there is none, a tool ending with 3 gives "An
  // error occurred while codesigning: Exit Code: 3".
  const auto errorText = result->standardErrorString();
  return ns::failure(vx_errorWithDescription("An error occurred while codesigning: " +
                                             (errorText ? *errorText : "Exit Code: " + std::to_string(result->exitCode()))));
}
