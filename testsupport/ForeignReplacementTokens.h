#pragma once

#include <optional>
#include <string>

#include "Platform/AppKit/Image.h"
#include "Platform/ObjC/ForeignObject.h"

// Token trees as the managed program hands them over: foreign tokens and token images, answering
// their properties as given (nil where a property is left out).
namespace ForeignReplacementTokens {

struct Fields {
  std::optional<std::string> displayName;
  std::optional<std::string> token;
  bool isSeparator = false;
  // A token image (see image()), or nil.
  objc::Value image;
  // An array of tokens, or nil.
  objc::Value children;
};

objc::Value make(Fields fields);
objc::Value token(const std::string& name, const std::string& text);
objc::Value separator();
objc::Value group(const std::string& name, objc::Array children);
// A token image whose picture is the image, or nil.
objc::Value image(const objc::Ref<ns::Image>& picture);
// A group that is its own child.
objc::Value cycle();

}  // namespace ForeignReplacementTokens
