#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "Platform/AppKit/Image.h"
#include "Platform/AppKit/ImageView.h"
#include "Platform/AppKit/Screen.h"
#include "Platform/AppKit/Window.h"
#include "Platform/Foundation/KeyedUnarchiver.h"

// A miniature of the display arrangement to pick a display from: each display a filled rectangle,
// the first with the menu-bar strip, the chosen one outlined in red. While the button is held on a
// display's miniature, a red frame outlines that physical display. The miniature is rendered again
// at every drawing, into the image its image view shows; the screen-parameters notification marks
// the picker for drawing. A detached display keeps its entry, selection included, until it returns.
class VXScreenSelectorView final : public ns::View {
 public:
  VXScreenSelectorView() : ns::View(ns::Rect{}) {}
  ~VXScreenSelectorView() override;
  static objc::Ref<VXScreenSelectorView> make(ns::Rect frame = {});
  OBJC_OBJECT

  void initWithFrame(ns::Rect frame);
  objc::Value initWithCoder(const objc::Ref<ns::KeyedUnarchiver>& coder);

  // The chosen display (nil when none is chosen or it is detached) and its number (0: none).
  // Setting a display or number the picker has no entry for, nil or 0 changes nothing.
  objc::Ref<ns::Screen> selectedScreen() const;
  void setSelectedScreen(const objc::Ref<ns::Screen>& screen);
  std::uint32_t selectedScreenNumber() const;
  void setSelectedScreenNumber(std::uint32_t number);

  void draw(ns::Rect dirtyRect) override;
  void mouseDown(const objc::Ref<ns::Event>& event) override;
  void mouseUp(const objc::Ref<ns::Event>& event) override;
  void applicationDidChangeScreenParameters(const objc::Value& notification);

  const objc::Ref<ns::ImageView>& imageView() const { return imageView_; }
  // The outline shown while the button is held on an attached display's miniature.
  const objc::Ref<ns::Window>& screenOutlineWindow() const { return screenOutlineWindow_; }

 private:
  struct ScreenSelectorScreen {
    std::uint32_t displayID = 0;
    ns::Rect bounds;
    bool isSelected = false;
  };

  void commonAfterInit();
  std::optional<std::size_t> selectorScreenForScreen(const objc::Ref<ns::Screen>& screen) const;
  std::optional<std::size_t> selectorScreenForScreenNumber(std::uint32_t number) const;
  const ScreenSelectorScreen* firstSelected() const;
  void select(std::size_t index);
  void cleanUpSelectorScreens();
  // Nothing when the arrangement or the bounds have no area: the scale would not be a number.
  objc::Ref<ns::Image> screensImage(ns::Rect bounds);
  void showOutline(const objc::Ref<ns::Screen>& screen);
  void closeOutlineWindow();

  double strokeWidth_ = 1.0;
  double strokeWidthSelected_ = 2.0;
  objc::Ref<ns::Color> screenBackgroundColor_ = ns::Color::makeCalibrated(0.39, 0.61, 0.83, 1.0);
  objc::Ref<ns::Color> screenStrokeColor_ = ns::Color::black();
  objc::Ref<ns::Color> screenStrokeSelectedColor_ = ns::Color::makeCalibrated(1.0, 0.0, 0.02, 1.0);
  objc::Ref<ns::Color> screenMenuBarColor_ = ns::Color::white();
  std::vector<ScreenSelectorScreen> selectorScreens_;
  objc::Ref<ns::ImageView> imageView_ = ns::ImageView::make();
  objc::Ref<ns::Window> screenOutlineWindow_;
  objc::Id observer_;
};
