/*
 * Checks the accessory cell by drawing it into a recording context and comparing the operations,
 * and checks how cells and buttons are built. A table of looks pairs system version, appearance,
 * window and state with the expected fills in drawing order and the image that follows them.
 * Further tests cover pressing, titles, the settings copied from a regular cell, and archives
 * whose plain button classes are mapped to the accessory ones. The system version is shared by the
 * process, so drawing tests replace it for a limited scope.
 */
#include "CorvixNativeUI/UI/Generic/VXTextFieldAccessoryButtonCell.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "CorvixNativeUI/UI/Generic/VXTextFieldAccessoryButton.h"
#include "Platform/AppKit/GraphicsContext.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/ProcessInfo.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"

namespace {

using Op = ns::GraphicsContext::Operation;

// Overrides the process-wide system version for as long as the object lives. The destructor
// restores the saved value, so a test that returns early does not change the look for later ones.
class SystemVersion {
 public:
  explicit SystemVersion(std::int64_t major) : saved_(ns::ProcessInfo::processInfo().operatingSystemVersion()) {
    // Major 10 becomes 10.15 and another major gets minor 0. The cell looks only at whether the
    // major version is at least 11.
    ns::ProcessInfo::processInfo().setOperatingSystemVersion({major, major == 10 ? 15 : 0, 0});
  }
  ~SystemVersion() { ns::ProcessInfo::processInfo().setOperatingSystemVersion(saved_); }

