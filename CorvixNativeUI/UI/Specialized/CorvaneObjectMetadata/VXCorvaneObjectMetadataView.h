#pragma once

#include <string>

#include "CorvixNativeUI/Core/Localization/VXLocalizer.h"
#include "CorvixNativeUI/UI/Specialized/CorvaneObjectMetadata/VXCorvaneObjectMetadata.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/KeyedUnarchiver.h"

// The eight text fields, in the order they are made: name, capitalised name.
#define VX_CORVANE_OBJECT_METADATA_FIELDS(X)             \
  X(textFieldDateCreatedLabel, TextFieldDateCreatedLabel)   \
  X(textFieldDateCreated, TextFieldDateCreated)             \
  X(textFieldDateModifiedLabel, TextFieldDateModifiedLabel) \
  X(textFieldDateModified, TextFieldDateModified)           \
  X(textFieldCreatedByLabel, TextFieldCreatedByLabel)       \
  X(textFieldCreatedBy, TextFieldCreatedBy)                 \
  X(textFieldModifiedByLabel, TextFieldModifiedByLabel)     \
  X(textFieldModifiedBy, TextFieldModifiedBy)

// Shows who created and last changed a document object and when: "Created" and "Created by" on
// the upper row, "Modified" and "Modified by" on the lower one, in fixed frames (the view needs
// 480 by 57 points). A value too wide for its field is cut at its end; its tooltip holds it whole.
// Main thread only.
class VXCorvaneObjectMetadataView final : public ns::View {
 public:
  using Metadata = VXCorvaneObjectMetadata;

  VXCorvaneObjectMetadataView() = default;
  // Raises NSInvalidArgumentException without a localizer.
  static objc::Ref<VXCorvaneObjectMetadataView> make(ns::Rect frame, objc::Ref<VXLocalizer> localizer);
  OBJC_OBJECT

  void initWithFrame(ns::Rect frame, objc::Ref<VXLocalizer> localizer);
  // From an archive written by encodeWithCoder:; false when the coder is no keyed unarchiver.
  bool initWithCoder(const objc::Value& coder, objc::Ref<VXLocalizer> localizer);
  void encodeWithCoder(const objc::Ref<ns::KeyedArchiver>& coder) const;

  const objc::Ref<VXLocalizer>& localizer() const { NS_MAIN_THREAD_ONLY(); return localizer_; }
  // The labels keep the texts they were given when the view was made.
  void setLocalizer(objc::Ref<VXLocalizer> localizer);
  const objc::Ref<Metadata>& metadata() const { NS_MAIN_THREAD_ONLY(); return metadata_; }
  // Every assignment shows the values again; nil empties them.
  void setMetadata(const objc::Ref<Metadata>& metadata);

#define VX_FIELD_ACCESSOR(name, Name) \
  const objc::Ref<ns::TextField>& name() const { NS_MAIN_THREAD_ONLY(); return name##_; }
  VX_CORVANE_OBJECT_METADATA_FIELDS(VX_FIELD_ACCESSOR)
#undef VX_FIELD_ACCESSOR

  // A date as the values show it: the medium date and time of the process's locale and zone.
  static std::string formatted(ns::Date date);

 private:
  void buildFields();

  objc::Ref<VXLocalizer> localizer_;
  objc::Ref<Metadata> metadata_;
#define VX_FIELD_MEMBER(name, Name) objc::Ref<ns::TextField> name##_;
  VX_CORVANE_OBJECT_METADATA_FIELDS(VX_FIELD_MEMBER)
#undef VX_FIELD_MEMBER
};
