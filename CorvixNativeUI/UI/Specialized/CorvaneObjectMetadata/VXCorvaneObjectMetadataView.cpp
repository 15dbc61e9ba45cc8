/*
 * Builds and fills a view of four labels and four values that describe a document object. Both
 * initializers check the localizer, set the frame and call `buildFields`, which translates the
 * labels once; `setMetadata` then writes the values and their tooltips. An archive carries just
 * the frame, so a decoded view gets its labels from the localizer at hand and starts without
 * metadata.
 */
#include "CorvixNativeUI/UI/Specialized/CorvaneObjectMetadata/VXCorvaneObjectMetadataView.h"

#include <unicode/datefmt.h>
#include <unicode/locid.h>

#include <memory>

#include "CorvixNativeUI/Core/Localization/VXBundleLocalizer.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"

namespace {

using V = VXCorvaneObjectMetadataView;

// Shared by `encodeWithCoder` and `initWithCoder`; the order is x, y, width, height, and changing
// a key makes older archives lose that number.
constexpr const char* frameKeys[] = {"NSFrameX", "NSFrameY", "NSFrameWidth", "NSFrameHeight"};

objc::Ref<VXLocalizer> mainLocalizer() { return VXBundleLocalizer::main(); }

std::vector<objc::MethodDef> methods() {
  return {
      {"initWithFrame:localizer:", &V::initWithFrame},
      {"initWithFrame:", [](V& self, ns::Rect frame) { self.initWithFrame(frame, mainLocalizer()); }},
      {"initWithCoder:localizer:",
       [](V& self, const objc::Value& coder, const objc::Ref<VXLocalizer>& localizer) {
         // A refused coder becomes nil for the sender, as Objective-C initializers report failure.
         return self.initWithCoder(coder, localizer) ? objc::Value(self.self()) : objc::Value();
       }},
      {"initWithCoder:",
       [](V& self, const objc::Value& coder) {
         return self.initWithCoder(coder, mainLocalizer()) ? objc::Value(self.self()) : objc::Value();
       }},
      {"encodeWithCoder:", &V::encodeWithCoder},
      {"localizer", &V::localizer},
      {"setLocalizer:", &V::setLocalizer},
      {"metadata", &V::metadata},
      {"setMetadata:", &V::setMetadata},
  };
}

// Passes the localizer through or raises with the selector's name, so callers can check and assign
// in one statement and keep their old value when it throws.
objc::Ref<VXLocalizer> checked(objc::Ref<VXLocalizer> localizer, const char* selector) {
  if (!localizer)
    throw ns::Exception("NSInvalidArgumentException", std::string("-[VXCorvaneObjectMetadataView ") + selector + "]: no localizer");
  return localizer;
}

// Created on first use rather than while the program loads, then shared by the fields of every
// view; the font below works the same way.
const objc::Ref<ns::Color>& textColor() {
  static const objc::Ref<ns::Color> color = ns::Color::system("secondaryLabelColor");
  return color;
}

const objc::Ref<ns::Font>& font() {
  static const objc::Ref<ns::Font> small = ns::Font::systemFont(ns::Font::smallSystemFontSize);
  return small;
}

}  // namespace

VX_CLASS(VXCorvaneObjectMetadataView, .superclass = "NSView", .instanceMethods = methods());

objc::Ref<V> V::make(ns::Rect frame, objc::Ref<VXLocalizer> localizer) {
  auto view = std::make_shared<V>();
  view->initWithFrame(frame, std::move(localizer));
  return view;
}

void V::initWithFrame(ns::Rect frame, objc::Ref<VXLocalizer> localizer) {
  NS_MAIN_THREAD_ONLY();
  localizer_ = checked(std::move(localizer), "initWithFrame:localizer:");
  setFrame(frame);
  buildFields();
}

bool V::initWithCoder(const objc::Value& coder, objc::Ref<VXLocalizer> localizer) {
  NS_MAIN_THREAD_ONLY();
  // Checked before the coder, so a missing localizer raises even when the coder would have been
  // refused with false.
  localizer = checked(std::move(localizer), "initWithCoder:localizer:");
  const objc::Id* object = coder.object();
  const auto unarchiver = object ? std::dynamic_pointer_cast<ns::KeyedUnarchiver>(*object) : nullptr;
  if (!unarchiver) return false;
  // Assigned after the coder is known to be usable, so a false return leaves the view as it was.
  localizer_ = std::move(localizer);
  setFrame({unarchiver->decodeDouble(frameKeys[0]), unarchiver->decodeDouble(frameKeys[1]),
            unarchiver->decodeDouble(frameKeys[2]), unarchiver->decodeDouble(frameKeys[3])});
  buildFields();
  return true;
}