 private:
  ns::OperatingSystemVersion saved_;
};

// The scope makes the new context current, which the bezel needs, as it draws nothing without one.
// The call goes through the runtime selector, and the recorded operations come back in drawing
// order, bezel first.
std::vector<Op> draw(const objc::Ref<ns::Cell>& cell, ns::Rect frame, const objc::Ref<ns::View>& view) {
  auto context = ns::GraphicsContext::make();
  const ns::GraphicsContext::Scope scope(*context, ns::GraphicsContext::Placement{});
  objc::send(cell, "drawWithFrame:inView:", frame, view);
  return context->operations();
}

// Takes the white level and the opacity of a line: 0 is the level in a light look and 0.6 in a
// dark one.
std::string grey(double white, double alpha) { return ns::Color::makeWhite(white, alpha)->description(); }

// What a fill of the colour records: the colour as drawn now.
std::string drawn(const objc::Ref<ns::Color>& color) { return color->resolved()->description(); }

std::string accent() { return drawn(ns::Color::system("controlAccentColor")); }

// One shared image, so tests can compare it by reference. Its name appears in the recorded detail
// of an image operation.
const objc::Ref<ns::Image>& keyImage() {
  static const auto image = [] {
    auto made = ns::Image::make({16, 16});
    made->setName("AccessoryCellTestKey");
    return made;
  }();
  return image;
}

// This button type shows the on state by colour, so setting the state to on is enough to give the
// accent background and the emphasized image.
objc::Ref<VXTextFieldAccessoryButtonCell> toggleCell(bool on) {
  auto cell = VXTextFieldAccessoryButtonCell::make();
  cell->setButtonType(ns::ButtonType::pushOnPushOff);
  cell->setImage(keyImage());
  cell->setState(on ? ns::ControlState::on : ns::ControlState::off);
  return cell;
}

// One row of the table: the conditions to set up, then the fills in the order they are drawn and
// the image's final rectangle and detail. A window style of 0 means a borderless window, which
// looks different from having no window.
struct Look {
  const char* name;
  std::int64_t system;
  bool dark;
  std::optional<std::uint64_t> windowStyle;  // none: no window
  bool enabled;
  bool on;
  std::vector<Op> fills;
  ns::Rect imageArea;
  const char* imageDetail;
};

// Small enough to follow the sums by hand. The half-point offsets are exact in binary, so the
// rectangles can be compared for equality.
constexpr ns::Rect frame{0, 0, 30, 20};

TEST(VXTextFieldAccessoryButtonCellTests, BackgroundLinesAndImageFollowTheLookAndTheState) {
  const auto controlColour = drawn(ns::Color::system("controlColor"));
  const auto disabledControl = drawn(ns::Color::system("controlColor")->withSystemEffect(ns::Color::SystemEffect::disabled));
  // If the effect left the colour unchanged, the disabled rows below could not tell whether the
  // cell applies it.
  EXPECT_NE(disabledControl, controlColour) << "the effect is part of what is drawn";
  const std::string image = "AccessoryCellTestKey background ";
  // In the first row the thin background is 20 - 2 × 0.5 = 19 high. The maxY edge has lines at 19
  // and 19.5, and the sides are 20 - 2 = 18 high. The 16-point image sits at (30 - 16) / 2 = 7.
  // Emphasized rows inset by 4 instead, which shrinks the image to 12 and puts it at (30 - 12) / 2
  // = 9.
  const std::vector<Look> looks = {
      {"light, 11, no window, off", 11, false, std::nullopt, true, false,
       {{"fill", {0, 0.5, 30, 19}, controlColour}, {"fill", {0, 0.5, 30, 0.5}, grey(0, 0.1)},
        {"fill", {0, 19, 30, 0.5}, grey(0, 0.3)}, {"fill", {0, 19.5, 30, 0.5}, grey(0, 0.15)},
        {"fill", {0, 1, 0.5, 18}, grey(0, 0.1)}, {"fill", {29.5, 1, 0.5, 18}, grey(0, 0.1)}},
       {7, 2, 16, 16}, "0 frame 4"},
      {"light, 11, titled window, on", 11, false, ns::Window::titled, true, true,
       {{"fill", {0, 0.5, 30, 19}, accent()}, {"fill", {0, 0.5, 30, 0.5}, grey(0, 0.1)},
        {"fill", {0, 19, 30, 0.5}, grey(0, 0.3)}, {"fill", {0, 19.5, 30, 0.5}, grey(0, 0.15)},
        {"fill", {0, 1, 0.5, 18}, grey(0, 0.1)}, {"fill", {29.5, 1, 0.5, 18}, grey(0, 0.1)}},
       {9, 4, 12, 12}, "1 frame 0"},
      {"light, 11, borderless window", 11, false, std::uint64_t{0}, true, false,
       {{"fill", {0, 1, 30, 18}, controlColour}, {"fill", {0, 1, 30, 0.5}, grey(0, 0.1)},
        {"fill", {0, 18.5, 30, 0.5}, grey(0, 0.15)}, {"fill", {0, 1.5, 0.5, 17}, grey(0, 0.1)},
        {"fill", {29.5, 1.5, 0.5, 17}, grey(0, 0.1)}},
       {7, 2, 16, 16}, "0 frame 4"},
      {"dark, 11", 11, true, ns::Window::titled, true, false,
       {{"fill", {0, 1, 30, 18}, controlColour}, {"fill", {0, 1, 30, 0.5}, grey(0.6, 0.1)},
        {"fill", {0, 18, 30, 0.5}, grey(0.6, 0.15)}, {"fill", {0, 18.5, 30, 0.5}, grey(0.6, 0.3)},
        {"fill", {0, 1.5, 0.5, 17}, grey(0.6, 0.1)}, {"fill", {29.5, 1.5, 0.5, 17}, grey(0.6, 0.1)}},
       {9, 4, 12, 12}, "1 frame 0"},
      {"light, 10.15, disabled", 10, false, ns::Window::titled, false, false,
       {{"fill", {0, 0.5, 30, 19}, disabledControl}, {"fill", {0, 0.5, 30, 0.5}, grey(0, 0.2)},
        {"fill", {0, 19, 30, 0.5}, grey(0, 0.125)}, {"fill", {0, 1, 0.5, 18}, grey(0, 0.2)},
        {"fill", {29.5, 1, 0.5, 18}, grey(0, 0.2)}},
       {7, 2, 16, 16}, "0 frame 4 disabled"},
      {"light, 10.15, enabled", 10, false, std::nullopt, true, false,
       {{"fill", {0, 0.5, 30, 19}, controlColour}, {"fill", {0, 0.5, 30, 0.5}, grey(0, 0.3)},
        {"fill", {0, 19, 30, 0.5}, grey(0, 0.3)}, {"fill", {0, 1, 0.5, 18}, grey(0, 0.3)},
        {"fill", {29.5, 1, 0.5, 18}, grey(0, 0.3)}},
       {7, 2, 16, 16}, "0 frame 4"},
      {"dark, 10.15, disabled", 10, true, std::nullopt, false, false,
       {{"fill", {0, 0.5, 30, 19}, disabledControl}, {"fill", {0, 0.5, 30, 0.5}, grey(0.6, 0.2)},
        {"fill", {0, 18, 30, 0.5}, grey(0.6, 0.075)}, {"fill", {0, 18.5, 30, 0.5}, grey(0.6, 0.125)},
        {"fill", {0, 1, 0.5, 17}, grey(0.6, 0.2)}, {"fill", {29.5, 1, 0.5, 17}, grey(0.6, 0.2)}},
       {9, 4, 12, 12}, "1 frame 0 disabled"},
  };
  for (const auto& look : looks) {
    SCOPED_TRACE(look.name);
    // Lives for one pass of the loop, so the real version is back before the next row sets its
    // own.
    const SystemVersion version(look.system);
    auto view = ns::View::make(frame);
    // Declared outside the condition so that the window is still alive when the cell is drawn and
    // asks the view for it.
    objc::Ref<ns::Window> window;
    if (look.windowStyle) {
      window = ns::Window::make({0, 0, 100, 100}, *look.windowStyle);
      window->contentView()->addSubview(view);
    }
    // The appearance is set on the view itself, which also works for the rows without a window.
    if (look.dark) view->setAppearance(ns::Appearance::darkAqua());
    const auto cell = toggleCell(look.on);
    cell->setEnabled(look.enabled);
    auto ops = draw(cell, frame, view);
    // Stops the test here, because taking the last element of an empty vector is undefined.
    ASSERT_FALSE(ops.empty());
    // The interior is drawn after the bezel, so the image is the last operation. Once it is
    // removed, the rest must match the fills exactly, in number and order.
    const Op drawnImage = ops.back();
    ops.pop_back();
    EXPECT_EQ(ops, look.fills);
    EXPECT_EQ(drawnImage.kind, "image");
    EXPECT_EQ(drawnImage.rect, look.imageArea) << "the image is centred in the inset area";
    EXPECT_EQ(drawnImage.detail, image + look.imageDetail);
  }
}

TEST(VXTextFieldAccessoryButtonCellTests, PressingTintsTheBackgroundAndATitleOfSpacesDrawsNoText) {
  const SystemVersion version(11);
  const auto view = ns::View::make(frame);
  const auto pressedToggle = toggleCell(false);
  pressedToggle->setHighlighted(true);
  // The background is the first thing drawn, so the front operation carries the colour under test.
  // The toggle is off, which shows that pressing alone brings the accent colour.
  EXPECT_EQ(draw(pressedToggle, frame, view).front().detail,
            drawn(ns::Color::system("controlAccentColor")->withSystemEffect(ns::Color::SystemEffect::pressed)));
  // A cell from make() does not show its state by colour, so pressing it gives the accent colour
  // without the pressed effect.
  const auto pressedPush = VXTextFieldAccessoryButtonCell::make();
  pressedPush->setHighlighted(true);
  EXPECT_EQ(draw(pressedPush, frame, view).front().detail, accent());

  const auto spaces = VXTextFieldAccessoryButtonCell::make();
  // Spaces count as no title: the bezel is still drawn, but the interior is skipped.
  spaces->setTitle("   ");
  const auto blank = draw(spaces, frame, view);
  EXPECT_FALSE(blank.empty());
  EXPECT_TRUE(std::ranges::none_of(blank, [](const Op& op) { return op.kind == "text"; }));
  spaces->setTitle("Go");
  const auto titled = draw(spaces, frame, view);
  // The title is drawn in the whole frame, without the inset an image gets.
  EXPECT_EQ(titled.back(), (Op{"text", frame, "Go"}));
  EXPECT_TRUE(std::ranges::all_of(titled, [](const Op& op) { return op.compositing == ns::CompositingOperation::sourceOver; }));

  auto context = ns::GraphicsContext::make();
  // The fills must follow the operation set on the context instead of choosing their own; the
  // check above saw the usual source-over.
  context->setCompositingOperation(ns::CompositingOperation::copy);
  {
    const ns::GraphicsContext::Scope scope(*context, ns::GraphicsContext::Placement{});
    // Without a view the cell still draws, in the light look and as if it had no window.
    spaces->drawWithFrame(frame, nullptr);
  }
  EXPECT_EQ(context->operations().front().compositing, ns::CompositingOperation::copy) << "the context's operation";
}

TEST(VXTextFieldAccessoryButtonCellTests, ARegularCellGivesItsSettingsButNotItsStateEnabledTagOrFont) {
  const auto target = ns::View::make();
  // The values are chosen to stand out from those of a new cell where possible, so a setting that
  // was not copied shows up in the comparisons.
  const auto regular = ns::ButtonCell::make();
  regular->setImage(keyImage());
  regular->setAlternateImage(ns::Image::make({8, 8}));
  regular->setImageScaling(2);
  regular->setImagePosition(1);
  regular->setImageDimsWhenDisabled(false);
  regular->setTitle("Reveal");
  regular->setAlternateTitle("Hide");
  regular->setKeyEquivalent("r");
  regular->setKeyEquivalentModifierMask(ns::ModifierFlag::command);
  regular->setTransparent(true);
  regular->setSound(objc::Value("Tink"));
  regular->setShowsStateBy(ns::CellStyleMask::changeGray);
  regular->setHighlightsBy(ns::CellStyleMask::contents);
  regular->setBezeled(true);
  regular->setBordered(false);
  regular->setBezelStyle(10);
  regular->setShowsBorderOnlyWhileMouseInside(true);
  regular->setTarget(target);
  regular->setAction("reveal:");
  // The state and the three settings after it are changed on the regular cell although they are
  // not copied; the new cell must keep its own values for them.
  regular->setState(ns::ControlState::on);
  regular->setEnabled(false);
  regular->setTag(7);
  regular->setFont(ns::Font::systemFont(30));

  // Sending the initialiser to the class checks the registered method as well as the copying
  // itself.
  const auto cell = objc::send<objc::Ref<VXTextFieldAccessoryButtonCell>>(
      objc::getClass("VXTextFieldAccessoryButtonCell"), "initWithRegularButtonCell:", regular);
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->image(), keyImage());
  EXPECT_EQ(cell->alternateImage(), regular->alternateImage());
  EXPECT_EQ(cell->imageScaling(), 2u);
  EXPECT_EQ(cell->imagePosition(), 1u);
  EXPECT_FALSE(cell->imageDimsWhenDisabled());
  EXPECT_EQ(cell->title(), "Reveal");
  EXPECT_EQ(cell->alternateTitle(), "Hide");
  // The attributed title is copied after the plain one, and both must still give the same text.
  EXPECT_EQ(cell->attributedTitle()->string(), "Reveal");
  EXPECT_EQ(cell->keyEquivalent(), "r");
  EXPECT_EQ(cell->keyEquivalentModifierMask(), ns::ModifierFlag::command);
  EXPECT_TRUE(cell->isTransparent());
  EXPECT_EQ(*cell->sound().string(), "Tink");
  EXPECT_EQ(cell->showsStateBy(), ns::CellStyleMask::changeGray);
  EXPECT_EQ(cell->highlightsBy(), ns::CellStyleMask::contents);
  EXPECT_TRUE(cell->isBezeled());
  EXPECT_FALSE(cell->isBordered());
  EXPECT_EQ(cell->bezelStyle(), 10u);
  EXPECT_TRUE(cell->showsBorderOnlyWhileMouseInside());
  EXPECT_EQ(cell->target(), target);
  EXPECT_EQ(cell->action(), "reveal:");
  // From here on the new cell must differ from the regular one, which is on, disabled, tagged 7
  // and set in a 30-point font.
  EXPECT_EQ(cell->state(), ns::ControlState::off);
  EXPECT_TRUE(cell->isEnabled());
  EXPECT_EQ(cell->tag(), 0);
  EXPECT_NE(cell->font(), regular->font());

