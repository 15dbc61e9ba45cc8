// Every selector form of the image, pasteboard, menu, table, text-layout and font additions answers
// what its native form answers.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>

#include "CorvixNativeUI/Core/Extensions/BitmapImageRepAdditions.h"
#include "CorvixNativeUI/Core/Extensions/DataAdditions.h"
#include "CorvixNativeUI/Core/Extensions/ImageAdditions.h"
#include "CorvixNativeUI/Core/Extensions/PasteboardAdditions.h"
#include "CorvixNativeUI/Desktop/Extensions/AppKit/FontAdditions.h"
#include "CorvixNativeUI/Desktop/Extensions/AppKit/FontManagerAdditions.h"
#include "CorvixNativeUI/Desktop/Extensions/AppKit/LayoutManagerAdditions.h"
#include "CorvixNativeUI/Desktop/Extensions/AppKit/MenuAdditions.h"
#include "CorvixNativeUI/Desktop/Extensions/AppKit/MenuItemAdditions.h"
#include "CorvixNativeUI/Desktop/Extensions/AppKit/TableViewAdditions.h"
#include "Platform/AppKit/CIImageRep.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/TextStorage.h"
#include "Platform/Foundation/Base64.h"
#include "Platform/ObjC/Send.h"

namespace {

// Describes a representation by its pixel size, its point size and a digest of its PNG data, so
// that two separately made bitmaps compare equal when their contents match. A representation
// without a bitmap gets a fixed text instead of a digest, and two of those are told apart by their
// sizes alone.
std::string pixelsOf(const ns::ImageRep& rep) {
  const ns::BitmapImageRep* bitmap = dynamic_cast<const ns::BitmapImageRep*>(&rep);
  // A filtered representation is not a bitmap itself, so the first cast leaves null; the bitmap it
  // renders to is digested in its place.
  if (const auto* filtered = dynamic_cast<const ns::CIImageRep*>(&rep)) bitmap = &filtered->rendering();
  const std::string digest = bitmap ? vx_sha1(*bitmap->pngData()) : "drawn on demand";
  return fmt::format("{}x{} px {}x{} pt {}", rep.pixelsWide(), rep.pixelsHigh(), rep.size().width, rep.size().height,
                     digest);
}

// What a result shows of itself, so results of both forms compare by content.
std::string summary(const objc::Value& value) {
  // Nil has to be answered first and the plain kinds before the objects, because the code after
  // these checks dereferences value.object() without asking again.
  if (value.isNil()) return "nil";
  if (const auto* text = value.string()) return "text " + *text;
  if (const auto* data = value.data()) return "data " + vx_sha1(*data);
  if (value.isNumber()) return fmt::format("number {}", value.doubleValue());
  if (const auto* array = value.array()) {
    std::string out = "array";
    // Items are summarised by the same function, so nested arrays work too: the numbers 9 and 3 in
    // an array give "array number 9 number 3".
    for (const auto& item : *array) out += " " + summary(item);
    return out;
  }
  // Whatever gets this far is taken to be an object. A further plain kind of value needs its own
  // check above this line.
  const objc::Object* object = value.object()->get();
  if (const auto* rep = dynamic_cast<const ns::ImageRep*>(object)) return "rep " + pixelsOf(*rep);
  // Size and template flag alone would let images with different pixels pass as equal, so every
  // representation adds its own description, in order.
  if (const auto* image = dynamic_cast<const ns::Image*>(object)) {
    std::string out = fmt::format("image {}x{} template {}", image->size().width, image->size().height, image->isTemplate());
    for (const auto& rep : image->representations()) out += " / " + pixelsOf(*rep);
    return out;
  }
  // Compares the text and the number of attribute runs; the attributes themselves do not enter the
  // summary.
  if (const auto* attributed = dynamic_cast<const ns::AttributedString*>(object))
    return fmt::format("attributed {} runs {}", attributed->string(), attributed->attributeRuns().size());
  // Other objects are named by their address, so both forms must answer the very same object to
  // agree.
  return fmt::format("object {}", static_cast<const void*>(object));
}

// Builds one set of images, menu, font, table and text layout, then lists for each selector a
// native call and a call by selector on the same inputs. The loop at the end turns both results
// into text with summary and compares them. A new selector form needs only a new entry in the
// table.
TEST(DesktopAdditionsSelectorTests, EverySelectorFormAnswersAsItsNativeForm) {
  const objc::Value imageClass = objc::getClass("NSImage");
  // Two pixels of different colour, one opaque and one partly transparent, make the image uneven,
  // so a turned, mirrored or shifted result, or a lost alpha, changes the digest.
  auto bitmap = ns::BitmapImageRep::make(6, 4);
  bitmap->setPixel(1, 1, {200, 10, 10, 255});
  bitmap->setPixel(4, 2, {0, 0, 255, 100});
  const auto image = ns::Image::make({6, 4});
  image->addRepresentation(bitmap);
  const auto mask = vx_imageWithColor(ns::Color::black(), {2, 2}, 0);
  // Half transparent, so that laying it over the image mixes colours and does not simply replace
  // them.
  const auto overlay = vx_imageWithColor(ns::Color::make(0, 1, 0, 0.5), {3, 3}, 1);
  const auto tint = ns::Color::make(0.2, 0.4, 0.6, 1);
  // Dereferenced at once, so the image must have PNG data. The text serves as input for the case
  // that reads an image back from base64.
  const std::string base64 = *vx_base64EncodedPNGString(*image);
  // The selector form takes each size as an array of width and height, the native form as
  // ns::Size. Both lists must hold the same numbers, or the two calls would be asked for different
  // images.
  const objc::Array sizes{objc::Array{8.0, 8.0}, objc::Array{3.0, 2.0}};
  const std::vector<ns::Size> nativeSizes{{8, 8}, {3, 2}};
  const auto board = ns::Pasteboard::make();
  const auto menu = ns::Menu::make("M");
  // With automatic enabling on, the menu would decide for itself which items are enabled. Turned
  // off, the disabled state given to "B" below holds, and the search meets an item that cannot be
  // selected.
  menu->setAutoenablesItems(false);
  for (const char* title : {"A", "B", "C"}) menu->addItem(ns::MenuItem::make(title));
  menu->itemAtIndex(1)->setEnabled(false);
  const auto font = ns::Font::systemFont(12.5);
  const auto table = ns::TableView::make({0, 0, 100, 0});
  const auto scrollView = ns::ScrollView::make({0, 0, 100, 50});
  // The table becomes the document view, which gives it a visible part 50 high while its own
  // height is 0. It gets no columns and no data source here.
  scrollView->setDocumentView(table);
  const auto storage = ns::TextStorage::make("one\ntwo");
  const auto layout = ns::LayoutManager::make();
  const auto container = ns::TextContainer::make();
  // Storage, layout manager and container have to be linked before rectangles can be asked for:
  // the storage supplies the text and the container the space it is laid out in.
  layout->addTextContainer(container);
  storage->addLayoutManager(layout);

  // The selector text is the label of a failure; the calls are spelled out in the two functions.
  // They run only when the loop reaches the case, not while the table is built.
  struct Case {
    const char* selector;
    std::function<objc::Value()> native;
    std::function<objc::Value()> bySelector;
  };
  // Most functions capture the locals above by reference, so those objects must outlive the table.
  // Cases also share them, so one that changes its input has to work on a copy.
  const Case cases[] = {
      {"vx_pngData", [&] { return objc::to(vx_pngData(*image)); }, [&] { return objc::send(image, "vx_pngData"); }},
      {"vx_maskedImageWithOverlay:maskImage:imageSizes:",
       [&] { return objc::to(vx_maskedImageWithOverlay(*image, *overlay, *mask, nativeSizes)); },
       [&] { return objc::send(image, "vx_maskedImageWithOverlay:maskImage:imageSizes:", overlay, mask, sizes); }},
      {"vx_resizedImage:", [&] { return objc::to(vx_resizedImage(*image, {9, 3})); },
       [&] { return objc::send(image, "vx_resizedImage:", objc::Array{9.0, 3.0}); }},
      {"vx_copyWithSize:", [&] { return objc::to(vx_copyWithSize(*image, {9, 3})); },
       [&] { return objc::send(image, "vx_copyWithSize:", objc::Array{9.0, 3.0}); }},
      {"vx_imageWithMask:imageSizes:", [&] { return objc::to(vx_imageWithMask(*image, *mask, nativeSizes)); },
       [&] { return objc::send(image, "vx_imageWithMask:imageSizes:", mask, sizes); }},
      {"vx_imageWithOverlay:", [&] { return objc::to(vx_imageWithOverlay(*image, *overlay)); },
       [&] { return objc::send(image, "vx_imageWithOverlay:", overlay); }},
      {"vx_generatedBitmapImageRepresentation", [&] { return objc::to(vx_generatedBitmapImageRepresentation(*image)); },
       [&] { return objc::send(image, "vx_generatedBitmapImageRepresentation"); }},
      {"vx_tintedImageWithTintColor:", [&] { return objc::to(vx_tintedImage(*image, *tint)); },
       [&] { return objc::send(image, "vx_tintedImageWithTintColor:", tint); }},
      {"vx_dimmedImageWithAlpha:", [&] { return objc::to(vx_dimmedImage(*image, 0.3)); },
       [&] { return objc::send(image, "vx_dimmedImageWithAlpha:", 0.3); }},
      {"vx_invertedImage", [&] { return objc::to(vx_invertedImage(*image)); },
       [&] { return objc::send(image, "vx_invertedImage"); }},
      {"vx_setUniformSize:maintainAspectRatio:",
       [&] {
         // The call changes the image in place and answers nothing, so it works on a copy and the
         // copy's new size is the result compared. Changing the shared image would alter the input
         // of the cases after it.
         const auto copy = image->copy();
         vx_setUniformSize(*copy, 12, true);
         return objc::to(copy->size());
       },
       [&] {
         const auto copy = image->copy();
         objc::send(copy, "vx_setUniformSize:maintainAspectRatio:", 12.0, true);
         return objc::send(copy, "size");
       }},
      {"vx_base64EncodedPNGString", [&] { return objc::to(vx_base64EncodedPNGString(*image)); },
       [&] { return objc::send(image, "vx_base64EncodedPNGString"); }},
      {"NSImage vx_initWithBase64String:", [&] { return objc::to(vx_imageWithBase64String(base64)); },
       [&] { return objc::send(imageClass, "vx_initWithBase64String:", base64); }},
      {"vx_imageWithColor:size:cornerRadius:",
       [&] { return objc::to(vx_generatedBitmapImageRepresentation(*vx_imageWithColor(tint, {5, 5}, 2))); },
       [&] {
         // The image is turned into a bitmap before it is compared, in both forms. That way the
         // digest covers its pixels even if its own representation is only drawn on demand.
         const auto made = objc::send<objc::Ref<ns::Image>>(imageClass, "vx_imageWithColor:size:cornerRadius:", tint,
                                                            objc::Array{5.0, 5.0}, 2.0);
         return objc::to(vx_generatedBitmapImageRepresentation(*made));
       }},
      {"vx_imageWithNamed:bundle:", [&] { return objc::to(vx_imageWithNamed("none", *ns::Bundle::main())); },
       [&] { return objc::send(imageClass, "vx_imageWithNamed:bundle:", "none", ns::Bundle::main()); }},
      {"vx_imageWithNamed:bundle:isTemplate:",
       [&] { return objc::to(vx_imageWithNamed("none", *ns::Bundle::main(), true)); },
       [&] { return objc::send(imageClass, "vx_imageWithNamed:bundle:isTemplate:", "none", ns::Bundle::main(), true); }},
      {"NSBitmapImageRep vx_tintedImageRepresentationWithTintColor:",
       [&] { return objc::to(vx_tintedImageRepresentation(*bitmap, *tint)); },
       [&] { return objc::send(bitmap, "vx_tintedImageRepresentationWithTintColor:", tint); }},
      {"setVx_pngImageValue: / vx_pngImageValue",
       [&] {
         // The setter answers nothing, so each form writes the image and reads it back, and one
         // case covers setter and getter.
         vx_setPngImageValue(*board, image);
         return objc::to(vx_pngImageValue(*board));
       },
       [&] {
         objc::send(board, "setVx_pngImageValue:", image);
         return objc::send(board, "vx_pngImageValue");
       }},
      {"vx_indexOfNextSelectableItemStartingAtIndex:searchForward:",
       [&] { return objc::to(vx_indexOfNextSelectableItem(*menu, 0, true)); },
       [&] { return objc::send(menu, "vx_indexOfNextSelectableItemStartingAtIndex:searchForward:", 0, true); }},
      {"vx_imageSize", [] { return objc::to(vx_menuItemImageSize()); },
       [] { return objc::send(objc::getClass("NSMenuItem"), "vx_imageSize"); }},
      {"vx_attributedTitleForSelectionMenuItemWithTitle:subtitle:",
       [] { return objc::to(vx_attributedTitleForSelectionMenuItem("Server", "prod")); },
       [] {
         // Sent to the class object, because this is a class method and needs no menu item.
         return objc::send(objc::getClass("NSMenuItem"), "vx_attributedTitleForSelectionMenuItemWithTitle:subtitle:",
                           "Server", "prod");
       }},
      {"vx_humanReadableDescription", [&] { return objc::to(vx_humanReadableDescription(*font)); },
       [&] { return objc::send(font, "vx_humanReadableDescription"); }},
      {"vx_widthOfWCharacter", [&] { return objc::to(vx_widthOfWCharacter(*font)); },
       [&] { return objc::send(font, "vx_widthOfWCharacter"); }},
      {"vx_delegate", [] { return vx_delegate(*ns::FontManager::shared()); },
       [] { return objc::send(ns::FontManager::shared(), "vx_delegate"); }},
      {"vx_rectForRow:fittingBufferRowCount:", [&] { return objc::to(vx_rectForRow(*table, 0, 2)); },
       [&] { return objc::send(table, "vx_rectForRow:fittingBufferRowCount:", 0, 2); }},
      {"vx_rectsForCharacterRange:withinSelectedCharacterRange:inTextContainer:",
       [&] { return objc::to(vx_rectsForCharacterRange(*layout, {2, 3}, {0, 0}, container)); },
       [&] {
         // In "one\ntwo" the range {2, 3} covers "e", the line break and "t", so it spans two
         // lines.
         return objc::send(layout, "vx_rectsForCharacterRange:withinSelectedCharacterRange:inTextContainer:",
                           ns::Range{2, 3}, ns::Range{0, 0}, container);
       }},
  };
  for (const auto& c : cases) {
    // The native result is reduced to text before the selector form runs, so nothing the second
    // call does to shared objects can change it.
    const std::string native = summary(c.native());
    EXPECT_EQ(summary(c.bySelector()), native) << c.selector;
    EXPECT_NE(native, "") << c.selector;
  }
}

}  // namespace
