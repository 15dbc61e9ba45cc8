/*
 * Builds foreign objects whose properties are answered by a closure that compares selector names,
 * so a test can feed token trees to code that reads them by message. The token, separator and
 * group builders fill a Fields and pass it to make, while the picture and the cyclic group supply
 * handlers of their own.
 */
#include "testsupport/ForeignReplacementTokens.h"

#include <memory>

namespace ForeignReplacementTokens {

objc::Value make(Fields fields) {
  // The handler owns the moved-in fields, so its answers outlast this call. Unset text and unknown
  // selectors give nil, but isSeparator is answered even when false.
  return objc::Value(objc::ForeignObject::make(
      {"VXReplacementToken"}, [fields = std::move(fields)](objc::Selector selector, std::span<const objc::Value>) {
        const std::string_view name = selector.name();
        const auto text = [](const std::optional<std::string>& value) { return value ? objc::Value(*value) : objc::Value(); };
        if (name == "displayName") return text(fields.displayName);
        if (name == "token") return text(fields.token);
        if (name == "isSeparator") return objc::Value(fields.isSeparator);
        if (name == "image") return fields.image;
        if (name == "children") return fields.children;
        return objc::Value();
      }));
}

objc::Value token(const std::string& name, const std::string& text) {
  Fields fields;
  fields.displayName = name;
  fields.token = text;
  return make(std::move(fields));
}

objc::Value separator() {
  Fields fields;
  fields.isSeparator = true;
  return make(std::move(fields));
}

objc::Value group(const std::string& name, objc::Array children) {
  Fields fields;
  fields.displayName = name;
  fields.children = std::move(children);
  return make(std::move(fields));
}

objc::Value image(const objc::Ref<ns::Image>& picture) {
  return objc::Value(objc::ForeignObject::make({"VXReplacementTokenImage"}, [picture](objc::Selector selector, std::span<const objc::Value>) {
    return selector.name() == "nsImage" && picture ? objc::Value(picture) : objc::Value();
  }));
}

objc::Value cycle() {
  // The handler needs the object before it exists, so it shares a slot that is filled after make.
  // The slot is weak because a strong reference would make the object keep itself alive.
  auto self = std::make_shared<std::weak_ptr<objc::ForeignObject>>();
  auto object = objc::ForeignObject::make({"VXReplacementToken"}, [self](objc::Selector selector, std::span<const objc::Value>) {
    if (selector.name() == "displayName") return objc::Value("Loop");
    if (selector.name() == "children") return objc::Value(objc::Array{objc::Value(self->lock())});
    return objc::Value();
  });
  *self = object;
  return objc::Value(object);
}

}  // namespace ForeignReplacementTokens
