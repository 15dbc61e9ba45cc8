/*
 * Exposes a header image and ten custom field names to Objective-C callers. The init selector
 * takes ten separate optional strings and packs them into one array; getters generated in a loop
 * read that array back by position. C++ callers go through make, which runs the same initialiser,
 * so the check for an image applies on both routes.
 */
#include "CorvixNativeUI/UI/Specialized/Sort/DataModel/VXCorvaneSortSettingsViewControllerResources.h"

#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"

namespace {

using R = VXCorvaneSortSettingsViewControllerResources;
using Name = const std::optional<std::string>&;

std::vector<objc::MethodDef> methods() {
  std::vector<objc::MethodDef> list = {
      objc::unavailableInit(),
      {"initWithHeaderImage:customField1Name:customField2Name:customField3Name:customField4Name:customField5Name:"
       "customField6Name:customField7Name:customField8Name:customField9Name:customField10Name:",
       [](R& self, const objc::Ref<ns::Image>& image, Name n1, Name n2, Name n3, Name n4, Name n5, Name n6, Name n7,
          Name n8, Name n9, Name n10) {
         // A name the managed program leaves out reads as a field without a name.
         self.initWithHeaderImage(image, {n1.value_or(""), n2.value_or(""), n3.value_or(""), n4.value_or(""),
                                          n5.value_or(""), n6.value_or(""), n7.value_or(""), n8.value_or(""),
                                          n9.value_or(""), n10.value_or("")});
       }},
      {"headerImage", &R::headerImage},
  };
  // customField1Name … customField10Name.
  static const std::array<std::string, 10> getters = [] {
    // Static storage keeps the c_str() pointers handed out below valid after this function
    // returns. Index 0 gives "customField1Name" and index 9 "customField10Name".
    std::array<std::string, 10> names;
    for (std::size_t i = 0; i < names.size(); ++i) names[i] = "customField" + std::to_string(i + 1) + "Name";
    return names;
  }();
  using Getter = std::string (*)(const R&);
  // A lambda that captured an index would not convert to a plain function pointer, so each
  // position has its own. The order must match the getters, since the loop below pairs them by
  // index.
  static constexpr std::array<Getter, 10> readers = {
      [](const R& r) { return r.customFieldNames()[0]; }, [](const R& r) { return r.customFieldNames()[1]; },
      [](const R& r) { return r.customFieldNames()[2]; }, [](const R& r) { return r.customFieldNames()[3]; },
      [](const R& r) { return r.customFieldNames()[4]; }, [](const R& r) { return r.customFieldNames()[5]; },
      [](const R& r) { return r.customFieldNames()[6]; }, [](const R& r) { return r.customFieldNames()[7]; },
      [](const R& r) { return r.customFieldNames()[8]; }, [](const R& r) { return r.customFieldNames()[9]; },
  };
  for (std::size_t i = 0; i < readers.size(); ++i) list.push_back({getters[i].c_str(), readers[i]});
  return list;
}

}  // namespace

VX_CLASS(VXCorvaneSortSettingsViewControllerResources, .instanceMethods = methods());

objc::Ref<R> R::make(objc::Ref<ns::Image> headerImage, Names names) {
  auto resources = std::make_shared<R>();
  resources->initWithHeaderImage(std::move(headerImage), std::move(names));
  return resources;
}

// The image is checked before either member is assigned, so a refused call leaves the object as it
// was.
void R::initWithHeaderImage(objc::Ref<ns::Image> headerImage, Names names) {
  if (!headerImage)
    throw ns::Exception("NSInvalidArgumentException",
                        "-[VXCorvaneSortSettingsViewControllerResources initWithHeaderImage:…]: no header image");
  headerImage_ = std::move(headerImage);
  names_ = std::move(names);
}

std::optional<std::string> R::customFieldName(std::int32_t number) const {
  // Fields count from 1 and the array from 0: 3 reads names_[2], while 0 and 11 give nothing. An
  // unnamed field gives an empty string, not nothing.
  if (number < 1 || number > 10) return std::nullopt;
  return names_[static_cast<std::size_t>(number - 1)];
}
