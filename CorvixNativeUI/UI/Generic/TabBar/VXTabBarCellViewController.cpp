/*
 * Runs one tab of a tab bar, from building its view to handling clicks, hover and drags. A builder
 * registered during static initialization makes the view when loadView asks for it by name, and
 * connects the outlets by selector; viewDidLoad then pushes in the label and icon stored so far.
 * The label and icon setters store the value first and touch an outlet only if it exists, so they
 * work before and after loading. Clicks, drags and close requests are passed to the bar, which can
 * refuse a drag.
 */
#include "CorvixNativeUI/UI/Generic/TabBar/VXTabBarCellViewController.h"

#include "CorvixNativeUI/UI/Generic/TabBar/VXTabBarViewController.h"
#include "Platform/AppKit/InterfaceBuilders.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Base/Fatal.h"
#include "Platform/Foundation/SystemLog.h"
#include "Platform/ObjC/Send.h"

namespace {

using C = VXTabBarCellViewController;

// Maps selectors to members. The outlet setters must stay listed under these exact names, because
// buildTabBarCellView connects the subviews by sending them. A label that arrives without a value
// is stored as an empty string.
std::vector<objc::MethodDef> cellMethods() {
  return {
      objc::unavailableInit(),
      {"initWithTabBar:", &C::initWithTabBar},
      {"initWithNibName:bundle:",
       [](C&, const objc::Value&, const objc::Value&) { ns::fatal("init(nibName:bundle:) is not supported"); }},
      objc::unavailableArchiveInit(),
      {"tabBar", &C::tabBar},
      {"label", &C::label},
      {"setLabel:", [](C& c, const std::optional<std::string>& label) { c.setLabel(label.value_or("")); }},
      {"icon", &C::icon},
      {"setIcon:", &C::setIcon},
      {"isSelected", &C::isSelected},
      {"setIsSelected:", &C::setIsSelected},
      {"updateSeparators", &C::updateSeparators},
      {"closeButton_action:", &C::closeButton_action},
      {"visualEffectViewBackground", &C::visualEffectViewBackground},
      {"setVisualEffectViewBackground:", &C::setVisualEffectViewBackground},
      {"constraintVisualEffectViewBackgroundTrailing", &C::constraintVisualEffectViewBackgroundTrailing},
      {"setConstraintVisualEffectViewBackgroundTrailing:", &C::setConstraintVisualEffectViewBackgroundTrailing},
      {"imageViewIcon", &C::imageViewIcon},
      {"setImageViewIcon:", &C::setImageViewIcon},
      {"textFieldLabel", &C::textFieldLabel},
      {"setTextFieldLabel:", &C::setTextFieldLabel},
      {"lineLeftSeparator", &C::lineLeftSeparator},
      {"setLineLeftSeparator:", &C::setLineLeftSeparator},
      {"lineRightSeparator", &C::lineRightSeparator},
      {"setLineRightSeparator:", &C::setLineRightSeparator},
      {"constraintLabelCenterAlignment", &C::constraintLabelCenterAlignment},
      {"setConstraintLabelCenterAlignment:", &C::setConstraintLabelCenterAlignment},
      {"closeButton", &C::closeButton},
      {"setCloseButton:", &C::setCloseButton},
  };
}

// Ties the two anchors as first = second + constant, with the constant starting at 0. The order of
// the arguments therefore decides which way a later setConstant moves things.
objc::Ref<ns::LayoutConstraint> activeConstraint(const objc::Ref<ns::LayoutAnchor>& first,
                                                 const objc::Ref<ns::LayoutAnchor>& second) {
  auto constraint = first->constraintEqualToAnchor(second);
  constraint->setActive(true);
  return constraint;
}

// One tab: the selected background filling it (its trailing edge held by a constraint), the icon
// and the centred label, a separator line at each edge and the close button at the right.
objc::Ref<ns::View> buildTabBarCellView(const objc::Id& owner) {
  constexpr double width = 150, height = 28;
  auto view = ns::View::make({0, 0, width, height});
  auto background = ns::VisualEffectView::make({0, 0, width, height});
  background->setBlendingMode(ns::VisualEffectView::BlendingMode::withinWindow);
  background->setHidden(true);
  auto icon = ns::ImageView::make({8, 6, 16, 16});
  auto label = ns::TextField::makeLabel("");
  label->setFrame({28, 6, 94, 16});
  auto left = ns::Box::make({0, 4, 1, 20}, ns::Box::BoxType::separator);
  auto right = ns::Box::make({width - 1, 4, 1, 20}, ns::Box::BoxType::separator);
  auto close = VXTabBarTabCloseButton::make({width - 24, 6, 16, 16});
  close->setTitle("");
  // Only its layer's hover plate shows; the button draws no bezel of its own.
  close->buttonCell()->setBordered(false);
  close->setTarget(owner);
  close->setAction("closeButton_action:");
  // Later subviews lie above earlier ones, so the background has to come first or it would cover
  // the icon, label and lines.
  for (const auto& subview : std::vector<objc::Ref<ns::View>>{background, icon, label, left, right, close})
    view->addSubview(subview);
  // Reads view trailing = background trailing + constant. A constant of 1 therefore ends the
  // background one point short: at 149 in a view 150 wide.
  const auto trailing = activeConstraint(view->trailingAnchor(), background->trailingAnchor());
  // The label comes first here, so a positive constant moves it right: with 11, its centre goes
  // from 75 to 86 in a view 150 wide.
  const auto centring = activeConstraint(label->centerXAnchor(), view->centerXAnchor());
  // The cell keeps its outlets weakly, so the subviews must already be in the view, which keeps
  // them alive once these locals are gone.
  const objc::Value o(owner);
  objc::send(o, "setVisualEffectViewBackground:", background);
  objc::send(o, "setConstraintVisualEffectViewBackgroundTrailing:", trailing);
  objc::send(o, "setImageViewIcon:", icon);
  objc::send(o, "setTextFieldLabel:", label);
  objc::send(o, "setLineLeftSeparator:", left);
  objc::send(o, "setLineRightSeparator:", right);
  objc::send(o, "setConstraintLabelCenterAlignment:", centring);
  objc::send(o, "setCloseButton:", close);
  return view;
}

// The constant exists only so that the registration runs during static initialization, before a
// cell asks for its view. The key is the same interfaceFileName that loadView passes.
const bool builderAdded =
    ns::InterfaceBuilders::addView(VXTabBarCellViewController::interfaceFileName, buildTabBarCellView);

}  // namespace

