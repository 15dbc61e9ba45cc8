#pragma once

#include <cstdint>

#include "OnePasswordKit/Wrappers/OPKWrapper.h"
#include "Platform/AppKit/Image.h"

// A 1Password item category ("OPCategory").
class OPKCategory final : public OPKWrapper {
 public:
  static objc::Ref<OPKCategory> make(objc::Value category);
  OBJC_OBJECT

  void initWithCategory(objc::Value category) { setWrapped(std::move(category)); }
  const objc::Value& category() const { return wrapped(); }

  objc::Value uuid() const { return forward("uuid"); }
  std::uint64_t oid() const { return unsignedOf(forward("oid")); }
  objc::Value detailIcon() const { return forward("detailIcon"); }
  objc::Value listIcon() const { return forward("listIcon"); }
  objc::Value menuIcon() const { return forward("menuIcon"); }
  std::uint64_t displayOrder() const { return unsignedOf(forward("displayOrder")); }
  objc::Value pluralName() const { return forward("localizedPluralName"); }
  objc::Value singularName() const { return forward("localizedSingularName"); }
  // The icon for the standard background style, else the plain source icon, else nothing.
  objc::Value sourceIcon() const;
  // The system folder at 16 x 16 with the source icon darkened onto its middle.
  objc::Ref<ns::Image> generatedFolderIcon() const;
  // 1Password's ordering of the two categories: -1, 0 or 1.
  std::int64_t compare(const objc::Ref<OPKCategory>& other) const;
};
