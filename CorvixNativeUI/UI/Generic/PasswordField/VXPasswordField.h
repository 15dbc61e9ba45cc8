#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "CorvixNativeUI/Files/Security/ZXCVBN/VXPasswordStrength.h"
#include "CorvixNativeUI/UI/Generic/PasswordField/VXPasswordFieldStrengthColors.h"
#include "CorvixNativeUI/UI/Generic/PasswordField/VXPasswordFieldStrengthLabels.h"
#include "Platform/AppKit/ParagraphStyle.h"
#include "Platform/AppKit/SecureTextField.h"

// The framework's password box: a secure text field that shows its text in clear or as bullets and
// rates the password on every keystroke, drawing the rating inside itself as a thin coloured bar
// and an optional label at its right edge. Every property setter runs its follow-up (a new rating,
// new label widths or a new cell) on each call, also with the value it already has. Subclasses may
// override any property.
class VXPasswordField : public ns::SecureTextField {
 public:
  using StrengthFunction = std::function<VXPasswordStrength(const std::string&)>;

  static constexpr double constantWidthStrengthInset = 5.0;
  static constexpr double variableWidthStrengthInset = 8.0;
  static constexpr double minWidthForStrengthLabel = 30.0;

  VXPasswordField() = default;
  ~VXPasswordField() override;
  VXPasswordField(const VXPasswordField&) = delete;
  VXPasswordField& operator=(const VXPasswordField&) = delete;
  static objc::Ref<VXPasswordField> make(ns::Rect frame = {});
  OBJC_OBJECT

  // Both start with a secure password cell carrying the attributes of the cell the field was made
  // or archived with, observe the field's own text changes and measure placeholder and labels.
  virtual void initWithFrame(ns::Rect frame);
  void initWithCoder(ns::KeyedUnarchiver& coder) override;

  virtual const objc::Ref<VXPasswordFieldStrengthColors>& strengthColors() const;
  // A missing colours or labels object, or rating function, raises NSInvalidArgumentException.
  virtual void setStrengthColors(const objc::Ref<VXPasswordFieldStrengthColors>& colors);
  virtual const objc::Ref<VXPasswordFieldStrengthLabels>& strengthLabels() const;
  virtual void setStrengthLabels(const objc::Ref<VXPasswordFieldStrengthLabels>& labels);
  virtual bool showStrength() const;
  virtual void setShowStrength(bool show);
  virtual bool showStrengthLabel() const;
  virtual void setShowStrengthLabel(bool show);
  virtual bool drawsStrengthLabelBackground() const;
  virtual void setDrawsStrengthLabelBackground(bool draws);
  virtual bool usesVariableStrengthLabelWidth() const;
  virtual void setUsesVariableStrengthLabelWidth(bool variable);
  virtual bool showsText() const;
  virtual void setShowsText(bool shows);
  virtual const StrengthFunction& strengthOfPassword() const;
  virtual void setStrengthOfPassword(StrengthFunction rating);
  virtual bool becomesFirstResponderWhenToggled() const;
  virtual void setBecomesFirstResponderWhenToggled(bool becomes);

  // The text: while the field is being edited, its field editor's.
  std::string text() const;
  void setStringValue(std::string value) override;
  void setPlaceholderString(std::optional<std::string> placeholder) override;
  void setPlaceholderAttributedString(const objc::Ref<ns::AttributedString>& placeholder) override;
  void setFont(const objc::Ref<ns::Font>& font) override;
  // The current cell's flags.
  bool isScrollable() const;
  void setIsScrollable(bool scrollable);
  bool wraps() const;
  void setWraps(bool wraps);
  // Sent for the field's own text-did-change notification.
  virtual void controlTextDidChange(const objc::Ref<ns::Notification>& notification);

  // For the cells: the meter and label drawn into the cell frame, and the text rectangle left
  // once the label's room is taken.
  void drawStrength(ns::Rect frame);
  ns::Rect adjustedCellDrawingRect(ns::Rect rect) const;

  // The rating state: no strength until the first rating (and none while strength is not shown).
  const std::optional<VXPasswordStrength>& strength() const { return strength_; }
  const std::string& strengthLabel() const { return strengthLabel_; }
  // User-perceived characters of the text.
  std::int64_t length() const { return length_; }
  double maxStrengthLabelWidth() const { return maxStrengthLabelWidth_; }
  double placeholderStringWidth() const { return placeholderStringWidth_; }

  // The system font at the small size less one point, and centred text truncated at the tail.
  static const objc::Ref<ns::Font>& smallSystemFont();
  static const objc::Ref<ns::ParagraphStyle>& strengthLabelParagraphStyle();

 private:
  objc::Ref<VXPasswordField> me() const;
  void commonInit();
  void didUpdateStrength();
  void swapCell();
  void calculateAndStoreMaxStrengthLabelWidth();
  void recalculateAndStorePlaceholderStringWidth();
  ns::Rect rectForStrengthLabel(const std::string& label, bool considerMaxStrengthLabelWidth) const;
  void drawStrengthLabel(const std::string& label, ns::Rect frame, VXPasswordStrength strength, std::int64_t length);
  objc::Dictionary strengthLabelAttributes(const objc::Ref<ns::Color>& color) const;
  void forceRelayout();

  objc::Ref<VXPasswordFieldStrengthColors> strengthColors_ = VXPasswordFieldStrengthColors::defaultColors();
  objc::Ref<VXPasswordFieldStrengthLabels> strengthLabels_ = VXPasswordFieldStrengthLabels::defaultLabels();
  bool showStrength_ = false;
  bool showStrengthLabel_ = false;
  bool drawsStrengthLabelBackground_ = true;
  bool usesVariableStrengthLabelWidth_ = false;
  bool showsText_ = false;
  StrengthFunction strengthOfPassword_;
  bool becomesFirstResponderWhenToggled_ = true;

  std::string strengthLabel_;
  std::optional<VXPasswordStrength> strength_;
  std::int64_t length_ = 0;
  double maxStrengthLabelWidth_ = 0;
  double placeholderStringWidth_ = 0;
  objc::Id textObserver_;
};
