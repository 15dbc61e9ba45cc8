/*
 * Checks where a controller's view comes from, when its callbacks run, and which size changes and
 * events reach it. A builder registered under a name during static initialisation finds the
 * controller through the owner it is passed and fills in its outlet. Two subclasses count the
 * callbacks.
 */
#include "Platform/AppKit/ViewController.h"

#include <gtest/gtest.h>

#include "Platform/AppKit/InterfaceBuilders.h"
#include "Platform/AppKit/Window.h"
#include "Platform/ObjC/Send.h"

namespace ns {
namespace {

// A controller whose view comes from an interface file, counting what it hears.
class FileViewController final : public ViewController {
 public:
  explicit FileViewController(std::string nib) : nib_(std::move(nib)) {}
  std::optional<std::string> nibName() const override { return nib_; }
  // Keeps what outlet held on waking: null here would mean that awakeFromNib ran before the
  // builder connected it.
  void awakeFromNib() override { awakenWith = outlet; ++awakenings; }
  void viewDidLoad() override { ++loads; }

  objc::Ref<View> outlet;
  objc::Ref<View> awakenWith;
  int awakenings = 0;
  int loads = 0;

 private:
  std::string nib_;
};

const bool added = InterfaceBuilders::add("ViewControllerTestsView", [](const objc::Id& owner) {
  auto window = Window::make({0, 0, 300, 200}, Window::titled);
  auto label = View::make({10, 10, 50, 20});
  window->contentView()->addSubview(label);
  std::dynamic_pointer_cast<FileViewController>(owner)->outlet = label;
  return window;
});

TEST(ViewControllerTests, TheInterfaceFilesContentViewBecomesTheViewThenAwakes) {
  ASSERT_TRUE(added);
  const auto controller = std::make_shared<FileViewController>("ViewControllerTestsView");
  const auto& view = controller->view();
  ASSERT_EQ(view->subviews().size(), 1u);
  EXPECT_EQ(view->subviews()[0], controller->outlet);
  EXPECT_EQ(controller->awakenWith, controller->outlet) << "awakes after the outlets are connected";
  EXPECT_EQ(view->window(), nullptr) << "the view leaves the builder's window";
  EXPECT_EQ(view->frame().size, (Size{300, 200}));
  // The view is already set, so this second call must leave both counters at 1.
  controller->view();
  EXPECT_EQ(controller->awakenings, 1);
  EXPECT_EQ(controller->loads, 1);

  // A file no builder has gives an empty view, and nothing awakes.
  const auto missing = std::make_shared<FileViewController>("NoSuchView");
  EXPECT_TRUE(missing->view()->subviews().empty());
  EXPECT_EQ(missing->awakenings, 0);
}

// Counts its layouts and the pinches that reach it.
class LayoutCountingController final : public ViewController {
 public:
  void viewDidLayout() override { ++layouts; }
  void magnifyWithEvent(const objc::Ref<Event>& event) override { pinches.push_back(event->magnification()); }
  int layouts = 0;
  std::vector<double> pinches;
};

TEST(ViewControllerTests, ControllersHearLayoutsOfTheirViewAndItsSuperviewAndPinchesFromBelow) {
  const auto controller = std::make_shared<LayoutCountingController>();
  const auto host = View::make({0, 0, 200, 100});
  controller->setView(View::make({0, 0, 200, 100}));
  host->addSubview(controller->view());
  const auto child = View::make({0, 0, 20, 20});
  controller->view()->addSubview(child);
  // The host has no controller; the one layout comes from telling the controllers of its direct
  // subviews. The view's mask is 0, so its own frame stays as it was.
  host->setFrameSize({300, 100});
  EXPECT_EQ(controller->layouts, 1);
  controller->view()->setFrameSize({250, 80});
  EXPECT_EQ(controller->layouts, 2);
  host->setFrameOrigin({5, 5});
  // Size changes are told to the changed view and its direct subviews, not upwards, so this one
  // passes the controller by.
  child->setFrameSize({30, 30});
  EXPECT_EQ(controller->layouts, 2) << "a move, or a subview's change, is no layout of the view";

  Event::Fields fields;
  fields.type = Event::Type::magnify;
  fields.magnification = 0.25;
  // The child does not handle the pinch, so it climbs to the superview and then to the controller,
  // that view's next responder.
  objc::send(objc::Value(child), "magnifyWithEvent:", Event::make(fields));
  EXPECT_EQ(controller->pinches, std::vector<double>{0.25});
  EXPECT_EQ(objc::send<double>(objc::Value(Event::make(fields)), "magnification"), 0.25);
}

}  // namespace
}  // namespace ns
