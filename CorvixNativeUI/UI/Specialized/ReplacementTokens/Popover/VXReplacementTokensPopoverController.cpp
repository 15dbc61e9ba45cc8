/*
 * Reads the token objects into a tree, gives the tree to a view controller and holds that in a
 * transient popover. This class is the view controller's delegate, so a pick or a close request
 * comes back through it and closes the popover. initWithTokens has to run before showing or
 * closing, since it creates the popover.
 */
#include "CorvixNativeUI/UI/Specialized/ReplacementTokens/Popover/VXReplacementTokensPopoverController.h"

#include "Platform/ObjC/Registration.h"

namespace {

using P = VXReplacementTokensPopoverController;

std::vector<objc::MethodDef> methods() {
  auto list = OBJC_PROTOCOL_METHODS(VXReplacementTokenPicker, VX_REPLACEMENT_TOKEN_PICKER_PROTOCOL);
  list.push_back(objc::unavailableInit());
  // The Objective-C initialiser takes the tokens alone, so it loads the default interface file.
  list.push_back({"initWithTokens:", [](P& self, const objc::Value& tokens) { self.initWithTokens(tokens); }});
  list.push_back({"close", &P::close});
  list.push_back({"popover", &P::popover});
  return list;
}

}  // namespace

VX_CLASS(VXReplacementTokensPopoverController, .protocols = {"VXReplacementTokenPicker"}, .instanceMethods = methods());

objc::Ref<P> P::make(const objc::Value& tokens, std::string interfaceFile) {
  auto picker = std::make_shared<P>();
  picker->initWithTokens(tokens, std::move(interfaceFile));
  return picker;
}

P::~VXReplacementTokensPopoverController() {
  // The view controller may be held elsewhere and outlive this object. It is null if
  // initWithTokens never ran.
  if (viewController_) viewController_->setDelegate(nullptr);
}

void P::initWithTokens(const objc::Value& tokens, std::string interfaceFile) {
  NS_MAIN_THREAD_ONLY();
  const auto tree = vx_readReplacementTokenTree(tokens, "-[VXReplacementTokensPopoverController initWithTokens:]");
  tokens_ = vx_replacementTokensOf(tree);
  viewController_ = VXReplacementTokensViewController::make(tree, std::move(interfaceFile));
  popover_ = ns::Popover::make();
  popover_->setBehavior(ns::Popover::Behavior::transient);
  popover_->setContentViewController(viewController_);
  viewController_->setDelegate(std::static_pointer_cast<P>(self()));
}

void P::showRelativeToView(const objc::Ref<ns::View>& view) {
  NS_MAIN_THREAD_ONLY();
  if (!view || !view->window()) return;
  // An empty rectangle stands for the whole bounds of the view.
  popover_->show({}, view, ns::RectEdge::maxY);
}

void P::close() {
  NS_MAIN_THREAD_ONLY();
  popover_->close();
}

void P::replacementTokensViewControllerDidSelectToken(VXReplacementTokensViewController&,
                                                      const objc::Ref<VXReplacementToken>& token) {
  // Closing first means that a delegate which shows the picker again from its callback does not
  // have it closed afterwards.
  close();
  if (const auto delegate = delegate_.lock())
    delegate->replacementTokenPickerDidSelectToken(std::static_pointer_cast<P>(self()), token);
}

void P::replacementTokensViewControllerDidRequestClose(VXReplacementTokensViewController&) { close(); }