OBJC_CLASS(VXTabBarCellViewController, "CorvixNativeUI.VXTabBarCellViewController",
           .alloc = objc::allocatorOf<VXTabBarCellViewController>(), .superclass = "NSViewController",
           .instanceMethods = cellMethods());

// Sets only the link to the bar; the view is left to loadView.
objc::Ref<VXTabBarCellViewController> VXTabBarCellViewController::make(const objc::Ref<VXTabBarViewController>& tabBar) {
  auto cell = std::make_shared<VXTabBarCellViewController>();
  cell->initWithTabBar(tabBar);
  return cell;
}

void VXTabBarCellViewController::initWithTabBar(const objc::Ref<VXTabBarViewController>& tabBar) { tabBar_ = tabBar; }

void VXTabBarCellViewController::log(const std::string& message) {
  ns::systemLog(logPrefix + message, ns::SystemLogPriority::debug);
}

// Passes the cell itself as owner, which makes it both the receiver of the outlets and the target
// of the close button.
void VXTabBarCellViewController::loadView() {
  NS_MAIN_THREAD_ONLY();
  setView(ns::InterfaceBuilders::buildView(interfaceFileName, self()));
}

// The didLoad_ guard keeps a second call from adding another tracking rectangle and hiding the
// close button again.
void VXTabBarCellViewController::viewDidLoad() {
  NS_MAIN_THREAD_ONLY();
  if (didLoad_) return;
  didLoad_ = true;
  // The button starts fully transparent and is faded in by mouseEntered. It is not hidden, only
  // invisible.
  requiredCloseButton()->setAlphaValue(0);
  // With the cell as owner, entering and leaving this rectangle calls mouseEntered and mouseExited
  // below. The final false means the pointer is taken to be outside at first.
  view()->addTrackingRect(view()->bounds(), self(), {}, false);
  didUpdateIcon();
  didUpdateLabel();
  updateSeparators();
}

