/*
 * Passes questions on to a wrapped category object and does extra work only for the icons and the
 * ordering. The table ties runtime selectors to members, and callers depend on those spellings.
 * The folder icon is built on sourceIcon, so whichever icon that picks also becomes the badge.
 */
#include "OnePasswordKit/Wrappers/OPKCategory.h"

#include "Platform/ObjC/Registration.h"

namespace {

constexpr ns::Size iconSize{16, 16};
// Measured from the bottom left of the 16 x 16 icon: x runs from 4 to 12, which is centred, and y
// from 3 to 11, one point below centre.
constexpr ns::Rect badgeRect{4, 3, 8, 8};
constexpr double badgeOpacity = 0.35;

}  // namespace

VX_CLASS(OPKCategory,
         .instanceMethods = {
             {"initWithCategory:", &OPKCategory::initWithCategory},
             {"category", &OPKCategory::category},
             {"uuid", &OPKCategory::uuid},
             {"oid", &OPKCategory::oid},
             {"detailIcon", &OPKCategory::detailIcon},
             {"listIcon", &OPKCategory::listIcon},
             {"menuIcon", &OPKCategory::menuIcon},
             {"displayOrder", &OPKCategory::displayOrder},
             {"pluralName", &OPKCategory::pluralName},
             {"singularName", &OPKCategory::singularName},
             {"sourceIcon", &OPKCategory::sourceIcon},
             {"generatedFolderIcon", &OPKCategory::generatedFolderIcon},
             {"compare:", &OPKCategory::compare},
         });

objc::Ref<OPKCategory> OPKCategory::make(objc::Value category) {
  auto wrapper = std::make_shared<OPKCategory>();
  wrapper->initWithCategory(std::move(category));
  return wrapper;
}

objc::Value OPKCategory::sourceIcon() const {
  static const objc::Selector styled("sourceIconForBackgroundStyle:");
  static const objc::Selector plain("sourceIcon");
  // The styled form wins when the object has it, and the plain one is then not asked.
  if (objc::respondsToSelector(category(), styled)) return forward(styled, std::int64_t{0});
  return forward(plain);
}

objc::Ref<ns::Image> OPKCategory::generatedFolderIcon() const {
  const auto folder = ns::Image::named(ns::ImageNameFolder);
  if (!folder) return nullptr;
  folder->setSize(iconSize);
  const objc::Value icon = sourceIcon();
  if (const auto* object = icon.object())
    if (const auto source = std::dynamic_pointer_cast<ns::Image>(*object)) {
      // Resizing a copy leaves the category's own image at its size.
      const auto badge = source->copy();
      badge->setSize(iconSize);
      folder->drawImage(*badge, badgeRect, ns::CompositingOperation::plusDarker, badgeOpacity);
    }
  const auto tiff = folder->tiffRepresentation();
  return tiff ? ns::Image::makeWithData(*tiff) : nullptr;
}

std::int64_t OPKCategory::compare(const objc::Ref<OPKCategory>& other) const {
  const objc::Value order = forward("compare:", other ? other->category() : objc::Value());
  if (!order.isNumber()) return 0;
  const std::int64_t value = order.int64Value();
  // Keeps only the sign, so -5 gives -1 and 7 gives 1.
  return value < 0 ? -1 : value > 0 ? 1 : 0;
}
