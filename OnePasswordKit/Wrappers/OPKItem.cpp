#include "OnePasswordKit/Wrappers/OPKItem.h"

#include "OnePasswordKit/Wrappers/OPKLogin.h"
#include "Platform/ObjC/Registration.h"

VX_CLASS(OPKItem,
         .instanceMethods = {
             {"initWithItem:", &OPKItem::initWithItem},
             {"item", &OPKItem::item},
             {"uuid", &OPKItem::uuid},
             {"title", &OPKItem::title},
             {"username", &OPKItem::username},
             {"password", &OPKItem::password},
             {"tags", &OPKItem::tags},
             {"hasCustomIcon", &OPKItem::hasCustomIcon},
             {"isFavorite", &OPKItem::isFavorite},
             {"miniIcon", &OPKItem::miniIcon},
             {"listIcon", &OPKItem::listIcon},
             {"detailIcon", &OPKItem::detailIcon},
             {"displayOrder", &OPKItem::displayOrder},
             {"notes", &OPKItem::notes},
             {"url", &OPKItem::url},
             {"fieldSections", &OPKItem::fieldSections},
             {"attachments", &OPKItem::attachments},
             {"convertToLogin", &OPKItem::convertToLogin},
         });

objc::Ref<OPKItem> OPKItem::make(objc::Value item) {
  auto wrapper = std::make_shared<OPKItem>();
  wrapper->initWithItem(std::move(item));
  return wrapper;
}

objc::Ref<ns::URL> OPKItem::url() const {
  const objc::Value text = forward("URLString");
  return text.string() ? ns::URL::withString(*text.string()) : nullptr;
}

std::vector<objc::Ref<OPKFieldSection>> OPKItem::fieldSections() const {
  return wrapEach<OPKFieldSection>(forward("fieldSections"));
}

std::vector<objc::Ref<OPKItemAttachment>> OPKItem::attachments() const {
  if (!booleanOf(forward("attachmentsLoaded"))) return {};
  return wrapEach<OPKItemAttachment>(forward("attachments"));
}

objc::Ref<OPKLogin> OPKItem::convertToLogin() const {
  objc::Value login = forward("convertToLogin");
  if (!login.object()) return nullptr;
  return OPKLogin::make(std::move(login));
}
