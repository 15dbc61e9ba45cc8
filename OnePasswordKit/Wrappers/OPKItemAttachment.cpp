#include "OnePasswordKit/Wrappers/OPKItemAttachment.h"

#include "Platform/ObjC/Registration.h"

VX_CLASS(OPKItemAttachment,
         .instanceMethods = {
             {"initWithItemAttachment:", &OPKItemAttachment::initWithItemAttachment},
             {"itemAttachment", &OPKItemAttachment::itemAttachment},
             {"uuid", &OPKItemAttachment::uuid},
             {"filename", &OPKItemAttachment::filename},
             {"isExternal", &OPKItemAttachment::isExternal},
             {"isFolder", &OPKItemAttachment::isFolder},
             {"externalFileURL", &OPKItemAttachment::externalFileURL},
             {"contents", &OPKItemAttachment::contents},
         });

objc::Ref<OPKItemAttachment> OPKItemAttachment::make(objc::Value attachment) {
  auto wrapper = std::make_shared<OPKItemAttachment>();
  wrapper->initWithItemAttachment(std::move(attachment));
  return wrapper;
}
