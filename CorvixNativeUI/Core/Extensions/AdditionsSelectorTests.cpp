// Every selector form of the string and data additions answers what its native form answers.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>

#include "CorvixNativeUI/Core/Extensions/DataAdditions.h"
#include "CorvixNativeUI/Core/Extensions/StringAdditions.h"
#include "CorvixNativeUI/Core/Extensions/StringEncodingAdditions.h"
#include "CorvixNativeUI/Core/Extensions/StringPathAdditions.h"
#include "Platform/AppKit/CIImageRep.h"
#include "Platform/AppKit/Pasteboard.h"
#include "Platform/CommonCrypto/Digest.h"
#include "Platform/Foundation/Base64.h"
#include "Platform/ObjC/Send.h"

namespace {

// Covers the pixel dimensions, the size the image reports and a hash of its PNG data, so two
// bitmaps with equal pixels but different sizes still differ.
std::string pixelDigest(const ns::BitmapImageRep& bitmap) {
  return fmt::format("{}x{} {}x{} {}", bitmap.pixelsWide(), bitmap.pixelsHigh(), bitmap.size().width,
                     bitmap.size().height, vx_sha1(*bitmap.pngData()));
}

// What a result shows of itself, so results of both forms compare by content.
std::string summary(const objc::Value& value) {
  // Has to come before the type checks, as nil has no object to look into. The word in front of
  // each kind keeps them apart: the text "nil" becomes "text nil" and does not equal a nil result.
  if (value.isNil()) return "nil";
  if (const auto* text = value.string()) return "text " + *text;
  // Written as hexadecimal so that bytes which are no printable text stay readable in a failure
  // message.
  if (const auto* data = value.data()) return "data " + ns::hexString(data->bytes());
  if (value.isNumber()) return "number " + std::to_string(value.uint64Value());
  if (const auto* array = value.array()) {
    std::string out = "array";
    // Recurses into the items and keeps their order, so a sorted and an unsorted list of the same
    // items give different summaries.
    for (const auto& item : *array) out += " " + summary(item);
    return out;
  }
  // The raw pointer is only borrowed; the value passed in keeps the object alive while the casts
  // below try the known types in turn.
  const objc::Object* object = value.object()->get();
  if (const auto* url = dynamic_cast<const ns::URL*>(object)) return "url " + url->absoluteString();
  if (const auto* bitmap = dynamic_cast<const ns::BitmapImageRep*>(object)) return "bitmap " + pixelDigest(*bitmap);
  // This kind is compared through its rendering, so the digest sees the pixels that result from
  // the filter.
  if (const auto* filtered = dynamic_cast<const ns::CIImageRep*>(object))
    return "filtered " + pixelDigest(filtered->rendering());
  // Only the size and the number of representations count here; two images of equal size with
  // different pixels would give the same summary.
  if (const auto* image = dynamic_cast<const ns::Image*>(object))
    return fmt::format("image {}x{} reps {}", image->size().width, image->size().height, image->representations().size());
  // Compares the text and the number of runs but not the attributes in them.
  if (const auto* attributed = dynamic_cast<const ns::AttributedString*>(object))
    return fmt::format("attributed {} runs {}", attributed->string(), attributed->attributeRuns().size());
  // Without this failure, two results of an unknown type would both give the empty text and pass
  // as equal. A new kind of result therefore needs its own branch above.
  ADD_FAILURE() << "no summary for " << objc::description(value);
  return "";
}

TEST(AdditionsSelectorTests, EverySelectorFormAnswersAsItsNativeForm) {
  // The class itself is the receiver for the selectors that need no instance, such as vx_empty and
  // vx_fromPasteboard.
  const objc::Value string = objc::getClass("NSString");
  // A real 3 by 2 bitmap made here serves both as Base64 text and, decoded again, as data, so the
  // image rows need no file.
  const std::string png = ns::base64Encode(*ns::BitmapImageRep::make(3, 2)->pngData());
  const ns::Data pngData = *ns::base64Decode(png, false);
  // A selector call takes the size as an array of two numbers, where the native form takes a size
  // value; 5.5 also puts a fractional width through that conversion.
  const objc::Array size{5.5, 4.0};
  const auto tint = ns::Color::make(0.2, 0.4, 0.6, 1);
  // Holds a bold part followed by a plain one, so the number of runs says something. The raw
  // literal keeps the backslashes.
  const std::string rtf = R"({\rtf1 {\b x} y})";

  struct Case {
    // Only a label for the failure message, which is why some rows add a remark such as "(no
    // RTF)"; the selector actually sent stands in the row's second function.
    const char* selector;
    // Both forms are functions so that they run in the loop, row by row, and not while the table
    // is built. The pasteboard rows need this: the row that reads the pasteboard comes after the
    // one that fills it.
    std::function<objc::Value()> native;
    std::function<objc::Value()> bySelector;
  };
  const Case cases[] = {
      {"vx_fileURL", [] { return objc::to(vx_fileURL("/tmp")); }, [] { return objc::send(objc::Value("/tmp"), "vx_fileURL"); }},
      {"vx_directoryURL", [] { return objc::to(vx_directoryURL("/tmp/f")); },
       [] { return objc::send(objc::Value("/tmp/f"), "vx_directoryURL"); }},
      {"vx_empty", [] { return objc::to(vx_empty()); }, [&] { return objc::send(string, "vx_empty"); }},
      {"vx_rtfAttributedString", [&] { return objc::to(vx_rtfAttributedString(rtf)); },
       [&] { return objc::send(objc::Value(rtf), "vx_rtfAttributedString"); }},
      {"vx_rtfAttributedString (no RTF)", [] { return objc::to(vx_rtfAttributedString("plain")); },
       [] { return objc::send(objc::Value("plain"), "vx_rtfAttributedString"); }},
      {"vx_availableStringEncodingsSortedByName: NO", [] { return objc::to(vx_availableStringEncodings(false)); },
       [&] { return objc::send(string, "vx_availableStringEncodingsSortedByName:", false); }},
      {"vx_availableStringEncodingsSortedByName: YES", [] { return objc::to(vx_availableStringEncodings(true)); },
       [&] { return objc::send(string, "vx_availableStringEncodingsSortedByName:", true); }},
      {"NSString vx_sha1", [] { return objc::to(vx_sha1(std::string_view("abc"))); },
       [] { return objc::send(objc::Value("abc"), "vx_sha1"); }},
      {"vx_bitmapImageRepresentationFromBase64", [&] { return objc::to(vx_bitmapImageRepresentationFromBase64(png)); },
       [&] { return objc::send(objc::Value(png), "vx_bitmapImageRepresentationFromBase64"); }},
      {"vx_imageFromBase64", [&] { return objc::to(vx_imageFromBase64(png)); },
       [&] { return objc::send(objc::Value(png), "vx_imageFromBase64"); }},
      {"vx_imageFromBase64 (no image)", [] { return objc::to(vx_imageFromBase64("eA==")); },
       [] { return objc::send(objc::Value("eA=="), "vx_imageFromBase64"); }},
      {"vx_copyToPasteboard",
       [] {
         // Copying gives nothing to compare, so both forms read the pasteboard back and that text
         // is compared.
         vx_copyToPasteboard("native");
         return objc::to(ns::Pasteboard::general()->stringForType(ns::PasteboardTypeString));
       },
       [] {
         objc::send(objc::Value("native"), "vx_copyToPasteboard");
         return objc::to(ns::Pasteboard::general()->stringForType(ns::PasteboardTypeString));
       }},
      {"vx_fromPasteboard", [] { return objc::to(vx_fromPasteboard()); },
       [&] { return objc::send(string, "vx_fromPasteboard"); }},
      {"NSData vx_sha1", [] { return objc::to(vx_sha1(ns::Data::fromString("abc"))); },
       [] { return objc::send(ns::Data::fromString("abc"), "vx_sha1"); }},
      {"vx_md5", [] { return objc::to(vx_md5(ns::Data::fromString("abc"))); },
       [] { return objc::send(ns::Data::fromString("abc"), "vx_md5"); }},
      {"vx_md5String", [] { return objc::to(vx_md5String(ns::Data())); },
       [] { return objc::send(ns::Data(), "vx_md5String"); }},
      {"vx_resizedImageRepresentationWithSize:", [&] { return objc::to(vx_resizedImageRepresentation(pngData, {5.5, 4})); },
       [&] { return objc::send(pngData, "vx_resizedImageRepresentationWithSize:", size); }},
      {"vx_tintedImageRepresentationWithTintColor:", [&] { return objc::to(vx_tintedImageRepresentation(pngData, *tint)); },
       [&] { return objc::send(pngData, "vx_tintedImageRepresentationWithTintColor:", tint); }},
      {"vx_tintedImageRepresentationWithTintColor: (no image)",
       [&] { return objc::to(vx_tintedImageRepresentation(ns::Data::fromString("x"), *tint)); },
       [&] { return objc::send(ns::Data::fromString("x"), "vx_tintedImageRepresentationWithTintColor:", tint); }},
  };
  // Compares summaries and not objects, since the two calls may build separate objects with the
  // same content.
  for (const auto& c : cases) EXPECT_EQ(summary(c.bySelector()), summary(c.native())) << c.selector;

  // A new unique text on every read, by either form.
  const auto bySelector = objc::send<std::string>(string, "vx_globallyUniqueString");
  // Two reads never agree, so this selector cannot be a row of the table, which expects equal
  // answers; against the native form only the length is compared.
  EXPECT_NE(bySelector, objc::send<std::string>(string, "vx_globallyUniqueString"));
  EXPECT_EQ(bySelector.size(), vx_globallyUniqueString().size());
}

}  // namespace
