/*
 * Turns the contents of a bundle folder into a sorted list of entries, and that list into a binary
 * property list and back. Sealing walks Contents/ without following links, hashes regular files in
 * chunks and stops at the first item it cannot record. Reading is strict about shape, paths and
 * order, so a list that parses has unique, sorted, relative paths. Signing seals and writes;
 * checking reads the stored list, seals the folder again and compares the two, so both runs must
 * give the same entries for an unchanged bundle.
 */
#include "Platform/Security/CodeSignatureManifest.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <memory>
#include <set>

#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/PropertyListWriter.h"

namespace ns {

namespace {

namespace fs = std::filesystem;

ErrorRef failed(const std::string& description) {
  return Error::make("NSOSStatusErrorDomain", -67061, {{LocalizedDescriptionKey, objc::Value(description)}});
}

Result<std::string> sha256OfFile(const fs::path& path) {
  // O_NOFOLLOW makes the open fail if the last path component is a link, so a file swapped for a
  // link after the walk looked at it is not hashed through that link.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return failure(failed("cannot read " + path.string()));
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  bool ok = context && EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) == 1;
  std::array<unsigned char, 64 * 1024> buffer;
  // A count of 0 is the end of the file and leaves ok set; a negative count clears ok, so a read
  // that breaks off cannot pass as the digest of a shorter file.
  for (ssize_t count; ok && (count = ::read(fd, buffer.data(), buffer.size())) != 0;)
    ok = count > 0 && EVP_DigestUpdate(context.get(), buffer.data(), static_cast<std::size_t>(count)) == 1;
  ::close(fd);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!ok || EVP_DigestFinal_ex(context.get(), digest, &length) != 1) return failure(failed("cannot read " + path.string()));
  static constexpr char hex[] = "0123456789abcdef";
  std::string text;
  // Each byte gives two digits, high half first: 0x3F becomes "3f". The 32 bytes of SHA-256 make
  // 64 characters.
  for (unsigned int i = 0; i < length; ++i) {
    text += hex[digest[i] >> 4];
    text += hex[digest[i] & 0xF];
  }
  return text;
}

// Whether a link at `path` (relative to the bundle's folder) to `target` stays inside the bundle.
bool staysInside(const fs::path& path, const fs::path& target) {
  if (target.is_absolute()) return false;
  // The depth is the number of folders between the bundle's folder and the link. For
  // Contents/MacOS/Info it is 2, so the target ../Info.plist goes to 1 and back to 2, while
  // ../../../elsewhere goes 1, 0, -1 and is refused.
  auto depth = std::distance(path.begin(), path.end()) - 1;
  for (const auto& part : target) {
    if (part == "..") {
      // Checked at each step, not at the end, so a target that climbs out and comes back in by
      // name is refused too.
      if (--depth < 0) return false;
    } else if (part != "." && !part.empty()) {
      ++depth;
    }
  }
  return true;
}

bool isCleanRelativePath(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.back() == '/') return false;
  for (const auto& part : fs::path(path))
    if (part == ".." || part == "." || part.empty()) return false;
  // Iterating a path treats repeated slashes as one separator, so "a//b" passes the loop above and
  // has to be found in the text itself.
  return path.find("//") == std::string::npos && path.find('\0') == std::string::npos;
}

}  // namespace

