/*
 * Registers the credential row with the class interface and sets its fields. make creates an empty
 * object and passes its arguments on to initWithID, the same method that the interface's
 * initialiser selector calls, so nil texts turn into "" by one path.
 */
#include "CorvixNativeUI/UI/Specialized/CredentialPicker/VXCredentialPickerWindowControllerCredential.h"

#include "Platform/ObjC/Registration.h"

using C = VXCredentialPickerWindowControllerCredential;

VX_CLASS(VXCredentialPickerWindowControllerCredential,
         .instanceMethods = {
             objc::unavailableInit(),
             {"initWithID:name:path:image:isFavorite:username:", &C::initWithID},
             {"id", &C::id},
             {"name", &C::name},
             {"path", &C::path},
             {"image", &C::image},
             {"isFavorite", &C::isFavorite},
             {"username", &C::username},
         });

objc::Ref<C> C::make(std::string id, std::string name, std::string path, const objc::Ref<ns::Image>& image,
                     bool isFavorite, std::string username) {
  auto credential = std::make_shared<C>();
  credential->initWithID(id, name, path, image, isFavorite, username);
  return credential;
}

void C::initWithID(const std::optional<std::string>& id, const std::optional<std::string>& name,
                   const std::optional<std::string>& path, const objc::Ref<ns::Image>& image, bool isFavorite,
                   const std::optional<std::string>& username) {
  id_ = id.value_or("");
  name_ = name.value_or("");
  path_ = path.value_or("");
  // The image may be nil and is stored as it comes, unlike the texts. It is a shared reference,
  // not a copy of the picture.
  image_ = image;
  isFavorite_ = isFavorite;
  username_ = username.value_or("");
}
