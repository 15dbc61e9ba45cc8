/*
 * Keeps names and bit values in one macro list, which is expanded wherever they are needed, so the
 * C++ constants and the published class properties stay in step. The set type is a thin wrapper
 * around one 32-bit number with the usual set operations.
 */
#pragma once

#include <cstdint>

#include "Platform/ObjC/Object.h"

// The flags of a file-system event, as the event stream reports them: a set over 32 bits.
#define VX_FILE_SYSTEM_EVENT_FLAGS(X) \
  X(none, 0x0)                        \
  X(mustScanSubDirs, 0x1)             \
  X(userDropped, 0x2)                 \
  X(kernelDropped, 0x4)               \
  X(eventIdsWrapped, 0x8)             \
  X(historyDone, 0x10)                \
  X(rootChanged, 0x20)                \
  X(mount, 0x40)                      \
  X(unmount, 0x80)                    \
  X(itemCreated, 0x100)               \
  X(itemRemoved, 0x200)               \
  X(itemInodeMetaMod, 0x400)          \
  X(itemRenamed, 0x800)               \
  X(itemModified, 0x1000)             \
  X(itemFinderInfoMod, 0x2000)        \
  X(itemChangeOwner, 0x4000)          \
  X(itemXattrMod, 0x8000)             \
  X(itemIsFile, 0x10000)              \
  X(itemIsDir, 0x20000)               \
  X(itemIsSymlink, 0x40000)           \
  X(ownEvent, 0x80000)

// An aggregate, so {0x300} makes a set directly. A membership test needs every bit of its
// argument: 0x100 does not contain 0x300, while any set contains none, whose value is 0.
struct VXFileSystemEventFlags {
  std::uint32_t rawValue = 0;

// The constants are plain integers, which is what contains, insert and remove take.
#define VX_FLAG_MEMBER(name, value) static constexpr std::uint32_t name = value;
  VX_FILE_SYSTEM_EVENT_FLAGS(VX_FLAG_MEMBER)
#undef VX_FLAG_MEMBER

  constexpr bool contains(std::uint32_t member) const { return (rawValue & member) == member; }
  constexpr void insert(std::uint32_t member) { rawValue |= member; }
  // Clears only the given bits: 0x300 without 0x100 leaves 0x200. Removing an absent flag changes
  // nothing.
  constexpr void remove(std::uint32_t member) { rawValue &= ~member; }
  constexpr VXFileSystemEventFlags united(VXFileSystemEventFlags other) const { return {rawValue | other.rawValue}; }
  constexpr VXFileSystemEventFlags intersected(VXFileSystemEventFlags other) const { return {rawValue & other.rawValue}; }
  friend constexpr bool operator==(VXFileSystemEventFlags, VXFileSystemEventFlags) = default;
};

// The same values for the managed program, as class properties.
class VXFileSystemEventFlagRawValues final : public objc::Object {
 public:
  OBJC_OBJECT
};
