#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "CorvixNativeUI/Core/Localization/VXLocalizer.h"
#include "CorvixNativeUI/Files/Passwords/VXPasswordGeneratorSettings.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Slider.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/ViewController.h"

class VXPasswordGeneratorSettingsViewController;

// Hears each effective change of the settings (C++ only).
class VXPasswordGeneratorSettingsViewControllerDelegate {
 public:
  virtual ~VXPasswordGeneratorSettingsViewControllerDelegate() = default;
  virtual void passwordGeneratorSettingsViewControllerSettingsDidChange(
      VXPasswordGeneratorSettingsViewController& controller, const objc::Ref<VXPasswordGeneratorSettings>& settings) = 0;
};

// The generator settings as a length slider with the length as a number and four check boxes,
// from the interface file "VXPasswordGeneratorSettingsView". Every effective change makes a new
// settings object and tells the delegate; the starting settings are told once, as the view loads.
class VXPasswordGeneratorSettingsViewController final : public ns::ViewController {
 public:
  // The slider's range.
  static constexpr std::int64_t minimumLength = 4;
  static constexpr std::int64_t maximumLength = 64;
  static constexpr const char* interfaceFileName = "VXPasswordGeneratorSettingsView";

  VXPasswordGeneratorSettingsViewController() = default;
  // A missing localizer or settings raises NSInvalidArgumentException. The interface file may be
  // another one with the same outlets.
  static objc::Ref<VXPasswordGeneratorSettingsViewController> make(const objc::Ref<VXLocalizer>& localizer,
                                                                   const objc::Ref<VXPasswordGeneratorSettings>& settings,
                                                                   std::string interfaceFile = interfaceFileName);
  OBJC_OBJECT
  void initWithLocalizer(const objc::Ref<VXLocalizer>& localizer, const objc::Ref<VXPasswordGeneratorSettings>& settings);

  std::optional<std::string> nibName() const override { return interfaceFile_; }
  void loadView() override;
  // Over the view: the slider moves by the vertical delta cut toward zero, up lowering the length.
  void scrollWheel(const objc::Ref<ns::Event>& event) override;

  void sliderLengthAction();
  void checkBoxUseMixedCaseLettersAction();
  void checkBoxIncludeDigitsAction();
  void checkBoxIncludeSymbolsAction();
  void checkBoxAvoidAmbigousCharactersAction();

  const objc::Ref<VXPasswordGeneratorSettings>& settings() const { return settings_; }
  std::shared_ptr<VXPasswordGeneratorSettingsViewControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(const std::shared_ptr<VXPasswordGeneratorSettingsViewControllerDelegate>& delegate) { delegate_ = delegate; }

  // Outlets, held weakly.
  objc::Ref<ns::TextField> textFieldLengthLabel() const { return textFieldLengthLabel_.lock(); }
  void setTextFieldLengthLabel(const objc::Ref<ns::TextField>& field) { textFieldLengthLabel_ = field; }
  objc::Ref<ns::Slider> sliderLength() const { return sliderLength_.lock(); }
  void setSliderLength(const objc::Ref<ns::Slider>& slider) { sliderLength_ = slider; }
  objc::Ref<ns::TextField> textFieldLength() const { return textFieldLength_.lock(); }
  void setTextFieldLength(const objc::Ref<ns::TextField>& field) { textFieldLength_ = field; }
  objc::Ref<ns::Button> checkBoxUseMixedCaseLetters() const { return mixedCase_.lock(); }
  void setCheckBoxUseMixedCaseLetters(const objc::Ref<ns::Button>& box) { mixedCase_ = box; }
  objc::Ref<ns::Button> checkBoxIncludeDigits() const { return digits_.lock(); }
  void setCheckBoxIncludeDigits(const objc::Ref<ns::Button>& box) { digits_ = box; }
  objc::Ref<ns::Button> checkBoxIncludeSymbols() const { return symbols_.lock(); }
  void setCheckBoxIncludeSymbols(const objc::Ref<ns::Button>& box) { symbols_ = box; }
  objc::Ref<ns::Button> checkBoxAvoidAmbigousCharacters() const { return ambiguous_.lock(); }
  void setCheckBoxAvoidAmbigousCharacters(const objc::Ref<ns::Button>& box) { ambiguous_ = box; }

 private:
  enum class Flag { upperCase, digits, symbols, ambiguous };
  void flagAction(const objc::Weak<ns::Button>& box, Flag flag);
  void notify();

  objc::Ref<VXLocalizer> localizer_;
  objc::Ref<VXPasswordGeneratorSettings> settings_;
  std::weak_ptr<VXPasswordGeneratorSettingsViewControllerDelegate> delegate_;
  std::string interfaceFile_ = interfaceFileName;
  objc::Weak<ns::TextField> textFieldLengthLabel_;
  objc::Weak<ns::Slider> sliderLength_;
  objc::Weak<ns::TextField> textFieldLength_;
  objc::Weak<ns::Button> mixedCase_, digits_, symbols_, ambiguous_;
};
