/*
 * Wraps a finished bitmap as an image representation and stops the program if none is given.
 */
#include "Platform/AppKit/CIImageRep.h"

#include "Platform/Base/Fatal.h"
#include "Platform/ObjC/Registration.h"

namespace ns {

OBJC_CLASS(CIImageRep, "NSCIImageRep", .superclass = "NSImageRep");

objc::Ref<CIImageRep> CIImageRep::make(objc::Ref<const BitmapImageRep> rendering) {
  if (!rendering) fatal("CIImageRep: no rendering");
  auto rep = std::make_shared<CIImageRep>();
  // Read before the move below empties the argument.
  rep->setSize(rendering->size());
  rep->rendering_ = std::move(rendering);
  return rep;
}

}  // namespace ns
