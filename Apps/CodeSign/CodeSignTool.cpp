/*
 * Turns a command line into at most one call of the bundle signer. It collects options and paths
 * first, then checks them together, reads the identity file into memory and signs last. Each
 * failure returns through refuse, so a bad command line or an unreadable identity ends the run
 * before the signer sees the bundle.
 */
#include "Apps/CodeSign/CodeSignTool.h"

#include <fstream>
#include <optional>
#include <sstream>

#include "Platform/Security/CodeSigning.h"

namespace {

int refuse(std::ostream& error, const std::string& reason) {
  error << "corvix-codesign: " << reason << "\n";
  return 1;
}

}  // namespace

int runCodeSignTool(const std::vector<std::string>& arguments, std::ostream& error) {
  bool force = false;
  std::optional<std::string> identity;
  std::vector<std::string> paths;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const auto& argument = arguments[i];
    if (argument == "--force") {
      force = true;
    } else if (argument == "--deep" || argument == "--strict" || argument.starts_with("--preserve-metadata=")) {
      continue;
    } else if (argument == "--sign") {
      // The increment consumes the next argument as the identity even if it starts with "--", and
      // a later --sign replaces an earlier one.
      if (++i == arguments.size()) return refuse(error, "--sign needs an identity");
      identity = arguments[i];
    } else if (argument.starts_with("--")) {
      return refuse(error, "unknown option " + argument);
    } else {
      paths.push_back(argument);
    }
  }
  if (!identity) return refuse(error, "no identity: pass --sign and a PEM file with certificate, chain and key");
  if (*identity == "-") return refuse(error, "ad-hoc signing is not available: a signature needs an identity to trust");
  if (paths.size() != 1) return refuse(error, "name exactly one bundle to sign");

  std::ifstream file(*identity, std::ios::binary);
  std::ostringstream pem;
  pem << file.rdbuf();
  // A failed open leaves the stream in its failed state, so testing after the copy still catches a
  // missing file.
  if (!file) return refuse(error, "cannot read the identity " + *identity);
  const auto signedBundle = ns::codesigning::signBundle(paths.front(), pem.str(), force);
  if (!signedBundle) return refuse(error, signedBundle.error()->localizedDescription());
  return 0;
}