// Unlike the other outlets, which are skipped when null, a missing close button ends the program,
// since loading and hovering both depend on it.
objc::Ref<VXTabBarTabCloseButton> VXTabBarCellViewController::requiredCloseButton() const {
  auto button = closeButton();
  if (!button) ns::fatal("closeButton is nil");
  return button;
}

void VXTabBarCellViewController::setLabel(std::string label) {
  NS_MAIN_THREAD_ONLY();
  label_ = std::move(label);
  didUpdateLabel();
}

void VXTabBarCellViewController::setIcon(const objc::Ref<ns::Image>& icon) {
  NS_MAIN_THREAD_ONLY();
  icon_ = icon;
  didUpdateIcon();
}

// Refreshes the background only. The trailing inset also depends on the selection but changes at
// the next updateSeparators call.
void VXTabBarCellViewController::setIsSelected(bool selected) {
  NS_MAIN_THREAD_ONLY();
  isSelected_ = selected;
  updateVisualEffectView();
}

void VXTabBarCellViewController::didUpdateLabel() {
  if (const auto field = textFieldLabel()) field->setStringValue(label_);
}

// The label is centred in the tab when there is no icon and shifted right when there is one, so
// both outlets are updated together.
void VXTabBarCellViewController::didUpdateIcon() {
  if (const auto imageView = imageViewIcon()) imageView->setImage(icon_);
  if (const auto centring = constraintLabelCenterAlignment()) centring->setConstant(icon_ ? labelCenterOffsetWithIcon : 0.0);
}

// The key state of the window is read at the time of the call, so this has to run again when the
// window gains or loses key status. Without a window, a selected tab gets the titlebar material.
void VXTabBarCellViewController::updateVisualEffectView() {
  NS_MAIN_THREAD_ONLY();
  const auto background = visualEffectViewBackground();
  if (!background) return;
  if (isSelected_) {
    background->setHidden(false);
    const auto window = background->window();
    background->setMaterial(window && window->isKeyWindow() ? ns::VisualEffectView::Material::contentBackground
                                                            : ns::VisualEffectView::Material::titlebar);
  } else {
    background->setHidden(true);
  }
  background->setNeedsDisplay(true);
}

// Asks the bar about this cell's place, so it has to run again when cells are added, removed or
// reordered. With the bar gone, the left line is hidden and the inset is 0. The right line is left
// as it is.
void VXTabBarCellViewController::updateSeparators() {
  NS_MAIN_THREAD_ONLY();
  const auto bar = tabBar();
  const auto me = std::static_pointer_cast<VXTabBarCellViewController>(self());
  if (const auto left = lineLeftSeparator()) left->setHidden(!(bar && bar->cellShouldDrawLeftSeparator(me)));
  // Only a selected last cell gets the inset of 1, which leaves the strip where the right line
  // stands uncovered.
  if (const auto trailing = constraintVisualEffectViewBackgroundTrailing())
    trailing->setConstant(isSelected_ && bar && bar->isLastCell(me) ? 1.0 : 0.0);
}