  const auto textOnly = ns::ButtonCell::make();
  textOnly->setTitle("Copy");
  // Without an image the text initialiser is used, so the new cell must not end up with one.
  EXPECT_EQ(VXTextFieldAccessoryButtonCell::makeFromRegularButtonCell(textOnly)->image(), nullptr);
  try {
    objc::send(objc::getClass("VXTextFieldAccessoryButtonCell"), "initWithRegularButtonCell:", objc::Value());
    // Reached only when nothing was thrown; without it the test would pass for a nil cell that is
    // accepted.
    ADD_FAILURE() << "a nil cell was taken";
  } catch (const ns::Exception& e) {
    EXPECT_EQ(e.name(), "NSInvalidArgumentException");
  }
}

TEST(VXTextFieldAccessoryButtonCellTests, AButtonFromAnArchiveGetsAnAccessoryCellKeepingImageTitleTargetAndAction) {
  const auto owner = ns::View::make();
  const auto plain = ns::Button::make({0, 0, 22, 20});
  plain->setImage(keyImage());
  plain->setTitle("Generate");
  plain->setTarget(owner);
  plain->setAction("generate:");
  const auto archiver = ns::KeyedArchiver::make();
  // The owner itself is not archived. It is written as a name, and the unarchiver below is given
  // the object to put in its place.
  archiver->setExternalName(owner, "File's Owner");
  archiver->encodeObject(objc::Value(plain), "button");
  archiver->finishEncoding();
  const auto unarchiver = ns::KeyedUnarchiver::make(archiver->encodedData());
  ASSERT_TRUE(unarchiver);
  (*unarchiver)->setClassForClassName(&VXTextFieldAccessoryButton::runtimeClass(), "NSButton");
  (*unarchiver)->setExternalObject("File's Owner", objc::Value(owner));
  // The archive holds a plain button, but the class mapping decodes it as an accessory button. Its
  // archive initialiser reads the plain cell and then trades it for an accessory cell.
  const auto button = objc::from<objc::Ref<VXTextFieldAccessoryButton>>((*unarchiver)->decodeObject("button"));
  ASSERT_TRUE(button);
  // The cast gives null for a plain button cell, so the next check proves that the exchange took
  // place.
  const auto cell = std::dynamic_pointer_cast<VXTextFieldAccessoryButtonCell>(button->cell());
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->image(), keyImage());
  EXPECT_EQ(button->title(), "Generate");
  // The target and action belong to the cell that was replaced, so they survive only because the
  // new cell copies them.
  EXPECT_EQ(button->target(), owner);
  EXPECT_EQ(button->action(), "generate:");
  EXPECT_EQ(button->frame(), (ns::Rect{0, 0, 22, 20}));

  // Another cell class changes nothing: buttons made afterwards still draw as accessories.
  const objc::Value buttonClass(&VXTextFieldAccessoryButton::runtimeClass());
  // The registered setter has an empty body, so the class reported next must still be the
  // accessory cell's.
  objc::send(buttonClass, "setCellClass:", objc::Value(&ns::ButtonCell::runtimeClass()));
  EXPECT_EQ(objc::send(buttonClass, "cellClass").cls(), &VXTextFieldAccessoryButtonCell::runtimeClass());
  // This takes the runtime's frame initialiser, while make() below takes the C++ constructor; both
  // must end with an accessory cell.
  const auto made = objc::send<objc::Ref<ns::Button>>(buttonClass, "initWithFrame:", ns::Rect{0, 0, 20, 20});
  ASSERT_TRUE(made);
  EXPECT_TRUE(std::dynamic_pointer_cast<VXTextFieldAccessoryButtonCell>(made->cell()));
  EXPECT_TRUE(std::dynamic_pointer_cast<VXTextFieldAccessoryButtonCell>(VXTextFieldAccessoryButton::make()->cell()));
  // A nil coder is refused before anything is read, and the initialiser answers nil.
  EXPECT_TRUE(objc::send(buttonClass, "initWithCoder:", objc::Value()).isNil());
}

