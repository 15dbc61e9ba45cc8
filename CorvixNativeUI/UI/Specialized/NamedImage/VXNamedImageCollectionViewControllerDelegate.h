/*
 * Declares the icon library's delegate in one X-macro list: three messages report a choice and
 * return nothing, and the fourth asks whether an icon matches the search text and returns the
 * answer. The class members, the foreign adapter and the registration in the .cpp all read this
 * list, so a message is changed in one place. Each message passes the controller first, which lets
 * one delegate tell several libraries apart.
 */
#pragma once

#include <string>

#include "CorvixNativeUI/UI/Specialized/NamedImage/VXNamedImage.h"
#include "Platform/ObjC/Protocol.h"

// Only declared, because the controller's header includes this one and including it back would
// form a cycle.
class VXNamedImageCollectionViewController;

// Told of the icon library's choices, and the one who decides which icons match a search.
#define VX_NAMED_IMAGE_COLLECTION_VIEW_CONTROLLER_DELEGATE_PROTOCOL(X, C)                                   \
  X(C, void, namedImageCollectionViewControllerDidSelectNamedImage,                                          \
    "namedImageCollectionViewController:didSelectNamedImage:", , const objc::Ref<VXNamedImageCollectionViewController>&, \
    const objc::Ref<VXNamedImage>&)                                                                          \
  X(C, void, namedImageCollectionViewControllerResetImage, "namedImageCollectionViewControllerResetImage:", ,  \
    const objc::Ref<VXNamedImageCollectionViewController>&)                                                  \
  X(C, void, namedImageCollectionViewControllerBrowseFileSystem,                                             \
    "namedImageCollectionViewControllerBrowseFileSystem:", , const objc::Ref<VXNamedImageCollectionViewController>&) \
  X(C, bool, namedImageCollectionViewControllerNamedImageMatchesSearchString,                                \
    "namedImageCollectionViewController:namedImage:matchesSearchString:", ,                                  \
    const objc::Ref<VXNamedImageCollectionViewController>&, const objc::Ref<VXNamedImage>&, const std::string&)

class VXNamedImageCollectionViewControllerDelegate {
 public:
  virtual ~VXNamedImageCollectionViewControllerDelegate() = default;
  OBJC_PROTOCOL_MEMBERS(VX_NAMED_IMAGE_COLLECTION_VIEW_CONTROLLER_DELEGATE_PROTOCOL)
};

OBJC_FOREIGN_ADAPTER(VXNamedImageCollectionViewControllerDelegate,
                     VX_NAMED_IMAGE_COLLECTION_VIEW_CONTROLLER_DELEGATE_PROTOCOL)