void V::encodeWithCoder(const objc::Ref<ns::KeyedArchiver>& coder) const {
  NS_MAIN_THREAD_ONLY();
  if (!coder) throw ns::Exception("NSInvalidArgumentException", "-[VXCorvaneObjectMetadataView encodeWithCoder:]: no coder");
  const auto f = frame();
  coder->encodeDouble(f.origin.x, frameKeys[0]);
  coder->encodeDouble(f.origin.y, frameKeys[1]);
  coder->encodeDouble(f.size.width, frameKeys[2]);
  coder->encodeDouble(f.size.height, frameKeys[3]);
}

// Needs `localizer_` to be set and must run once per view: it adds subviews without removing
// earlier ones, so a second run would leave sixteen.
void V::buildFields() {
  // The colon is added after the translation, so the key is "Created", not "Created:".
  const auto label = [&](const char* key) { return localizer_->localize(key) + ":"; };
  const auto make = [&](ns::Rect frame, std::string text, ns::TextAlignment alignment) {
    auto field = ns::TextField::make(frame);
    field->setBordered(false);
    field->setDrawsBackground(false);
    field->setTextColor(textColor());
    field->setFont(font());
    field->setSelectable(false);
    field->setEditable(false);
    field->setStringValue(std::move(text));
    field->setAlignment(alignment);
    field->textFieldCell()->setUsesSingleLineMode(true);
    field->setLineBreakMode(ns::ParagraphStyle::LineBreakMode::byTruncatingTail);
    addSubview(field);
    return field;
  };
  using A = ns::TextAlignment;
  // Labels span 12 to 101 and 247 to 336, values 115 to 245 and 350 to 480. The upper row ends at
  // 40 + 17 = 57. The order of these calls is also the subview order.
  textFieldDateCreatedLabel_ = make({12, 40, 89, 17}, label("Created"), A::right);
  textFieldDateCreated_ = make({115, 40, 130, 17}, "", A::natural);
  textFieldDateModifiedLabel_ = make({12, 20, 89, 17}, label("Modified"), A::right);
  textFieldDateModified_ = make({115, 20, 130, 17}, "", A::natural);
  textFieldCreatedByLabel_ = make({247, 40, 89, 17}, label("Created by"), A::right);
  textFieldCreatedBy_ = make({350, 40, 130, 17}, "", A::natural);
  textFieldModifiedByLabel_ = make({247, 20, 89, 17}, label("Modified by"), A::right);
  textFieldModifiedBy_ = make({350, 20, 130, 17}, "", A::natural);
}

void V::setLocalizer(objc::Ref<VXLocalizer> localizer) {
  NS_MAIN_THREAD_ONLY();
  localizer_ = checked(std::move(localizer), "setLocalizer:");
}

void V::setMetadata(const objc::Ref<Metadata>& metadata) {
  NS_MAIN_THREAD_ONLY();
  metadata_ = metadata;
  // A view made without an initializer has no fields to fill.
  if (!textFieldDateCreated_) return;
  const auto show = [](const objc::Ref<ns::TextField>& field, const std::string& text) {
    field->setStringValue(text);
    field->setToolTip(text);
  };
  // Each value is replaced, also by an empty text when there is no metadata, so nothing of the
  // previous record stays behind in a field or tooltip.
  show(textFieldDateCreated_, metadata ? formatted(metadata->dateCreated()) : "");
  show(textFieldCreatedBy_, metadata ? metadata->createdBy() : "");
  show(textFieldDateModified_, metadata ? formatted(metadata->dateModified()) : "");
  show(textFieldModifiedBy_, metadata ? metadata->modifiedBy() : "");
}

std::string V::formatted(ns::Date date) {
  // Made anew on each call, so a changed default locale or time zone shows at the next assignment.
  const std::unique_ptr<icu::DateFormat> formatter(icu::DateFormat::createDateTimeInstance(
      icu::DateFormat::kMedium, icu::DateFormat::kMedium, icu::Locale::getDefault()));
  if (!formatter) return "";
  icu::UnicodeString text;
  // ICU counts milliseconds since 1970 and the date gives seconds: 1772546709 becomes
  // 1772546709000.
  formatter->format(date.timeIntervalSince1970() * 1000.0, text);
  std::string result;
  text.toUTF8String(result);
  return result;
}