TEST(VXTextFieldAccessoryButtonCellTests, ACellFromAnArchiveIsAnAccessoryCell) {
  // Here a bare cell is archived without a button, so the result depends on the cell's own archive
  // initialiser and not on the exchange a button makes.
  const auto plain = ns::ButtonCell::make();
  plain->setTitle("Pick");
  plain->setAction("pick:");
  const auto archiver = ns::KeyedArchiver::make();
  archiver->encodeObject(objc::Value(plain), "cell");
  archiver->finishEncoding();
  const auto unarchiver = ns::KeyedUnarchiver::make(archiver->encodedData());
  ASSERT_TRUE(unarchiver);
  (*unarchiver)->setClassForClassName(&VXTextFieldAccessoryButtonCell::runtimeClass(), "NSButtonCell");
  // The class mapping turns the plain cell's record into an accessory cell, which reads title and
  // action from the same keys.
  const auto cell = objc::from<objc::Ref<VXTextFieldAccessoryButtonCell>>((*unarchiver)->decodeObject("cell"));
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->title(), "Pick");
  EXPECT_EQ(cell->action(), "pick:");
  // The archive path does not run the usual initialisers, so this also shows that such a cell can
  // draw, even without a view.
  EXPECT_FALSE(draw(cell, frame, nullptr).empty()) << "it draws its own bezel";
}

}  // namespace
