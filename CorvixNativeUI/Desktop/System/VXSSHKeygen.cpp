/*
 * Looks up, removes and replaces known-hosts entries by running ssh-keygen, and writes new entries
 * itself. The selectors turn nil strings into empty ones and pass on to the native methods. Each
 * operation first refuses unfit input, then takes the lock shared by the process, then runs the
 * tool through one helper. A lookup's output is split into fields, and a removal is judged by its
 * text. An update reads the file, has the old entry removed, reads again, appends its line and
 * writes the whole text back.
 */
#include "CorvixNativeUI/Desktop/System/VXSSHKeygen.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "CorvixNativeUI/Core/Extensions/StringPathAdditions.h"
#include "CorvixNativeUI/Files/Process/Synchronous/VXSynchronousProcess.h"
#include "Platform/ObjC/Registration.h"

namespace {

using S = VXSSHKeygen;

// A nil host, key type or key becomes an empty string, which the refusal checks then answer with
// their "must not be empty" errors.
std::string orEmpty(const std::optional<std::string>& text) { return text.value_or(""); }

}  // namespace

VX_CLASS(VXSSHKeygen,
         .instanceMethods = {
             {"knownHostsPath", &S::knownHostsPath},
             {"expandedKnownHostsPath", &S::expandedKnownHostsPath},
             {"fileManager", &S::fileManager},
             {"initWithFileManager:",
              [](S& self, const objc::Ref<VXFileManager>& fileManager) {
                self.initWithFileManager(fileManager, S::defaultKnownHostsPath);
              }},
             {"initWithFileManager:knownHostsPath:",
              [](S& self, const objc::Ref<VXFileManager>& fileManager, const std::optional<std::string>& path) {
                self.initWithFileManager(fileManager, orEmpty(path));
              }},
             objc::unavailableInit(),
             {"updateHostKeyForHost:port:newKeyAlgorithm:newBase64Key:createIfKnownHostsFileDoesNotExist:error:",
              [](const S& self, const std::optional<std::string>& host, std::int64_t port,
                 const std::optional<std::string>& algorithm, const std::optional<std::string>& key, bool create) {
                return self.updateHostKey(orEmpty(host), port, orEmpty(algorithm), orEmpty(key), create);
              }},
             {"removeHost:port:error:",
              [](const S& self, const std::optional<std::string>& host, std::int64_t port) {
                return self.removeHost(orEmpty(host), port);
              }},
             {"fingerprintForHost:port:error:",
              [](const S& self, const std::optional<std::string>& host, std::int64_t port) {
                return self.fingerprint(orEmpty(host), port);
              }},
         },
         .classMethods = {{"defaultPort", &S::defaultPort}});

namespace {

// Trims spaces and tabs only, so a line feed stays and shields the blanks before it: "  removed it
// \n" becomes "removed it  \n". The result points into the argument, which must outlive it.
std::string_view trimmedOfBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool isBlank(std::string_view text) { return trimmedOfBlanks(text).empty(); }

// Drops empty pieces, so a run of separators counts as one. For "a  b" the ends are 1, 2 and 4:
// "a" is kept, the empty piece at 2 is skipped, "b" is kept, and start becomes 5, past the size,
// which ends the loop. The pieces point into the text.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  while (start <= text.size()) {
    const auto end = std::min(text.find(separator, start), text.size());
    if (end > start) pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return pieces;
}

// A host the tool and the file take literally: no blank or line break that would start another
// field or line, no pattern or list character, and no marker, hash or comment at its start.
bool isLiteralHost(std::string_view host) {
  if (host.starts_with('@') || host.starts_with('|') || host.starts_with('#')) return false;
  return std::ranges::none_of(host, [](char c) {
    // Read as unsigned so that the bytes of non-ASCII characters count as above 0x7f. As negative
    // values they would fall under the 0x20 limit and be refused.
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7f || std::string_view(",*?![]").find(c) != std::string_view::npos;
  });
}

// An empty text passes, so the caller has to test for blank first.
bool isKeyType(std::string_view type) {
  return std::ranges::all_of(type, [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '@' ||
           c == '.';
  });
}

// Standard Base64 in whole groups of four, "=" only as the padding of the last group.
bool isStrictBase64(std::string_view key) {
  if (key.empty() || key.size() % 4 != 0) return false;
  const auto isDigit64 = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
  };
  // "AAAAAA==" has eight characters, two of them padding, so six are checked as digits. "AA=A" has
  // no padding at its end, so its "=" is checked as a digit and refused.
  std::size_t padding = 0;
  if (key.ends_with("==")) padding = 2;
  else if (key.ends_with('=')) padding = 1;
  return std::ranges::all_of(key.substr(0, key.size() - padding), isDigit64);
}

