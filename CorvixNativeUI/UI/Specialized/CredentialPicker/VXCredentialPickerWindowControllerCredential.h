/*
 * Describes one selectable row of the picker's table. It is both an interface object, so that
 * callers can create it and hand it in, and a picker row, so that it can sit in one list with the
 * group headings. Values are set through initWithID and then read by the getters; there are no
 * separate setters.
 */
#pragma once

#include <optional>
#include <string>

#include "CorvixNativeUI/UI/Specialized/CredentialPicker/VXCredentialPickerWindowControllerRow.h"
#include "Platform/AppKit/Image.h"

// One credential the user may pick: identified by id, shown by name, user name and path.
class VXCredentialPickerWindowControllerCredential final : public objc::Object,
                                                           public VXCredentialPickerWindowControllerRow {
 public:
  static objc::Ref<VXCredentialPickerWindowControllerCredential> make(std::string id, std::string name, std::string path,
                                                                      const objc::Ref<ns::Image>& image, bool isFavorite,
                                                                      std::string username);
  OBJC_OBJECT
  // Nil texts read "".
  void initWithID(const std::optional<std::string>& id, const std::optional<std::string>& name,
                  const std::optional<std::string>& path, const objc::Ref<ns::Image>& image, bool isFavorite,
                  const std::optional<std::string>& username);

  // Neither uniqueness nor a non-empty value is checked here; a nil id reads "" like the other
  // texts.
  const std::string& id() const { return id_; }
  const std::string& name() const { return name_; }
  const std::string& path() const { return path_; }
  const objc::Ref<ns::Image>& image() const { return image_; }
  bool isFavorite() const { return isFavorite_; }
  const std::string& username() const { return username_; }

 private:
  std::string id_, name_, path_;
  objc::Ref<ns::Image> image_;
  bool isFavorite_ = false;
  std::string username_;
};
