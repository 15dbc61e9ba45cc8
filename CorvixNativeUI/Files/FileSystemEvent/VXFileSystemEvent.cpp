/*
 * Binds the event's accessors and predicates to runtime selectors and supplies the initialiser
 * that those callers use. An event made that way ends up with the same three fields as one built
 * by the C++ constructor.
 */
#include "CorvixNativeUI/Files/FileSystemEvent/VXFileSystemEvent.h"

#include "Platform/ObjC/Registration.h"

namespace {

using Self = VXFileSystemEvent;

}  // namespace

// The strings are what runtime callers depend on; renaming a C++ method leaves them unchanged.
// Plain init is declared unavailable, so an event is made with its values.
VX_CLASS(VXFileSystemEvent,
         .instanceMethods = {
             objc::unavailableInit(),
             {"path", &Self::path},
             {"eventID", &Self::eventID},
             {"initWithPath:flags:eventID:", &Self::initWithPath},
             {"flags", &Self::flags},
             {"itemWasModified", &Self::itemWasModified},
             {"itemMetadataWasModified", &Self::itemMetadataWasModified},
             {"itemFinderInfoWasModified", &Self::itemFinderInfoWasModified},
             {"itemOwnerWasChanged", &Self::itemOwnerWasChanged},
             {"itemExtendedAttributesWereModified", &Self::itemExtendedAttributesWereModified},
             {"itemWasCreated", &Self::itemWasCreated},
             {"itemWasRenamed", &Self::itemWasRenamed},
             {"itemWasRemoved", &Self::itemWasRemoved},
             {"itemIsFile", &Self::itemIsFile},
             {"itemIsDirectory", &Self::itemIsDirectory},
             {"itemIsSymlink", &Self::itemIsSymlink},
             {"isOwnEvent", &Self::isOwnEvent},
         });

void VXFileSystemEvent::initWithPath(std::string path, std::uint32_t flags, std::uint64_t eventID) {
  path_ = std::move(path);
  // The raw number is wrapped as it stands, so bits without a named flag survive and come back
  // from flags().
  flags_ = {flags};
  eventID_ = eventID;
}