// The order decides: a tool that didn't start is a failure without details, output on standard
// output is a success even beside a complaint, and only then does standard error give the details
// of a failure.
objc::Ref<VXSSHKeygenRemoveHostResult> judgedRemoval(const VXSynchronousProcessResult& run) {
  if (run.startError()) return VXSSHKeygenRemoveHostResult::make(false, "");
  // Kept in a named string because the trimmed view below points into it.
  const std::string out = run.standardOutString().value_or("");
  if (const auto printed = trimmedOfBlanks(out); !printed.empty())
    return VXSSHKeygenRemoveHostResult::make(true, std::string(printed));
  if (const auto complaint = run.standardErrorString())
    return VXSSHKeygenRemoveHostResult::make(false, std::string(trimmedOfBlanks(*complaint)));
  return VXSSHKeygenRemoveHostResult::make(false, "");
}

std::string quoted(const std::string& path) { return "\"" + path + "\""; }

}  // namespace

ns::ErrorRef S::refusalOfHost(const std::string& host) {
  // Comes first because the literal check accepts an empty host.
  if (isBlank(host)) return vx_errorWithDescription("Host must not be empty");
  if (!isLiteralHost(host))
    return vx_errorWithDescription(
        "Host must not contain white space, control characters or any of , * ? ! [ ], nor begin with @, | or #");
  return nullptr;
}

ns::ErrorRef S::refusalOfEntry(const std::string& host, const std::string& keyType, const std::string& key) {
  // The first check that fails gives the message, so a bad host hides a bad key type or key.
  if (auto error = refusalOfHost(host)) return error;
  if (isBlank(keyType)) return vx_errorWithDescription("New Key Algorithm must not be empty");
  if (!isKeyType(keyType))
    return vx_errorWithDescription("New Key Algorithm must be one word of letters, digits, \"-\", \"@\" and \".\"");
  if (isBlank(key)) return vx_errorWithDescription("New Key must not be empty");
  if (!isStrictBase64(key)) return vx_errorWithDescription("New Key must be Base64 text");
  return nullptr;
}

objc::Ref<VXSSHKeygenGetFingerprintResult> S::parsedLookupOutput(std::string_view output) {
  // These live outside the loop, so a field that a later line lacks keeps the earlier line's
  // value; a marker is such a field.
  std::optional<std::string> fingerprint, format, options, host;
  for (const std::string_view line : split(output, '\n')) {
    if (line.starts_with('#')) continue;
    const auto trimmed = trimmedOfBlanks(line);
    if (trimmed.empty()) continue;
    // The trimmed line is not empty and starts with no blank, so there is at least one piece and
    // fields[0] exists.
    const auto fields = split(trimmed, ' ');
    // Index of the host field, which a marker moves by one. In "@revoked h.example ssh-ed25519
    // KEY" it is 1, so the host is field 1, the type field 2 and the key field 3. Anything after
    // the key is ignored.
    const std::size_t first = fields[0].starts_with('@') ? 1 : 0;
    if (first == 1) options = std::string(fields[0]);
    if (fields.size() > first) host = std::string(fields[first]);
    if (fields.size() > first + 1) format = std::string(fields[first + 1]);
    if (fields.size() > first + 2) fingerprint = std::string(fields[first + 2]);
  }
  return VXSSHKeygenGetFingerprintResult::make(std::move(fingerprint), std::move(format), std::move(options),
                                               std::move(host));
}

// Leaves the tool's URL alone, so an instance set up through the runtime runs the default
// ssh-keygen.
void S::initWithFileManager(objc::Ref<VXFileManager> fileManager, std::string knownHostsPath) {
  fileManager_ = fileManager ? std::move(fileManager) : VXFileManager::defaultManager();
  knownHostsPath_ = std::move(knownHostsPath);
}

const objc::Ref<ns::URL>& S::sshKeygenPath() {
  static const objc::Ref<ns::URL> url = ns::URL::fileURLWithPath("/usr/bin/ssh-keygen");
  return url;
}

// Shared by all instances whatever their paths. It is not recursive, so a method that holds it
// must not call another public operation that takes it.
std::mutex& S::staticLock() {
  static std::mutex lock;
  return lock;
}

// The stored path stays as it was passed, so error messages can quote that form; the tilde is
// expanded on each use.
std::string S::expandedKnownHostsPath() const { return vx_expandingTildeInPath(knownHostsPath_); }

std::string S::hostForSSHKeygen(const std::string& host, std::int64_t port) {
  if (port < 1 || port == defaultPortNumber) return host;
  return "[" + host + "]:" + std::to_string(port);
}

// Callers hold the lock and have already passed the host through refusalOfHost.
objc::Ref<VXSynchronousProcessResult> S::runTool(const char* option, const std::string& hostText) const {
  auto configuration = VXSynchronousProcessConfiguration::make(toolURL_);
  configuration->setArguments(std::vector<std::string>{option, hostText, "-f", expandedKnownHostsPath()});
  configuration->setTimeout(timeout);
  return VXSynchronousProcess::startedProcess(configuration);
}

