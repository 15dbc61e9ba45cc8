/*
 * Builds a menu from a token tree and reports the item the user picks. Initialisation reads the
 * whole tree, then fill turns its nodes into items, recursing into groups. An insertable item
 * carries its token as represented object and this controller as target, so menuItemAction can
 * recover the token from the sender and pass it to the delegate.
 */
#include "CorvixNativeUI/UI/Specialized/ReplacementTokens/Menu/VXReplacementTokensMenuController.h"

#include "CorvixNativeUI/Desktop/Extensions/AppKit/MenuAdditions.h"
#include "Platform/AppKit/MenuItem.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace {

using M = VXReplacementTokensMenuController;

// The picker protocol's methods come first, then the class's own. "menuItemAction:" has to match
// the action string that fill gives its items, or a pick would not reach the method.
std::vector<objc::MethodDef> methods() {
  auto list = OBJC_PROTOCOL_METHODS(VXReplacementTokenPicker, VX_REPLACEMENT_TOKEN_PICKER_PROTOCOL);
  list.push_back(objc::unavailableInit());
  list.push_back({"initWithTokens:menu:", &M::initWithTokens});
  list.push_back({"menu", &M::menu});
  list.push_back({"menuItemAction:", &M::menuItemAction});
  return list;
}

}  // namespace

VX_CLASS(VXReplacementTokensMenuController, .protocols = {"VXReplacementTokenPicker"}, .instanceMethods = methods());

objc::Ref<M> M::make(const objc::Value& tokens, const objc::Ref<ns::Menu>& menu) {
  // fill uses self() as the items' target, so the object has to be under shared ownership before
  // it is initialised.
  auto picker = std::make_shared<M>();
  picker->initWithTokens(tokens, menu);
  return picker;
}

void M::initWithTokens(const objc::Value& tokens, const objc::Ref<ns::Menu>& menu) {
  NS_MAIN_THREAD_ONLY();
  // Read first: a refused tree leaves a supplied menu untouched.
  const auto tree = vx_readReplacementTokenTree(tokens, "-[VXReplacementTokensMenuController initWithTokens:menu:]");
  tokens_ = vx_replacementTokensOf(tree);
  // A supplied menu keeps the items it has and the new ones are appended after them.
  menu_ = menu ? menu : ns::Menu::make();
  fill(*menu_, tree);
}

// Appends one item per node, in tree order. The recursion ends because a cyclic tree is refused
// when it is read, before fill runs.
void M::fill(ns::Menu& menu, const std::vector<VXReplacementTokenNode>& nodes) {
  for (const auto& node : nodes) {
    // With separatorFirst, a node marked as separator becomes a plain line even if it has
    // children, and those children are not shown.
    switch (node.classify(VXReplacementTokenSeparatorRule::separatorFirst)) {
      case VXReplacementTokenClass::separator:
        menu.addItem(ns::MenuItem::separatorItem());
        break;
      case VXReplacementTokenClass::group: {
        // A group has no action, target or represented object, since choosing it only opens its
        // submenu.
        auto item = ns::MenuItem::make(node.displayName, std::nullopt, "");
        item->setImage(node.image);
        auto submenu = ns::Menu::make(node.displayName);
        fill(*submenu, node.children);
        item->setSubmenu(submenu);
        menu.addItem(item);
        break;
      }
      case VXReplacementTokenClass::insertable: {
        auto item = ns::MenuItem::make(node.displayName, "menuItemAction:", "");
        item->setImage(node.image);
        // The token object itself travels with the item, so a pick needs no lookup by title and
        // equal titles cannot be confused.
        item->setRepresentedObject(objc::to(node.token));
        item->setTarget(self());
        menu.addItem(item);
        break;
      }
    }
  }
}

void M::showRelativeToView(const objc::Ref<ns::View>& view) {
  NS_MAIN_THREAD_ONLY();
  if (!view) return;
  vx_popupContextMenu(*menu_, view);
}

void M::menuItemAction(const objc::Value& sender) {
  NS_MAIN_THREAD_ONLY();
  const objc::Id* object = sender.object();
  const auto item = object ? std::dynamic_pointer_cast<ns::MenuItem>(*object) : nullptr;
  const auto delegate = delegate_.lock();
  // A sender that is no menu item, or a delegate that is gone, ends the call quietly. The locked
  // delegate stays alive until the method returns.
  if (!item || !delegate) return;
  const objc::Value& represented = item->representedObject();
  // An item made elsewhere can carry the same action without a token, so the represented object is
  // checked before it is converted.
  if (!represented.object() || !objc::conformsToProtocol(represented, "VXReplacementToken")) return;
  delegate->replacementTokenPickerDidSelectToken(std::static_pointer_cast<M>(self()),
                                                 objc::from<objc::Ref<VXReplacementToken>>(represented));
}
