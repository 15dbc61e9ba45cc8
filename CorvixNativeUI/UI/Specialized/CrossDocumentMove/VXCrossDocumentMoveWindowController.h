#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "CorvixNativeUI/Alerts/ModalLoop/VXModalLoop.h"
#include "CorvixNativeUI/Core/Localization/VXLocalizer.h"
#include "CorvixNativeUI/UI/Specialized/CrossDocumentMove/VXCrossDocumentMoveContext.h"
#include "CorvixNativeUI/UI/Specialized/CrossDocumentMove/VXCrossDocumentMoveWindowControllerResources.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/ImageView.h"
#include "Platform/AppKit/PopUpButton.h"
#include "Platform/AppKit/ProgressIndicator.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/WindowController.h"

// The sheet that goes with a move of objects between documents. It moves nothing: it shows that
// data is collected, how many references the move affects, asks whether to verify and apply the new
// IDs or just move, and then that the objects move. runAsModalSheet shows it and returns at once;
// the caller sets moveState as its work goes on, waits in waitForDecision for the choice, which it
// reads from its context, and ends with closeWindow.
//
// Nothing moves without the user's choice: a wait that cannot get one (never shown, closed, or
// ended from outside) returns at once with the context's cancel set, and once decided the buttons
// do nothing. moveState may be set from any thread: the setter stores the state and updates the
// sheet on the main thread before it returns, so the main thread must never wait on a thread that
// sets it.
class VXCrossDocumentMoveWindowController : public ns::WindowController {
 public:
  enum class MoveState : std::uint32_t { collectingData = 0, awaitingDecision = 1, movingObjects = 2 };
  static std::optional<MoveState> moveStateFromRawValue(std::uint64_t rawValue);
  static constexpr const char* interfaceFileName = "VXCrossDocumentMoveWindow";
  static constexpr std::int64_t indexOfFixReferenceIDsAction = 2;
  static constexpr std::int64_t indexOfJustMoveAction = 3;

  VXCrossDocumentMoveWindowController() = default;
  OBJC_OBJECT
  // Nil for any argument raises NSInvalidArgumentException.
  void initWithLocalizer(const objc::Ref<VXLocalizer>& localizer,
                         const objc::Ref<VXCrossDocumentMoveWindowControllerResources>& resources,
                         const objc::Ref<ns::Window>& parentWindow,
                         const objc::Ref<VXCrossDocumentMoveContext>& context);

  const objc::Ref<VXLocalizer>& localizer() const { return localizer_; }
  const objc::Ref<VXCrossDocumentMoveWindowControllerResources>& resources() const { return resources_; }
  const objc::Ref<ns::Window>& parentWindow() const { return parentWindow_; }
  objc::Ref<VXCrossDocumentMoveContext> context() const;
  void setContext(const objc::Ref<VXCrossDocumentMoveContext>& context);
  std::uint32_t moveState() const { return state_.load(); }
  // A value other than 0, 1 and 2 raises NSInvalidArgumentException and keeps the state.
  void setMoveState(std::uint64_t state);

  void runAsModalSheet();
  void waitForDecision();
  void closeWindow();

#define VX_CROSS_DOCUMENT_MOVE_OUTLET(Type, name, Name)                   \
  objc::Ref<Type> name() const { return name##_.lock(); }                 \
  void set##Name(const objc::Ref<Type>& value) { name##_ = value; }
  VX_CROSS_DOCUMENT_MOVE_OUTLET(ns::ImageView, imageViewHeader, ImageViewHeader)
  VX_CROSS_DOCUMENT_MOVE_OUTLET(ns::TextField, textFieldTitle, TextFieldTitle)
  VX_CROSS_DOCUMENT_MOVE_OUTLET(ns::TextField, textFieldSubTitle, TextFieldSubTitle)
  VX_CROSS_DOCUMENT_MOVE_OUTLET(ns::TextField, textFieldDescription, TextFieldDescription)
  VX_CROSS_DOCUMENT_MOVE_OUTLET(ns::PopUpButton, popupButtonAction, PopupButtonAction)
  VX_CROSS_DOCUMENT_MOVE_OUTLET(ns::ImageView, imageViewNote, ImageViewNote)
  VX_CROSS_DOCUMENT_MOVE_OUTLET(ns::TextField, textFieldNote, TextFieldNote)
  VX_CROSS_DOCUMENT_MOVE_OUTLET(ns::ProgressIndicator, progressIndicatorMain, ProgressIndicatorMain)
  VX_CROSS_DOCUMENT_MOVE_OUTLET(ns::TextField, textFieldStatus, TextFieldStatus)
  VX_CROSS_DOCUMENT_MOVE_OUTLET(ns::Button, buttonCancel, ButtonCancel)
  VX_CROSS_DOCUMENT_MOVE_OUTLET(ns::Button, buttonContinue, ButtonContinue)
#undef VX_CROSS_DOCUMENT_MOVE_OUTLET

  void popupButtonAction_action(const objc::Value& sender);
  void buttonCancel_action(const objc::Value& sender);
  void buttonContinue_action(const objc::Value& sender);

  std::optional<std::string> windowNibName() const override { return std::string(interfaceFileName); }
  void windowDidLoad() override;

 private:
  void updateControls();
  void refreshButtons();
  void forceRedraw();
  void decide();
  std::string ellipsized(const std::string& key) const;

  objc::Ref<VXLocalizer> localizer_;
  objc::Ref<VXCrossDocumentMoveWindowControllerResources> resources_;
  objc::Ref<ns::Window> parentWindow_;
  mutable std::mutex contextMutex_;
  objc::Ref<VXCrossDocumentMoveContext> context_;
  std::atomic<std::uint32_t> state_ = 0;
  bool didLoad_ = false;
  bool didClose_ = false;
  bool didDecide_ = false;
  bool shown_ = false;
  std::unique_ptr<VXModalLoop> run_;
  objc::Weak<ns::ImageView> imageViewHeader_;
  objc::Weak<ns::TextField> textFieldTitle_;
  objc::Weak<ns::TextField> textFieldSubTitle_;
  objc::Weak<ns::TextField> textFieldDescription_;
  objc::Weak<ns::PopUpButton> popupButtonAction_;
  objc::Weak<ns::ImageView> imageViewNote_;
  objc::Weak<ns::TextField> textFieldNote_;
  objc::Weak<ns::ProgressIndicator> progressIndicatorMain_;
  objc::Weak<ns::TextField> textFieldStatus_;
  objc::Weak<ns::Button> buttonCancel_;
  objc::Weak<ns::Button> buttonContinue_;
};