Result<CodeSignatureManifest> CodeSignatureManifest::seal(const fs::path& bundle, std::string identifier) {
  CodeSignatureManifest manifest{std::move(identifier), {}};
  std::error_code error;
  for (const auto& item : fs::directory_iterator(bundle, error))
    if (item.path().filename() != "Contents") return failure(failed("an item lies beside Contents/: " + item.path().string()));
  if (error) return failure(failed("cannot read " + bundle.string()));
  const fs::path contents = bundle / "Contents";
  fs::recursive_directory_iterator it(contents, error);
  for (const fs::recursive_directory_iterator end; !error && it != end; it.increment(error)) {
    const fs::path relative = it->path().lexically_relative(contents);
    // The signature cannot cover its own folder: sealing again after signing would then find
    // entries the manifest lacks. Only the folder directly under Contents/ matches; one of the
    // same name deeper down is sealed like other folders.
    if (relative == signatureFolder) {
      it.disable_recursion_pending();
      continue;
    }
    // The status is that of the link itself, so a link to a folder is recorded as a link. The
    // iterator does not descend into linked folders by default.
    const auto status = it->symlink_status(error);
    if (error) break;
    if (fs::is_symlink(status)) {
      const auto target = fs::read_symlink(it->path(), error);
      if (error) break;
      if (!staysInside(it->path().lexically_relative(bundle), target))
        return failure(failed("a link leaves the bundle: " + it->path().string()));
      manifest.entries.push_back({relative.string(), Kind::link, target.string()});
    } else if (fs::is_directory(status)) {
      manifest.entries.push_back({relative.string(), Kind::folder, {}});
    } else if (fs::is_regular_file(status)) {
      auto digest = sha256OfFile(it->path());
      if (!digest) return failure(digest.error());
      manifest.entries.push_back({relative.string(), Kind::file, std::move(*digest)});
    } else {
      return failure(failed("cannot seal a special file: " + it->path().string()));
    }
  }
  // A walk that cannot start or continue, and the breaks above, end up here, so a partial list is
  // not returned as a seal.
  if (error) return failure(failed("cannot read " + contents.string()));
  // Directory order is not specified, so sorting is what makes two seals of the same contents
  // equal; read() insists on the same order.
  std::sort(manifest.entries.begin(), manifest.entries.end(),
            [](const Entry& a, const Entry& b) { return a.path < b.path; });
  return manifest;
}

Result<std::string> CodeSignatureManifest::write() const {
  objc::Array list;
  for (const auto& entry : entries)
    list.push_back(objc::Value(objc::Dictionary{{"path", objc::Value(entry.path)},
                                                {"kind", objc::Value(static_cast<std::int64_t>(entry.kind))},
                                                {"value", objc::Value(entry.value)}}));
  return writeBinaryPropertyList(objc::Value(objc::Dictionary{{"version", objc::Value(formatVersion)},
                                                              {"identifier", objc::Value(identifier)},
                                                              {"entries", objc::Value(std::move(list))}}));
}

Result<CodeSignatureManifest> CodeSignatureManifest::read(std::string_view bytes) {
  const auto value = readPropertyList(bytes);
  if (!value) return failure(value.error());
  const auto bad = [] { return failure(failed("the code manifest is malformed")); };
  const auto* top = value->dictionary();
  // Exactly three keys: with the lookups below, this also refuses a list that carries an extra
  // key.
  if (!top || top->size() != 3) return bad();
  const auto field = [&](const objc::Dictionary& d, const char* key) -> const objc::Value* {
    const auto found = d.find(key);
    return found == d.end() ? nullptr : &found->second;
  };
  const auto* version = field(*top, "version");
  const auto* identifier = field(*top, "identifier");
  const auto* list = field(*top, "entries");
  if (!version || !version->isNumber() || version->int64Value() != formatVersion || !identifier || !identifier->string() ||
      !list || !list->array())
    return bad();
  CodeSignatureManifest manifest{*identifier->string(), {}};
  std::set<std::string> seen;
  for (const auto& item : *list->array()) {
    const auto* entry = item.dictionary();
    if (!entry || entry->size() != 3) return bad();
    const auto* path = field(*entry, "path");
    const auto* kind = field(*entry, "kind");
    const auto* text = field(*entry, "value");
    if (!path || !path->string() || !kind || !kind->isNumber() || !text || !text->string()) return bad();
    const auto raw = kind->int64Value();
    // The range is checked before the cast to Kind. The set catches a path given twice, which the
    // order check below would let through, since equal neighbours count as sorted.
    if (raw < 0 || raw > 2 || !isCleanRelativePath(*path->string()) || !seen.insert(*path->string()).second) return bad();
    manifest.entries.push_back({*path->string(), static_cast<Kind>(raw), *text->string()});
  }
  if (!std::is_sorted(manifest.entries.begin(), manifest.entries.end(),
                      [](const Entry& a, const Entry& b) { return a.path < b.path; }))
    return bad();
  return manifest;
}

}  // namespace ns
