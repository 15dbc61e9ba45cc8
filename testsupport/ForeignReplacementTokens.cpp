#include "testsupport/ForeignReplacementTokens.h"

#include <memory>

namespace ForeignReplacementTokens {

objc::Value make(Spec spec) {
  return objc::Value(objc::ForeignObject::make(
      {"VXReplacementToken"}, [spec = std::move(spec)](objc::Selector selector, std::span<const objc::Value>) {
        const std::string_view name = selector.name();
        const auto text = [](const std::optional<std::string>& value) { return value ? objc::Value(*value) : objc::Value(); };
        if (name == "displayName") return text(spec.displayName);
        if (name == "token") return text(spec.token);
        if (name == "isSeparator") return objc::Value(spec.isSeparator);
        if (name == "image") return spec.image;
        if (name == "children") return spec.children;
        return objc::Value();
      }));
}

objc::Value token(const std::string& name, const std::string& text) {
  Spec spec;
  spec.displayName = name;
  spec.token = text;
  return make(std::move(spec));
}

objc::Value separator() {
  Spec spec;
  spec.isSeparator = true;
  return make(std::move(spec));
}

objc::Value group(const std::string& name, objc::Array children) {
  Spec spec;
  spec.displayName = name;
  spec.children = std::move(children);
  return make(std::move(spec));
}

objc::Value image(const objc::Ref<ns::Image>& picture) {
  return objc::Value(objc::ForeignObject::make({"VXReplacementTokenImage"}, [picture](objc::Selector selector, std::span<const objc::Value>) {
    return selector.name() == "nsImage" && picture ? objc::Value(picture) : objc::Value();
  }));
}

objc::Value cycle() {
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