ns::Result<objc::Ref<VXSSHKeygenGetFingerprintResult>> S::fingerprint(const std::string& host,
                                                                      std::int64_t port) const {
  if (auto error = refusalOfHost(host)) return ns::failure(error);
  const std::lock_guard guard(staticLock());
  const auto run = runTool("-F", hostForSSHKeygen(host, port));
  const auto out = run->standardOutString();
  // A failed start, a non-zero exit and blank output all give the same empty result as a host that
  // isn't in the file.
  if (run->startError() || run->exitCode() != 0 || !out || isBlank(*out))
    return VXSSHKeygenGetFingerprintResult::make(std::nullopt, std::nullopt, std::nullopt, std::nullopt);
  return parsedLookupOutput(*out);
}

// Only a refused host is an error here. Trouble with the tool comes back as a result without
// success.
ns::Result<objc::Ref<VXSSHKeygenRemoveHostResult>> S::removeHost(const std::string& host, std::int64_t port) const {
  if (auto error = refusalOfHost(host)) return ns::failure(error);
  const std::lock_guard guard(staticLock());
  return judgedRemoval(*runTool("-R", hostForSSHKeygen(host, port)));
}

ns::Result<void> S::updateHostKey(const std::string& host, std::int64_t port, const std::string& newKeyAlgorithm,
                                  const std::string& newBase64Key, bool createIfKnownHostsFileDoesNotExist) const {
  if (auto error = refusalOfEntry(host, newKeyAlgorithm, newBase64Key)) return ns::failure(error);

  const std::lock_guard guard(staticLock());
  // Expanded once, so the checks, the reads and the final write use the same text for the path.
  const std::string path = expandedKnownHostsPath();
  std::string text;
  if (!fileManager_->itemExistsAtPath(path)) {
    if (!createIfKnownHostsFileDoesNotExist)
      return ns::failure(vx_errorWithDescription(quoted(knownHostsPath_) + " does not exist."));
  } else {
    auto contents = fileManager_->stringContentsOfFileAtPath(path);
    if (!contents) return ns::failure(contents.error());
    std::string_view start = *contents;
    // Skips at most one line feed, one space and one more line feed, in that order, so "\n |1|…"
    // is still seen as hashed. Only the start of the file is looked at, and this comes before the
    // tool can change anything.
    for (const char c : {'\n', ' ', '\n'})
      if (start.starts_with(c)) start.remove_prefix(1);
    if (start.starts_with("|1|"))
      return ns::failure(vx_errorWithDescription(quoted(knownHostsPath_) +
                                                 " uses hashed hosts. This feature is not supported at the moment."));

    // The lock is held already and is not recursive, so the tool runs here without it.
    const auto removal = runTool("-R", hostForSSHKeygen(host, port));
    // A host without an old entry is no obstacle: the update goes on and appends the new one.
    if (removal->startError()) return ns::failure(removal->startError());
    if (removal->didRunIntoTimeout())
      return ns::failure(vx_errorWithDescription("ssh-keygen did not finish removing the old key in time"));

    // The tool has rewritten the file by now; the text read before would bring the old entry back.
    auto reread = fileManager_->stringContentsOfFileAtPath(path);
    if (!reread) return ns::failure(reread.error());
    text = std::move(*reread);
    // Without this the new entry would run on from an unfinished last line. An empty file gets it
    // too and so begins with an empty line.
    if (!text.ends_with('\n')) text += '\n';
  }
  // Built with the same host form as the removal, so a later update or lookup for this port finds
  // the entry.
  text += hostForSSHKeygen(host, port) + " " + newKeyAlgorithm + " " + newBase64Key + "\n";

  const std::string folder = vx_deletingLastPathComponent(path);
  if (!folder.empty() && !fileManager_->itemExistsAndIsDirectoryAtPath(folder)) {
    // Collected before anything is created, since afterwards new folders couldn't be told from old
    // ones. With neither a nor a/b there, it holds a/b and then a; folders that exist keep their
    // permissions.
    std::vector<std::string> missing;
    for (std::string ancestor = folder; !ancestor.empty() && !fileManager_->itemExistsAtPath(ancestor);
         ancestor = vx_deletingLastPathComponent(ancestor)) {
      missing.push_back(ancestor);
      // The parent of "/" is "/" again, so the walk has to stop here.
      if (ancestor == "/") break;
    }
    // Folders are made and closed to others before the file is written into them.
    if (auto created = fileManager_->createDirectoryAtPath(folder, true); !created) return ns::failure(created.error());
    for (const auto& made : missing)
      if (auto closed = fileManager_->setPosixPermissionsForItemAtPath("700", made); !closed)
        return ns::failure(closed.error());
  }
  // The mode is for a new file; one that exists keeps its own.
  return fileManager_->writeContentsOfString(text, path, true, ns::UTF8StringEncoding, 0600);
}
