/*
 * Holds one event as plain values and answers questions about it by testing bits of its flag set.
 * The fields are filled either by the constructor, which make uses, or by initWithPath on a
 * default object, and there are no setters for single fields. The predicates are computed from the
 * flags on each call, so they cannot disagree with the raw number.
 */
#pragma once

#include <cstdint>
#include <string>

#include "CorvixNativeUI/Files/FileSystemEvent/VXFileSystemEventFlags.h"
#include "Platform/ObjC/Object.h"

// One reported file-system event: the path as reported, its flags and its identifier.
class VXFileSystemEvent final : public objc::Object {
 public:
  // Leaves an empty path, no flags and identifier 0 until initWithPath fills them in.
  VXFileSystemEvent() = default;
  VXFileSystemEvent(std::string path, VXFileSystemEventFlags flags, std::uint64_t eventID)
      : path_(std::move(path)), flags_(flags), eventID_(eventID) {}
  static objc::Ref<VXFileSystemEvent> make(std::string path, VXFileSystemEventFlags flags, std::uint64_t eventID) {
    return std::make_shared<VXFileSystemEvent>(std::move(path), flags, eventID);
  }

  OBJC_OBJECT

  void initWithPath(std::string path, std::uint32_t flags, std::uint64_t eventID);

  // The reference points into the event, so it is valid only while the event lives.
  const std::string& path() const { return path_; }
  std::uint32_t flags() const { return flags_.rawValue; }
  std::uint64_t eventID() const { return eventID_; }

  // The predicates are independent and several can hold at once: flags 0x10800 make both
  // itemWasRenamed and itemIsFile true, and the others false.
  bool itemWasModified() const { return flags_.contains(VXFileSystemEventFlags::itemModified); }
  bool itemMetadataWasModified() const { return flags_.contains(VXFileSystemEventFlags::itemInodeMetaMod); }
  bool itemFinderInfoWasModified() const { return flags_.contains(VXFileSystemEventFlags::itemFinderInfoMod); }
  bool itemOwnerWasChanged() const { return flags_.contains(VXFileSystemEventFlags::itemChangeOwner); }
  bool itemExtendedAttributesWereModified() const { return flags_.contains(VXFileSystemEventFlags::itemXattrMod); }
  bool itemWasCreated() const { return flags_.contains(VXFileSystemEventFlags::itemCreated); }
  bool itemWasRenamed() const { return flags_.contains(VXFileSystemEventFlags::itemRenamed); }
  bool itemWasRemoved() const { return flags_.contains(VXFileSystemEventFlags::itemRemoved); }
  bool itemIsFile() const { return flags_.contains(VXFileSystemEventFlags::itemIsFile); }
  bool itemIsDirectory() const { return flags_.contains(VXFileSystemEventFlags::itemIsDir); }
  bool itemIsSymlink() const { return flags_.contains(VXFileSystemEventFlags::itemIsSymlink); }
  bool isOwnEvent() const { return flags_.contains(VXFileSystemEventFlags::ownEvent); }

 private:
  std::string path_;
  VXFileSystemEventFlags flags_;
  std::uint64_t eventID_ = 0;
};
