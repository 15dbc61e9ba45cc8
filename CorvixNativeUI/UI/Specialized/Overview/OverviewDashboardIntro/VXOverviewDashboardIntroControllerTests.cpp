/*
 * Checks when the intro popover appears, what it contains and how it goes away. The fixture puts a
 * view into a window, since a popover needs one, and counts popovers on screen from the show and
 * close notifications, independently of what the controller says about itself. Controllers are
 * mostly created and driven by message, as the managed program does it. Content is reached through
 * the popover's view tree, and acknowledgements are collected by a foreign delegate object.
 */
#include "CorvixNativeUI/UI/Specialized/Overview/OverviewDashboardIntro/VXOverviewDashboardIntroController.h"

#include <gtest/gtest.h>

#include "CorvixNativeUI/Desktop/Extensions/AppKit/ApplicationAdditions.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/StringDrawing.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/ViewController.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/ObjC/Class.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Send.h"
#include "testsupport/RecordingLocalizer.h"

namespace {

using C = VXOverviewDashboardIntroController;

// With a localizer that returns its keys, the composed text must equal this exactly, breaks
// included.
const std::string englishText =
    "Introducing Overview and Dashboards\n\n"
    "The Overview shows screenshots of all connected sessions and let's you quickly switch to any of them. You can "
    "also save a screenshot of a remote session by right clicking the corresponding item.\n\n"
    "Dashboards are dynamic and change their content based on the selection in the navigation panel. If, for "
    "instance, a folder is selected you'll see the contents of that folder and may execute actions on them (Tip: "
    "Multi-select is supported!).\n\n"
    "By clicking the Overview/Dashboard's tab icon you can switch between the two modes.";

class VXOverviewDashboardIntroControllerTests : public ::testing::Test {
 protected:
  // No sender is named for the observers, so a popover the controller has already let go of is
  // counted too. That is how a forgotten one would be noticed.
  VXOverviewDashboardIntroControllerTests() {
    window_->contentView()->addSubview(area_);
    const auto center = ns::NotificationCenter::defaultCenter();
    shownToken_ = center->addObserver(ns::Popover::didShowNotification, {}, [this](const auto&) { ++onScreen_; });
    closedToken_ = center->addObserver(ns::Popover::didCloseNotification, {}, [this](const auto&) { --onScreen_; });
  }
  // The callbacks capture `this`, so they must be removed before the fixture is destroyed; a later
  // notification would otherwise write to a dead object.
  ~VXOverviewDashboardIntroControllerTests() override {
    const auto center = ns::NotificationCenter::defaultCenter();
    center->removeObserver(objc::Value(shownToken_));
    center->removeObserver(objc::Value(closedToken_));
  }

  objc::Ref<C> controller(const RecordingLocalizer& localizer) {
    return objc::from<objc::Ref<C>>(objc::send(objc::send(objc::Value(objc::getClass("VXOverviewDashboardIntroController")), "alloc"),
                                               "initWithLocalizer:", localizer.object()));
  }
  // The delegate of the managed program, counting acknowledgements.
  objc::Ref<objc::ForeignObject> delegate() {
    // The controller keeps its delegate weakly, so the caller must hold the returned object for as
    // long as calls are expected. Each call records the sender, which lets a test check both the
    // number and the origin.
    return objc::ForeignObject::make({"VXOverviewDashboardIntroControllerDelegate"},
                                     [this](objc::Selector selector, std::span<const objc::Value> args) {
                                       EXPECT_EQ(selector.name(), "overviewDashboardIntroControllerUserDidAcknowledge:");
                                       acknowledgedBy_.push_back(args[0]);
                                       return objc::Value();
                                     });
  }
  // Relies on makeContent() adding the text field first and the button second. A view of another
  // type gives null, and a missing one makes at() throw.
  static objc::Ref<ns::TextField> fieldOf(const objc::Ref<ns::Popover>& popover) {
    return std::dynamic_pointer_cast<ns::TextField>(popover->contentViewController()->view()->subviews().at(0));
  }
  static objc::Ref<ns::Button> buttonOf(const objc::Ref<ns::Popover>& popover) {
    return std::dynamic_pointer_cast<ns::Button>(popover->contentViewController()->view()->subviews().at(1));
  }