// Reports the press to the bar, then records where a drag would start. While the bar is already
// dragging, the event goes to the base class and neither happens.
void VXTabBarCellViewController::mouseDown(const objc::Ref<ns::Event>& event) {
  NS_MAIN_THREAD_ONLY();
  log("mouseDown " + label_);
  const auto bar = tabBar();
  if (bar && bar->isDragging()) {
    log("Prevented mouseDown because tab bar is dragging");
    ns::ViewController::mouseDown(event);
    return;
  }
  // Kept for the call: selecting may lead the delegate to change the bar.
  const auto me = std::static_pointer_cast<VXTabBarCellViewController>(self());
  if (bar) bar->mouseDownOnCell(me);
  // Read after the bar was told, because the call may have taken the view out of its parent. The
  // isViewLoaded check keeps a press from building a view.
  const auto parent = isViewLoaded() ? view()->superview() : nullptr;
  // The point is kept in the parent's coordinates, as the cell's own would move along with it
  // during a drag. A running drag keeps its last location.
  if (!isDragging_ && parent && event) lastDragLocation_ = parent->convertPointFromView(event->locationInWindow(), nullptr);
}

// Moves the cell by the distance from the last location. The first event with a recorded location
// must get the bar's consent; events that can't be used go to the base class.
void VXTabBarCellViewController::mouseDragged(const objc::Ref<ns::Event>& event) {
  NS_MAIN_THREAD_ONLY();
  const auto parent = isViewLoaded() ? view()->superview() : nullptr;
  if (!parent || !event) {
    ns::ViewController::mouseDragged(event);
    return;
  }
  if (!lastDragLocation_) {
    log("Prevented " + label_ + " from dragging because no lastDragLocation was set");
    ns::ViewController::mouseDragged(event);
    return;
  }
  if (!isDragging_) {
    const auto bar = tabBar();
    // A refusal leaves isDragging_ false, so the next drag event asks again. The recorded location
    // also stays, so a later consent moves the cell by the whole distance since then.
    if (bar && bar->startDraggingCell(std::static_pointer_cast<VXTabBarCellViewController>(self()))) {
      log("Started dragging " + label_);
      isDragging_ = true;
    } else {
      log("Prevented " + label_ + " from dragging");
      ns::ViewController::mouseDragged(event);
      return;
    }
  }
  const ns::Point location = parent->convertPointFromView(event->locationInWindow(), nullptr);
  const ns::Rect frame = view()->frame();
  // Only x follows the pointer. With the frame at 150 and the pointer going from 200 to 212, the
  // new origin is 162.
  view()->setFrameOrigin({frame.origin.x + (location.x - lastDragLocation_->x), frame.origin.y});
  lastDragLocation_ = location;
}

// A plain click ends at the isDragging_ check, since its work was done in mouseDown.
void VXTabBarCellViewController::mouseUp(const objc::Ref<ns::Event>&) {
  NS_MAIN_THREAD_ONLY();
  log("mouseUp " + label_);
  if (!isDragging_) return;
  // The flag is cleared after the drop, so the bar still sees isDragging() as true while it
  // handles dropCell.
  if (const auto bar = tabBar()) bar->dropCell(std::static_pointer_cast<VXTabBarCellViewController>(self()));
  isDragging_ = false;
}

void VXTabBarCellViewController::mouseEntered(const objc::Ref<ns::Event>&) {
  NS_MAIN_THREAD_ONLY();
  fadeCloseButton(1.0);
}

void VXTabBarCellViewController::mouseExited(const objc::Ref<ns::Event>&) {
  NS_MAIN_THREAD_ONLY();
  fadeCloseButton(0.0);
}

// Sent to the animator proxy, so the alpha changes gradually; setting it on the button itself
// would make it jump.
void VXTabBarCellViewController::fadeCloseButton(double alpha) {
  objc::send<void>(objc::Value(requiredCloseButton()->animator()), "setAlphaValue:", alpha);
}

// Leaves the removal to the bar and does nothing once the bar is gone. The reference passed in
// keeps the cell alive until removeTab returns.
void VXTabBarCellViewController::closeButton_action(const objc::Value&) {
  NS_MAIN_THREAD_ONLY();
  if (const auto bar = tabBar()) bar->removeTab(std::static_pointer_cast<VXTabBarCellViewController>(self()));
}
