/*
 * Saves views, cells and images to a keyed archive and restores them, each write function and its
 * read partner agreeing on the same key names. The three category registrations connect these
 * functions to the runtime's coding messages. A view writes its own settings and, when it is a
 * control, its cell; a cell writes the common settings first and then picks the helper for its
 * kind by dynamic type. A frame, size or cell that does not fit leaves the receiver's own in
 * place. Decoding an image may yield a different object from the one that received the message.
 */
#include "Platform/AppKit/Archiving.h"

#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/ButtonCell.h"
#include "Platform/AppKit/Control.h"
#include "Platform/AppKit/ImageCell.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/TextFieldCell.h"

namespace ns {
namespace {

// Null stands for two cases alike: the key holds no object, or it holds one of another class. A
// cell stored under NSImage therefore makes decodeAs<Image> return null, and readButtonCell passes
// that null to setImage.
template <class T>
objc::Ref<T> decodeAs(KeyedUnarchiver& coder, const std::string& key) {
  // Kept in a named local because object() returns a pointer, which must still be valid at the
  // cast below.
  const objc::Value value = coder.decodeObject(key);
  const objc::Id* object = value.object();
  return object ? std::dynamic_pointer_cast<T>(*object) : nullptr;
}

// A missing or non-text value gives nullopt, which stays distinct from an empty text. Callers
// whose setter needs a plain string fold both into "" with value_or.
std::optional<std::string> decodeString(KeyedUnarchiver& coder, const std::string& key) {
  const objc::Value value = coder.decodeObject(key);
  if (const auto* text = value.string()) return *text;
  return std::nullopt;
}

// A value the coder cannot encode is left out without an error, and the rest of the cell is still
// written. The reader must therefore accept that the key is absent.
void encodeIfPossible(KeyedArchiver& coder, const objc::Value& value, const std::string& key) {
  if (coder.canEncode(value)) coder.encodeObject(value, key);
}

// An empty text is written but a missing one is not, so decodeString later gives "" for the first
// and nullopt for the second.
void encodeOptional(KeyedArchiver& coder, const std::optional<std::string>& text, const std::string& key) {
  if (text) coder.encodeObject(objc::Value(*text), key);
}

void writeButtonCell(const ButtonCell& cell, KeyedArchiver& coder) {
  coder.encodeInteger(static_cast<std::int64_t>(cell.buttonType()), "NSButtonType");
  coder.encodeObject(objc::Value(cell.image()), "NSImage");
  coder.encodeObject(objc::Value(cell.alternateImage()), "NSAlternateImage");
  coder.encodeObject(objc::Value(cell.alternateTitle()), "NSAlternateContents");
  coder.encodeObject(objc::Value(cell.keyEquivalent()), "NSKeyEquivalent");
  // The mask passes through a signed integer and is cast back on reading, which keeps its bits: a
  // mask of 2^63 is stored as -2^63 and returns as 2^63.
  coder.encodeInteger(static_cast<std::int64_t>(cell.keyEquivalentModifierMask()), "NSKeyEquivalentModifierMask");
  coder.encodeInteger(static_cast<std::int64_t>(cell.imageScaling()), "NSImageScaling");
  coder.encodeInteger(static_cast<std::int64_t>(cell.imagePosition()), "NSImagePosition");
  coder.encodeBool(cell.imageDimsWhenDisabled(), "NSImageDimsWhenDisabled");
  coder.encodeBool(cell.isTransparent(), "NSTransparent");
  encodeIfPossible(coder, cell.sound(), "NSSound");
  coder.encodeInteger(static_cast<std::int64_t>(cell.showsStateBy()), "NSShowsStateBy");
  coder.encodeInteger(static_cast<std::int64_t>(cell.highlightsBy()), "NSHighlightsBy");
  coder.encodeBool(cell.isBezeled(), "NSBezeled");
  coder.encodeBool(cell.isBordered(), "NSBordered");
  coder.encodeInteger(static_cast<std::int64_t>(cell.bezelStyle()), "NSBezelStyle");
  coder.encodeBool(cell.showsBorderOnlyWhileMouseInside(), "NSShowsBorderOnlyWhileMouseInside");
}

// The type is applied before the individual settings, so if its setter changes any of them, the
// archived values still win. Keep it first when adding keys.
void readButtonCell(ButtonCell& cell, KeyedUnarchiver& coder) {
  const auto type = coder.decodeInteger("NSButtonType");
  // Only numbers inside the enumeration are cast; -1, or one past the last type, leaves the cell's
  // current type. An enumerator added after multiLevelAccelerator would need this limit moved, or
  // it would be ignored on reading.
  if (type >= 0 && type <= static_cast<std::int64_t>(ButtonType::multiLevelAccelerator))
    cell.setButtonType(static_cast<ButtonType>(type));
  cell.setImage(decodeAs<Image>(coder, "NSImage"));
  cell.setAlternateImage(decodeAs<Image>(coder, "NSAlternateImage"));
  cell.setAlternateTitle(decodeString(coder, "NSAlternateContents").value_or(""));
  cell.setKeyEquivalent(decodeString(coder, "NSKeyEquivalent").value_or(""));
  cell.setKeyEquivalentModifierMask(static_cast<std::uint64_t>(coder.decodeInteger("NSKeyEquivalentModifierMask")));
  cell.setImageScaling(static_cast<std::uint64_t>(coder.decodeInteger("NSImageScaling")));
  cell.setImagePosition(static_cast<std::uint64_t>(coder.decodeInteger("NSImagePosition")));
  cell.setImageDimsWhenDisabled(coder.decodeBool("NSImageDimsWhenDisabled"));
  cell.setTransparent(coder.decodeBool("NSTransparent"));
  cell.setSound(coder.decodeObject("NSSound"));
  cell.setShowsStateBy(static_cast<std::uint64_t>(coder.decodeInteger("NSShowsStateBy")));
  cell.setHighlightsBy(static_cast<std::uint64_t>(coder.decodeInteger("NSHighlightsBy")));
  cell.setBezeled(coder.decodeBool("NSBezeled"));
  cell.setBordered(coder.decodeBool("NSBordered"));
  cell.setBezelStyle(static_cast<std::uint64_t>(coder.decodeInteger("NSBezelStyle")));
  cell.setShowsBorderOnlyWhileMouseInside(coder.decodeBool("NSShowsBorderOnlyWhileMouseInside"));
}

void writeTextFieldCell(const TextFieldCell& cell, KeyedArchiver& coder) {
  encodeOptional(coder, cell.placeholderString(), "NSPlaceholderString");
  coder.encodeBool(cell.isEditable(), "NSEditable");
  coder.encodeBool(cell.isSelectable(), "NSSelectable");
  coder.encodeBool(cell.isBezeled(), "NSBezeled");
  coder.encodeBool(cell.isBordered(), "NSBordered");
  coder.encodeBool(cell.drawsBackground(), "NSDrawsBackground");
  coder.encodeBool(cell.wraps(), "NSWraps");
  coder.encodeBool(cell.usesSingleLineMode(), "NSUsesSingleLineMode");
}

void readTextFieldCell(TextFieldCell& cell, KeyedUnarchiver& coder) {
  cell.setPlaceholderString(decodeString(coder, "NSPlaceholderString"));
  // Selectable is set before editable, the reverse of the writing order. Keys are looked up by
  // name, so reading order is free, and here editable has the last word should the two setters
  // affect each other.
  cell.setSelectable(coder.decodeBool("NSSelectable"));
  cell.setEditable(coder.decodeBool("NSEditable"));
  cell.setBezeled(coder.decodeBool("NSBezeled"));
  cell.setBordered(coder.decodeBool("NSBordered"));
  cell.setDrawsBackground(coder.decodeBool("NSDrawsBackground"));
  cell.setWraps(coder.decodeBool("NSWraps"));
  cell.setUsesSingleLineMode(coder.decodeBool("NSUsesSingleLineMode"));
}

// The picture itself is not written here: the cell's writeToArchive adds it under NSImage after
// this call. readImageCell keeps the same split.
void writeImageCell(const ImageCell& cell, KeyedArchiver& coder) {
  coder.encodeInteger(static_cast<std::int64_t>(cell.imageScaling()), "NSImageScaling");
  coder.encodeInteger(static_cast<std::int64_t>(cell.imageAlignment()), "NSImageAlignment");
  coder.encodeInteger(static_cast<std::int64_t>(cell.imageFrameStyle()), "NSImageFrameStyle");
  coder.encodeBool(cell.isBezeled(), "NSBezeled");
  coder.encodeBool(cell.isBordered(), "NSBordered");
  coder.encodeBool(cell.isEditable(), "NSEditable");
}

void readImageCell(ImageCell& cell, KeyedUnarchiver& coder) {
  cell.setImageScaling(static_cast<std::uint64_t>(coder.decodeInteger("NSImageScaling")));
  cell.setImageAlignment(static_cast<std::uint64_t>(coder.decodeInteger("NSImageAlignment")));
  cell.setImageFrameStyle(static_cast<std::uint64_t>(coder.decodeInteger("NSImageFrameStyle")));
  cell.setBezeled(coder.decodeBool("NSBezeled"));
  cell.setBordered(coder.decodeBool("NSBordered"));
  cell.setEditable(coder.decodeBool("NSEditable"));
}

void writeImage(const Image& image, KeyedArchiver& coder) {
  encodeOptional(coder, image.name(), "NSName");
  coder.encodeObject(objc::to(image.size()), "NSSize");
  coder.encodeBool(image.isTemplate(), "NSTemplate");
  // A named image is stored by reference, its name standing in for the pixels, so the TIFF data is
  // produced only for an unnamed one. An unnamed image without a TIFF form keeps just its size and
  // template flag.
  if (!image.name())
    if (const auto tiff = image.tiffRepresentation()) coder.encodeObject(objc::Value(*tiff), "NSTIFFRepresentation");
}

// A named image comes back as the shared image of that name, as an interface file's resources do.
objc::Value readImage(Image& image, KeyedUnarchiver& coder) {
  const auto name = decodeString(coder, "NSName");
  // On this early return the receiver is left untouched, so callers must use the returned value
  // and not the image they passed in. A name that finds no image falls through to the stored
  // settings.
  if (name)
    if (auto named = Image::imageNamed(*name)) return objc::Value(named);
  const objc::Value size = coder.decodeObject("NSSize");
  // A size that is absent or not an array is skipped, and an array that does not convert is
  // caught, so either way the image keeps the size it had.
  if (size.array()) {
    try {
      image.setSize(objc::from<Size>(size));
    } catch (const objc::ConversionError&) {
    }
  }
  image.setTemplate(coder.decodeBool("NSTemplate"));
  const objc::Value tiff = coder.decodeObject("NSTIFFRepresentation");
  // The TIFF data is parsed into a temporary image whose representations are then added to this
  // one. Absent or unreadable data gives a null source and adds nothing.
  if (const auto source = tiff.data() ? Image::makeWithData(*tiff.data()) : nullptr)
    for (const auto& representation : source->representations()) image.addRepresentation(representation);
  return objc::Value(image.self());
}

// Constructing this namespace-scope object performs the registration, so no function has to call
// it. Controls need no entry of their own here, because the view functions find a control's cell
// by dynamic type.
const objc::CategoryRegistration viewArchiving{{
    .className = "NSView",
    .instanceMethods = {
        {"encodeWithCoder:", [](const View& self, const objc::Ref<KeyedArchiver>& coder) {
           if (coder) writeToArchive(self, *coder);
         }},
        {"initWithCoder:", [](View& self, const objc::Ref<KeyedUnarchiver>& coder) -> objc::Value {
           // Without a coder the initialiser answers with an empty value and changes nothing,
           // while encoding without one simply does nothing.
           if (!coder) return {};
           readFromArchive(self, *coder);
           return objc::Value(self.self());
         }},
    },
}};

// One entry serves the button, text field and image cells too: the lambdas take a Cell reference
// and the functions they call test for the derived kinds.
const objc::CategoryRegistration cellArchiving{{
    .className = "NSCell",
    .instanceMethods = {
        {"encodeWithCoder:", [](const Cell& self, const objc::Ref<KeyedArchiver>& coder) {
           if (coder) writeToArchive(self, *coder);
         }},
        {"initWithCoder:", [](Cell& self, const objc::Ref<KeyedUnarchiver>& coder) -> objc::Value {
           if (!coder) return {};
           readFromArchive(self, *coder);
           return objc::Value(self.self());
         }},
    },
}};

const objc::CategoryRegistration imageArchiving{{
    .className = "NSImage",
    .instanceMethods = {
        {"encodeWithCoder:", [](const Image& self, const objc::Ref<KeyedArchiver>& coder) {
           if (coder) writeImage(self, *coder);
         }},
        {"initWithCoder:", [](Image& self, const objc::Ref<KeyedUnarchiver>& coder) -> objc::Value {
           // The result of readImage is passed on as it is, since it may be the shared named image
           // and not self.
           return coder ? readImage(self, *coder) : objc::Value();
         }},
    },
}};

}  // namespace

void writeToArchive(const View& view, KeyedArchiver& coder) {
  NS_MAIN_THREAD_ONLY();
  coder.encodeObject(objc::to(view.frame()), "NSFrame");
  coder.encodeInteger(static_cast<std::int64_t>(view.autoresizingMask()), "NSAutoresizingMask");
  coder.encodeBool(view.isHidden(), "NSHidden");
  encodeOptional(coder, view.identifier(), "NSIdentifier");
  encodeOptional(coder, view.toolTip(), "NSToolTip");
  // The cell travels as an object of its own under one key, so its keys, such as NSImage or
  // NSBezeled, are not mixed into the view's.
  if (const auto* control = dynamic_cast<const Control*>(&view)) coder.encodeObject(objc::Value(control->cell()), "NSCell");
}

void readFromArchive(View& view, KeyedUnarchiver& coder) {
  NS_MAIN_THREAD_ONLY();
  const objc::Value frame = coder.decodeObject("NSFrame");
  // The frame is replaced only when an array is present and converts to a rectangle; otherwise the
  // view keeps its current frame and the remaining settings are still read.
  if (frame.array()) {
    try {
      view.setFrame(objc::from<Rect>(frame));
    } catch (const objc::ConversionError&) {
    }
  }
  view.setAutoresizingMask(static_cast<std::uint64_t>(coder.decodeInteger("NSAutoresizingMask")));
  view.setHidden(coder.decodeBool("NSHidden"));
  view.setIdentifier(decodeString(coder, "NSIdentifier"));
  view.setToolTip(decodeString(coder, "NSToolTip"));
  auto* control = dynamic_cast<Control*>(&view);
  if (!control) return;
  // A cell the control cannot take (a plain cell for a button) leaves the control's own.
  if (auto cell = decodeAs<Cell>(coder, "NSCell")) {
    // Each test is true when the control is not of that kind or the cell matches it. A Button
    // offered a TextFieldCell gives fits = false and is skipped; a control that is neither Button
    // nor TextField passes both tests with any cell.
    const bool fits = !dynamic_cast<Button*>(control) || std::dynamic_pointer_cast<ButtonCell>(cell);
    const bool textFits = !dynamic_cast<TextField*>(control) || std::dynamic_pointer_cast<TextFieldCell>(cell);
    if (fits && textFits) control->setCell(std::move(cell));
  }
}

void writeToArchive(const Cell& cell, KeyedArchiver& coder) {
  NS_MAIN_THREAD_ONLY();
  coder.encodeObject(objc::Value(cell.title()), "NSTitle");
  // Contents that are an object are left out even when the coder could encode them; only plain
  // values are kept.
  if (coder.canEncode(cell.objectValue()) && !cell.objectValue().object())
    coder.encodeObject(cell.objectValue(), "NSContents");
  coder.encodeInteger(cell.state(), "NSState");
  coder.encodeBool(cell.allowsMixedState(), "NSAllowsMixedState");
  coder.encodeBool(cell.isEnabled(), "NSEnabled");
  coder.encodeInteger(cell.tag(), "NSTag");
  coder.encodeInteger(static_cast<std::int64_t>(cell.controlSize()), "NSControlSize");
  coder.encodeInteger(static_cast<std::int64_t>(cell.lineBreakMode()), "NSLineBreakMode");
  coder.encodeInteger(static_cast<std::int64_t>(cell.alignment()), "NSAlignment");
  coder.encodeBool(cell.truncatesLastVisibleLine(), "NSTruncatesLastVisibleLine");
  encodeOptional(coder, cell.action(), "NSAction");
  encodeIfPossible(coder, objc::Value(cell.target()), "NSTarget");
  // These checks are independent, and a cell of none of the three kinds has only the common keys
  // above. A new cell kind needs a branch here and a matching one in readFromArchive.
  if (const auto* button = dynamic_cast<const ButtonCell*>(&cell)) writeButtonCell(*button, coder);
  if (const auto* text = dynamic_cast<const TextFieldCell*>(&cell)) writeTextFieldCell(*text, coder);
  if (const auto* image = dynamic_cast<const ImageCell*>(&cell)) {
    writeImageCell(*image, coder);
    coder.encodeObject(objc::Value(image->image()), "NSImage");
  }
}

void readFromArchive(Cell& cell, KeyedUnarchiver& coder) {
  NS_MAIN_THREAD_ONLY();
  // Nil here covers contents that were left out on writing, and the cell's present value is then
  // not overwritten with nil.
  const objc::Value contents = coder.decodeObject("NSContents");
  if (!contents.isNil()) cell.setObjectValue(contents);
  cell.setTitle(decodeString(coder, "NSTitle").value_or(""));
  // The permission for a mixed state is restored before the state itself, so the state is set
  // under the same permission it was saved with.
  cell.setAllowsMixedState(coder.decodeBool("NSAllowsMixedState"));
  cell.setState(coder.decodeInteger("NSState"));
  cell.setEnabled(coder.decodeBool("NSEnabled"));
  cell.setTag(coder.decodeInteger("NSTag"));
  cell.setControlSize(static_cast<std::uint64_t>(coder.decodeInteger("NSControlSize")));
  const auto mode = coder.decodeInteger("NSLineBreakMode");
  // The number is checked before the cast, with byTruncatingMiddle as the upper limit; anything
  // outside leaves the cell's current mode.
  if (mode >= 0 && mode <= static_cast<std::int64_t>(ParagraphStyle::LineBreakMode::byTruncatingMiddle))
    cell.setLineBreakMode(static_cast<ParagraphStyle::LineBreakMode>(mode));
  // makeTextAlignment turns the number into an alignment or nothing, and nothing keeps the current
  // one.
  if (const auto alignment = makeTextAlignment(coder.decodeInteger("NSAlignment"))) cell.setAlignment(*alignment);
  cell.setTruncatesLastVisibleLine(coder.decodeBool("NSTruncatesLastVisibleLine"));
  cell.setAction(decodeString(coder, "NSAction"));
  const objc::Value target = coder.decodeObject("NSTarget");
  // The target is set only when an object comes back. If the writer had to drop it, the cell keeps
  // whatever target it already has.
  if (const objc::Id* object = target.object()) cell.setTarget(*object);
  if (auto* button = dynamic_cast<ButtonCell*>(&cell)) readButtonCell(*button, coder);
  if (auto* text = dynamic_cast<TextFieldCell*>(&cell)) readTextFieldCell(*text, coder);
  if (auto* image = dynamic_cast<ImageCell*>(&cell)) {
    readImageCell(*image, coder);
    // Unlike the target, the image is set even when nothing usable was decoded, so a missing one
    // clears the cell's image.
    image->setImage(decodeAs<Image>(coder, "NSImage"));
  }
}

}  // namespace ns
