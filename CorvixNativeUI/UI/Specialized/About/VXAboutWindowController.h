/*
 * Drives a modal window built from a localizer, bundle facts, a crash simulator and a set of
 * images, which one initialiser takes together and the controller keeps by strong reference. The
 * views arrive through outlets that are held weakly. The window opens through
 * showWindowModalCenteredToParentWindow, which returns once the window has closed; meanwhile the
 * buttons call the action methods and clicks on the content reach mouseUp. Two separate counters
 * follow those clicks, one for the logo fade and one for the crash requests.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "CorvixNativeUI/Core/Bundles/VXCorvixAppBundleInfo.h"
#include "CorvixNativeUI/Core/Localization/VXLocalizer.h"
#include "CorvixNativeUI/Crashes/VXCrashSimulator.h"
#include "CorvixNativeUI/UI/Specialized/About/VXAboutWindowControllerResources.h"
#include "Platform/AppKit/Box.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/ImageView.h"
#include "Platform/AppKit/KeyValueObserving.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/TextView.h"
#include "Platform/AppKit/WindowController.h"

// The About window: name, version and channel, copyright and credits, shown modally. Plain clicks
// on the logo fade it into the alternate logo; a long run of modifier clicks asks the crash
// simulator for a simulated crash of the kind the modifier picks.
class VXAboutWindowController final : public ns::WindowController {
 public:
  // Command picks unhandledDotNETException, control messageToDeallocatedInstance, option
  // overRelease and shift fatalError; shift wins when control is held as well.
  enum class CrashKind : std::int64_t {
    unhandledDotNETException = 0,
    messageToDeallocatedInstance = 1,
    overRelease = 2,
    fatalError = 3,
  };
  // Where crash requests go; the crash simulator unless one is given (tests record them).
  using CrashRequester = std::function<void(CrashKind)>;
  static constexpr const char* interfaceFileName = "VXAboutWindow";
  static constexpr double windowWidth = 549;
  static constexpr double windowHeight = 337;
  // Added to windowHeight while the extra information is open: 337 + 92 = 429. The top edge stays
  // put, so the window's origin drops by the same 92.
  static constexpr double heightChange = 92;

  VXAboutWindowController() = default;
  ~VXAboutWindowController() override;
  OBJC_OBJECT

  // Nil for any input raises NSInvalidArgumentException.
  void initWithLocalizer(const objc::Ref<VXLocalizer>& localizer, const objc::Ref<VXCorvixAppBundleInfo>& appBundleInfo,
                         const objc::Ref<VXCrashSimulator>& crashSimulator,
                         const objc::Ref<VXAboutWindowControllerResources>& resources);

  const objc::Ref<VXLocalizer>& localizer() const { return localizer_; }
  const objc::Ref<VXCorvixAppBundleInfo>& appBundleInfo() const { return appBundleInfo_; }
  const objc::Ref<VXCrashSimulator>& crashSimulator() const { return crashSimulator_; }
  const objc::Ref<VXAboutWindowControllerResources>& resources() const { return resources_; }
  // An empty function hands the requests to the crash simulator again, so passing nullptr undoes
  // an earlier requester.
  void setCrashRequester(CrashRequester requester) { crashRequester_ = std::move(requester); }

  std::optional<std::string> windowNibName() const override { return std::string(interfaceFileName); }
  void windowDidLoad() override;
  void showWindowModalCenteredToParentWindow(const objc::Ref<ns::Window>& parent);
  void windowWillClose(const objc::Value& notification);
  void mouseUp(const objc::Ref<ns::Event>& event) override;

  void buttonClose_action(const objc::Value& sender);
  void buttonAlternateClose_action(const objc::Value& sender);
  void buttonMoreInformation_action(const objc::Value& sender);
  void buttonWebsite_action(const objc::Value& sender);

// Each use defines a getter and a setter over the weak field named with a trailing underscore. The
// getter locks it, so the result is null when no view is connected or the view is gone.
#define VX_ABOUT_OUTLET(Type, name, Name)                 \
  objc::Ref<Type> name() const { return name##_.lock(); } \
  void set##Name(const objc::Ref<Type>& value) { name##_ = value; }
  VX_ABOUT_OUTLET(ns::Box, boxTopContainer, BoxTopContainer)
  VX_ABOUT_OUTLET(ns::ImageView, imageViewLogo, ImageViewLogo)
  VX_ABOUT_OUTLET(ns::ImageView, imageViewAlternateLogo, ImageViewAlternateLogo)
  VX_ABOUT_OUTLET(ns::TextField, textFieldVersion, TextFieldVersion)
  VX_ABOUT_OUTLET(ns::TextField, textFieldCopyright, TextFieldCopyright)
  VX_ABOUT_OUTLET(ns::TextView, textViewThirdPartyCredits, TextViewThirdPartyCredits)
  VX_ABOUT_OUTLET(ns::Box, lineSeparator, LineSeparator)
  VX_ABOUT_OUTLET(ns::Button, buttonClose, ButtonClose)
  VX_ABOUT_OUTLET(ns::Button, buttonAlternateClose, ButtonAlternateClose)
  VX_ABOUT_OUTLET(ns::Button, buttonMoreInformation, ButtonMoreInformation)
  VX_ABOUT_OUTLET(ns::Button, buttonWebsite, ButtonWebsite)
#undef VX_ABOUT_OUTLET

 private:
  void applyThemeSpecificUIValues();
  void localizeUI();
  std::string thirdPartyCreditsString() const;
  void toggleWindowHeight();
  // Needs an unbroken run of sixteen modifier clicks; each further one asks again at once, and a
  // plain click starts the count over.
  void advanceCrashSimulation(CrashKind kind);
  // The first counted click only starts the run; the fade and the changed title begin with the
  // second.
  void advanceAlternateLogoEasterEgg(const objc::Ref<ns::Event>& event);
  std::string aboutTitle() const;

  objc::Ref<VXLocalizer> localizer_;
  objc::Ref<VXCorvixAppBundleInfo> appBundleInfo_;
  objc::Ref<VXCrashSimulator> crashSimulator_;
  objc::Ref<VXAboutWindowControllerResources> resources_;
  CrashRequester crashRequester_;

  bool easterEggStarted_ = false;
  std::int64_t clickCount_ = 0;
  // Runs from 1.0, fully shown, down to 0. The fade has to survive an appearance switch, which
  // swaps the images.
  double imageAlpha_ = 1.0;
  std::int64_t crashSimulationClickCount_ = 0;
  objc::Ref<ns::KeyValueObservation> effectiveAppearanceObserver_;

  objc::Weak<ns::Box> boxTopContainer_;
  objc::Weak<ns::ImageView> imageViewLogo_;
  objc::Weak<ns::ImageView> imageViewAlternateLogo_;
  objc::Weak<ns::TextField> textFieldVersion_;
  objc::Weak<ns::TextField> textFieldCopyright_;
  objc::Weak<ns::TextView> textViewThirdPartyCredits_;
  objc::Weak<ns::Box> lineSeparator_;
  objc::Weak<ns::Button> buttonClose_;
  objc::Weak<ns::Button> buttonAlternateClose_;
  objc::Weak<ns::Button> buttonMoreInformation_;
  objc::Weak<ns::Button> buttonWebsite_;
};