  objc::Ref<ns::Window> window_ = ns::Window::make({0, 0, 900, 700}, ns::Window::titled);
  // The y origin of 100 differs from 0 on purpose of the check on the anchor: 382 is right only if
  // the height alone, not the position, enters the calculation.
  objc::Ref<ns::View> area_ = ns::View::make({0, 100, 600, 400});
  int onScreen_ = 0;
  objc::Id shownToken_, closedToken_;
  std::vector<objc::Value> acknowledgedBy_;
  RecordingLocalizer keys_;
};

TEST_F(VXOverviewDashboardIntroControllerTests, ShowsOnePopoverWithTheEnglishTextsAndTheMeasuredLayout) {
  const auto intro = controller(keys_);
  EXPECT_FALSE(objc::send<bool>(objc::Value(intro), "isShown"));
  // An untouched key recorder shows that creating the controller translates nothing; the text is
  // composed on showing.
  EXPECT_TRUE(keys_.keys().empty()) << "nothing is built before showing";
  objc::send(objc::Value(intro), "showRelativeToView:", area_);
  // Repeats the request while the popover is open, which must be ignored without an error.
  objc::send(objc::Value(intro), "showRelativeToView:", area_);
  EXPECT_EQ(onScreen_, 1) << "a second call adds none";
  EXPECT_TRUE(intro->isShown());
  const auto popover = intro->popover();
  ASSERT_TRUE(popover && popover->isShown());
  EXPECT_EQ(popover->behavior(), ns::Popover::Behavior::applicationDefined);
  EXPECT_EQ(popover->positioningView(), area_);
  EXPECT_EQ(popover->positioningRect(), (ns::Rect{13, 400 - 18, 1, 1}));
  EXPECT_EQ(popover->preferredEdge(), ns::RectEdge::maxY);

  const auto field = fieldOf(popover);
  const auto button = buttonOf(popover);
  ASSERT_TRUE(field && button);
  EXPECT_EQ(field->stringValue(), englishText);
  EXPECT_EQ(button->title(), "Got it!");
  // Measured here the same way: the text at 247 points wide, laid out by line fragments.
  const ns::Rect measured = ns::StringDrawing::boundingRect(*field->attributedStringValue(), {247, 1e9},
                                                            ns::StringDrawing::usesLineFragmentOrigin);
  const double w = measured.width(), t = measured.height() + 5;
  const ns::Rect content = popover->contentViewController()->view()->frame();
  // The 80 is the 5 added to the measured text height plus the 75 around the text.
  EXPECT_EQ(content, (ns::Rect{0, 0, w + 30, measured.height() + 80}));
  // 277 is the wrapping width of 247 plus 15 on either side.
  EXPECT_LE(content.width(), 277);
  EXPECT_GT(w, 200) << "the text fills its width";
  EXPECT_EQ(field->frame(), (ns::Rect{15, content.height() - t - 17, w, t}));
  // The text height cancels out, (t + 75) - t - 17 = 58, so this holds for a translation of any
  // length.
  EXPECT_EQ(field->frame().origin.y, 58);
  EXPECT_EQ(button->frame(), (ns::Rect{15, 10, content.width() - 30, 40}));
  EXPECT_FALSE(field->isBezeled() || field->isBordered() || field->isEditable() || field->isSelectable() ||
               field->drawsBackground());
  EXPECT_EQ(field->backgroundColor(), ns::Color::clear());
  EXPECT_EQ(field->textColor(), ns::Color::system("labelColor"));
  EXPECT_EQ(button->buttonCell()->buttonType(), ns::ButtonType::momentaryPushIn);
  EXPECT_EQ(button->bezelStyle(), ns::BezelStyle::rounded);
  EXPECT_EQ(button->target().get(), intro.get());
}

TEST_F(VXOverviewDashboardIntroControllerTests, HeadingAndHintAreBoldAndTheParagraphsRegular) {
  RecordingLocalizer german([](const std::string& key) { return "[de] " + key; });
  const auto intro = C::make(german.localizer());
  const auto text = intro->composedText();
  const auto runs = text->attributeRuns();
  ASSERT_EQ(runs.size(), 5u);
  // Gives null for a run without a font, as the breaks are, so it is used only on runs 0, 2 and 4,
  // where the result is dereferenced.
  const auto fontOf = [&](std::size_t i) {
    const auto it = runs[i].attributes.find("NSFont");
    return it == runs[i].attributes.end() ? nullptr : objc::from<objc::Ref<ns::Font>>(it->second);
  };
  // The size is written out as 11 here while the code uses smallSystemFontSize, so this also fixes
  // that constant's value.
  EXPECT_TRUE(fontOf(0)->isEqual(objc::Value(ns::Font::boldSystemFont(11))));
  EXPECT_TRUE(runs[1].attributes.empty());
  EXPECT_TRUE(fontOf(2)->isEqual(objc::Value(ns::Font::systemFont(11))));
  EXPECT_TRUE(runs[3].attributes.empty());
  EXPECT_TRUE(fontOf(4)->isEqual(objc::Value(ns::Font::boldSystemFont(11))));
  const auto style = objc::from<objc::Ref<ns::ParagraphStyle>>(runs[2].attributes.at(ns::ParagraphStyle::attributeName));
  EXPECT_EQ(style->alignment(), ns::TextAlignment::left);
  EXPECT_TRUE(text->string().starts_with("[de] Introducing Overview and Dashboards\n\n[de] The Overview"));
  // A "[de] " right after the break shows that the second paragraph was looked up under a key of
  // its own.
  EXPECT_NE(text->string().find("item.\n\n[de] Dashboards"), std::string::npos) << "the breaks follow the translation";
  EXPECT_TRUE(text->string().ends_with("\n\n[de] By clicking the Overview/Dashboard's tab icon you can switch between the two modes."));
}

TEST_F(VXOverviewDashboardIntroControllerTests, GotItClosesTellsTheDelegateOnceAndALaterCallShowsAgain) {
  const auto intro = controller(keys_);
  // Held in a local because the controller's reference is weak; a temporary would be gone before
  // the click.
  const auto listener = delegate();
  objc::send(objc::Value(intro), "setDelegate:", listener);
  intro->showRelativeToView(area_);
  // Keeps the popover reachable, since the controller drops its own reference when the button is
  // pressed.
  const auto popover = intro->popover();
  buttonOf(popover)->performClick();
  EXPECT_FALSE(intro->isShown());
  EXPECT_FALSE(popover->isShown());
  EXPECT_EQ(intro->popover(), nullptr);
  ASSERT_EQ(acknowledgedBy_.size(), 1u);
  EXPECT_EQ(acknowledgedBy_[0].object()->get(), intro.get());
  EXPECT_EQ(onScreen_, 0);

  intro->showRelativeToView(area_);
  EXPECT_TRUE(intro->isShown());
  EXPECT_EQ(onScreen_, 1);
  // Clearing the delegate must not prevent the closing, only the report, so the number of
  // acknowledgements stays at 1.
  objc::send(objc::Value(intro), "setDelegate:", objc::Value());
  intro->acknowledge();
  EXPECT_EQ(acknowledgedBy_.size(), 1u) << "nobody to tell";
}

TEST_F(VXOverviewDashboardIntroControllerTests, ALetGoPopoverIsClosedBeforeTheNextOneShows) {
  const auto intro = controller(keys_);
  intro->showRelativeToView(area_);
  const auto first = intro->popover();
  // Resets the flag only; the first popover is still on screen and the controller still refers to
  // it.
  objc::send(objc::Value(intro), "setIsShown:", false);
  intro->showRelativeToView(area_);
  EXPECT_NE(intro->popover(), first);
  EXPECT_FALSE(first->isShown());
  // The count goes 1, 0, 1: the old popover closes before the new one shows. A forgotten one would
  // leave it at 2, and at 1 after the button is pressed.
  EXPECT_EQ(onScreen_, 1) << "one popover stays on screen";
  buttonOf(intro->popover())->performClick();
  EXPECT_EQ(onScreen_, 0) << "and Got it! closes it";
}

TEST_F(VXOverviewDashboardIntroControllerTests, AnOpenSheetOrAViewInNoWindowShowsNothing) {
  const auto intro = controller(keys_);
  const auto app = ns::Application::shared();
  const auto sheet = ns::Window::make({0, 0, 200, 100}, ns::Window::titled);
  // The sheet is tracked for this one call and removed right after, so the next refusal can only
  // come from the missing window.
  vx_trackSheet(*app, sheet);
  intro->showRelativeToView(area_);
  vx_untrackSheet(*app, sheet);
  EXPECT_FALSE(intro->isShown());
  EXPECT_EQ(onScreen_, 0);

  intro->showRelativeToView(ns::View::make({0, 0, 100, 100}));
  EXPECT_FALSE(intro->isShown());
  EXPECT_EQ(onScreen_, 0);
  EXPECT_THROW(objc::send(objc::Value(intro), "showRelativeToView:", objc::Value()), ns::Exception);

  // The same controller now shows its popover, so neither the refusals nor the exception left any
  // state behind.
  intro->showRelativeToView(area_);
  EXPECT_TRUE(intro->isShown()) << "postponed only";
  EXPECT_THROW(objc::send(objc::send(objc::Value(objc::getClass("VXOverviewDashboardIntroController")), "alloc"),
                          "initWithLocalizer:", objc::Value()),
               ns::Exception);
}

TEST(VXOverviewDashboardIntroControllerDeathTests, PlainInitStopsTheProgram) {
  // In this style gtest runs the test program anew for the child instead of only forking, which
  // avoids trouble with threads that are already running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(objc::send(objc::Value(objc::getClass("VXOverviewDashboardIntroController")), "init"), "init");
}

}  // namespace
