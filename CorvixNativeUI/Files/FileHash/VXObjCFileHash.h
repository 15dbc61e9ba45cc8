#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Platform/ObjC/Object.h"

// One digest algorithm for the file reader: its functions and the caller's state.
struct _VXObjCFileHashComputationContext {
  void (*initialize)(void* state);
  void (*update)(void* state, const std::uint8_t* bytes, std::uint32_t length);
  void (*finalize)(std::uint8_t* output, void* state);
  std::uint64_t digestLength;
  void* state;
};

// Digests of a file's contents, read in 4096-byte chunks so files of any size take fixed memory.
// Only regular files are read; a folder, a FIFO, a device or an unreadable file gives none.
class VXObjCFileHash final : public objc::Object {
 public:
  OBJC_OBJECT

  // Native only: a pointer to a context cannot cross the bridge.
  static std::optional<std::string> hashOfFileAtPath(const std::string& path,
                                                     const _VXObjCFileHashComputationContext& context);
  static std::optional<std::string> md5HashOfFileAtPath(const std::string& path);
  static std::optional<std::string> sha1HashOfFileAtPath(const std::string& path);
  static std::optional<std::string> sha512HashOfFileAtPath(const std::string& path);
};
