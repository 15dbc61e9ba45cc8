#pragma once

#include <vector>

#include "OnePasswordKit/Wrappers/OPKField.h"
#include "OnePasswordKit/Wrappers/OPKWrapper.h"

// A section of a 1Password item's fields ("OPFieldSection").
class OPKFieldSection final : public OPKWrapper {
 public:
  static objc::Ref<OPKFieldSection> make(objc::Value fieldSection);
  OBJC_OBJECT

  void initWithFieldSection(objc::Value fieldSection) { setWrapped(std::move(fieldSection)); }
  const objc::Value& fieldSection() const { return wrapped(); }

  objc::Value nameOrUUID() const { return forward("name"); }
  objc::Value title() const { return forward("title"); }
  bool isEmpty() const { return booleanOf(forward("isEmpty")); }
  // The dictionaries of the "fields" list of the section's dictionary form; other entries are
  // skipped, and a missing list gives none.
  std::vector<objc::Ref<OPKField>> fields() const;
};
