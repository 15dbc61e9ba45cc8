#pragma once

#include "OnePasswordKit/Wrappers/OPKWrapper.h"

// A file attached to a 1Password item ("OPItemAttachment").
class OPKItemAttachment final : public OPKWrapper {
 public:
  static objc::Ref<OPKItemAttachment> make(objc::Value attachment);
  OBJC_OBJECT

  void initWithItemAttachment(objc::Value attachment) { setWrapped(std::move(attachment)); }
  const objc::Value& itemAttachment() const { return wrapped(); }

  objc::Value uuid() const { return forward("uuid"); }
  objc::Value filename() const { return forward("filename"); }
  bool isExternal() const { return booleanOf(forward("isExternal")); }
  bool isFolder() const { return booleanOf(forward("isFolder")); }
  objc::Value externalFileURL() const { return forward("externalFileURL"); }
  objc::Value contents() const { return forward("contents"); }
};
