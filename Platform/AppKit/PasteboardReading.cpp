/*
 * Reads typed objects out of a pasteboard's items and adds the two reading selectors to
 * NSPasteboard as a category. The selectors turn the class list into runtime classes and pass it
 * to the free functions, which try each item against the classes in order through readItem. The
 * options argument is ignored.
 */
#include "Platform/AppKit/PasteboardReading.h"

#include "Platform/AppKit/ColorArchiving.h"
#include "Platform/AppKit/PasteboardItem.h"
#include "Platform/ObjC/Registration.h"

namespace ns {
namespace {

// Anything that is not an array gives an empty list, so nothing can be read with it.
std::vector<const objc::Class*> classesOf(const objc::Value& list) {
  std::vector<const objc::Class*> classes;
  if (const auto* items = list.array())
    for (const auto& item : *items)
      if (const auto* cls = item.cls()) classes.push_back(cls);
  return classes;
}

objc::Value readItem(const PasteboardItem& item, const objc::Class& cls) {
  if (cls.isSubclassOf(Color::runtimeClass())) {
    if (const auto color = colorFromPasteboardPropertyList(item.propertyListForType(PasteboardTypeColor)))
      return objc::Value(color);
    return {};
  }
  // Compared by exact name, unlike the colour case above, which also accepts subclasses.
  if (cls.name() == "NSString")
    if (const auto text = item.stringForType(PasteboardTypeString)) return objc::Value(*text);
  return {};
}

const objc::CategoryRegistration reading{{
    .className = "NSPasteboard",
    .instanceMethods = {
        {"canReadObjectForClasses:options:",
         [](const Pasteboard& self, const objc::Value& classes, const objc::Value&) {
           return canReadObjectForClasses(self, classesOf(classes));
         }},
        {"readObjectsForClasses:options:",
         [](const Pasteboard& self, const objc::Value& classes, const objc::Value&) {
           return objc::Value(objc::Array(readObjectsForClasses(self, classesOf(classes))));
         }},
    },
}};

}  // namespace

bool canReadObjectForClasses(const Pasteboard& pasteboard, const std::vector<const objc::Class*>& classes) {
  // Does the full read and discards the objects, so the answer cannot differ from what
  // readObjectsForClasses finds.
  return !readObjectsForClasses(pasteboard, classes).empty();
}

std::vector<objc::Value> readObjectsForClasses(const Pasteboard& pasteboard, const std::vector<const objc::Class*>& classes) {
  std::vector<objc::Value> objects;
  for (const auto& item : pasteboard.pasteboardItems()) {
    for (const auto* cls : classes) {
      if (auto object = readItem(*item, *cls); !object.isNil()) {
        objects.push_back(std::move(object));
        // Stops at the first class that fits: for {NSColor, NSString}, an item holding both gives
        // only the colour.
        break;
      }
    }
  }
  return objects;
}

}  // namespace ns
