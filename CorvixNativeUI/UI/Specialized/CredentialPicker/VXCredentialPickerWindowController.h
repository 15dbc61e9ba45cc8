/*
 * Joins a credential table, an entry form and a modal run into one controller. The localizer,
 * resources, configuration and credentials come in first, through make or initWithLocalizer, and
 * showModal follows. The table's callbacks speak in row numbers of rows_, a list kept apart from
 * credentials_, so a search or a new sort order can rebuild the rows without losing an entry. The
 * controls are reached through weak outlets, which are nil until the interface file has loaded.
 */
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CorvixNativeUI/Alerts/ModalLoop/VXModalLoop.h"
#include "CorvixNativeUI/Core/Localization/VXLocalizer.h"
#include "CorvixNativeUI/UI/Specialized/CredentialPicker/VXCredentialPickerWindowControllerConfiguration.h"
#include "CorvixNativeUI/UI/Specialized/CredentialPicker/VXCredentialPickerWindowControllerCredential.h"
#include "CorvixNativeUI/UI/Specialized/CredentialPicker/VXCredentialPickerWindowControllerGroup.h"
#include "CorvixNativeUI/UI/Specialized/CredentialPicker/VXCredentialPickerWindowControllerResources.h"
#include "CorvixNativeUI/UI/Specialized/CredentialPicker/VXCredentialPickerWindowControllerResult.h"
#include "CorvixNativeUI/UI/Specialized/FancyPasswordField/VXFancyPasswordField.h"
#include "Platform/AppKit/Box.h"
#include "Platform/AppKit/Button.h"
#include "Platform/AppKit/Event.h"
#include "Platform/AppKit/ImageView.h"
#include "Platform/AppKit/LayoutConstraint.h"
#include "Platform/AppKit/SearchField.h"
#include "Platform/AppKit/TableView.h"
#include "Platform/AppKit/TextField.h"
#include "Platform/AppKit/WindowController.h"

// The modal dialog in which the user picks a stored credential from a searchable, sortable table
// (favourites first), types a user name and password, or asks for permissions. showModal runs it
// as a sheet on the visible front-most window, else as a titled window, and answers a result for
// OK and nil for Cancel or an end from elsewhere. Once the result is built the password field is
// emptied: the typed password lives on only in the result.
class VXCredentialPickerWindowController final : public ns::WindowController {
 public:
  using Mode = VXCredentialPickerWindowControllerMode;
  using Configuration = VXCredentialPickerWindowControllerConfiguration;
  using Resources = VXCredentialPickerWindowControllerResources;
  using Credential = VXCredentialPickerWindowControllerCredential;
  using Group = VXCredentialPickerWindowControllerGroup;
  using Result = VXCredentialPickerWindowControllerResult;
  using Credentials = std::vector<objc::Ref<Credential>>;

  // Default both for make's last argument and for interfaceFile_, so a controller set up through
  // initWithLocalizer, which takes no file name, has the same one.
  static constexpr const char* interfaceFileName = "VXCredentialPickerWindow";
  static constexpr std::int64_t viewTagImageViewFavorite = 58823;
  static constexpr double boxHeightShown = 72;

  VXCredentialPickerWindowController() = default;
  ~VXCredentialPickerWindowController() override;
  // A copy would reach the same controls through its outlets while keeping rows and a pressed
  // button of its own. Deleting the copy operations also leaves the class without implicit moves.
  VXCredentialPickerWindowController(const VXCredentialPickerWindowController&) = delete;
  VXCredentialPickerWindowController& operator=(const VXCredentialPickerWindowController&) = delete;
  // A nil argument raises NSInvalidArgumentException. The interface file may be another one with
  // the same outlets.
  static objc::Ref<VXCredentialPickerWindowController> make(const objc::Ref<VXLocalizer>& localizer,
                                                            const objc::Ref<Resources>& resources,
                                                            const objc::Ref<Configuration>& configuration,
                                                            Credentials credentials,
                                                            std::string interfaceFile = interfaceFileName);
  OBJC_OBJECT
  // As make; a list holding anything but credentials raises NSInvalidArgumentException too.
  void initWithLocalizer(const objc::Ref<VXLocalizer>& localizer, const objc::Ref<Resources>& resources,
                         const objc::Ref<Configuration>& configuration, const objc::Value& credentials);

  // These getters answer references into the controller, so a caller that may outlive it has to
  // take a copy.
  const objc::Ref<VXLocalizer>& localizer() const { return localizer_; }
  const objc::Ref<Resources>& resources() const { return resources_; }
  const objc::Ref<Configuration>& configuration() const { return configuration_; }
  const Credentials& credentials() const { return credentials_; }
  // What the table shows: credentials and group headings.
  const std::vector<objc::Id>& rows() const { return rows_; }

  std::optional<std::string> windowNibName() const override { return interfaceFile_; }
  // AppKit calls this after the interface file is loaded and the outlets are connected, which
  // makes it the earliest point for setting up the controls.
  void windowDidLoad() override;
  // Once, on the main thread.
  objc::Ref<Result> showModal();

  void buttonOKAction();
  void buttonCancelAction();
  void checkBoxSpecifyUsernameAndPasswordAction();
  void checkBoxRequestPermissionsAction();
  void searchFieldCredentialsAction();
  void tableViewDidDoubleClick();

  // The table's data source and delegate, and the search field's delegate.
  std::int64_t numberOfRowsInTableView() const { return static_cast<std::int64_t>(rows_.size()); }
  // AppKit passes a nil column when it asks for the view of a group row, so column can't be used
  // before that case is ruled out.
  objc::Ref<ns::View> viewForTableColumn(const objc::Ref<ns::TableColumn>& column, std::int64_t row);
  // AppKit only reports the new sort order and leaves the data alone: rows_ has to be put in order
  // here before the table shows it.
  void sortDescriptorsDidChange();
  // Answering false keeps the table from using the key press for its type-to-select search.
  bool shouldTypeSelectForEvent(const objc::Ref<ns::Event>& event);
  // The row counts headings as well as credentials, so it is no index into credentials_. With one
  // heading followed by two credentials, row 0 is the heading and row 1 the first credential.
  bool isGroupRow(std::int64_t row) const;
  bool shouldSelectRow(std::int64_t row) const;
  // True tells AppKit that the command has been dealt with; false lets the field's editor carry
  // out its usual action.
  bool doCommandBySelector(const objc::Value& control, const std::string& command);

// The single list of outlets, expanded once for the accessors and once for the members, so a new
// outlet needs one entry here. X(ns::Button, buttonOK, ButtonOK) yields buttonOK(), setButtonOK()
// and the member buttonOK_. The capitalised name is given separately because the preprocessor
// can't change the case of a letter.
#define VX_CREDENTIAL_PICKER_OUTLETS(X)                                                         \
  X(ns::ImageView, imageViewHeader, ImageViewHeader)                                            \
  X(ns::TextField, textFieldTitle, TextFieldTitle)                                              \
  X(ns::TextField, textFieldSubtitle, TextFieldSubtitle)                                        \
  X(ns::TableView, tableViewCredentials, TableViewCredentials)                                  \
  X(ns::TableColumn, tableColumnCredentialName, TableColumnCredentialName)                      \
  X(ns::TableColumn, tableColumnCredentialUsername, TableColumnCredentialUsername)              \
  X(ns::TableColumn, tableColumnCredentialPath, TableColumnCredentialPath)                      \
  X(ns::Button, checkBoxSpecifyUsernameAndPassword, CheckBoxSpecifyUsernameAndPassword)         \
  X(ns::Button, checkBoxRequestPermissions, CheckBoxRequestPermissions)                         \
  X(ns::SearchField, searchFieldCredentials, SearchFieldCredentials)                            \
  X(ns::Box, boxSpecifyUsernameAndPassword, BoxSpecifyUsernameAndPassword)                      \
  X(ns::LayoutConstraint, constraintHeightBoxSpecifyUsernameAndPassword,                        \
    ConstraintHeightBoxSpecifyUsernameAndPassword)                                              \
  X(ns::TextField, textFieldUsernameLabel, TextFieldUsernameLabel)                              \
  X(ns::TextField, textFieldUsername, TextFieldUsername)                                        \
  X(ns::TextField, textFieldPasswordLabel, TextFieldPasswordLabel)                              \
  X(VXFancyPasswordField, textFieldPassword, TextFieldPassword)                                 \
  X(ns::Button, buttonCancel, ButtonCancel)                                                     \
  X(ns::Button, buttonOK, ButtonOK)

// The getter locks the weak reference, so the caller holds the control for as long as it keeps the
// answer, or gets nil if the control is gone. The setter doesn't keep its control alive.
#define VX_CREDENTIAL_PICKER_OUTLET_ACCESSORS(Type, name, Name)     \
  objc::Ref<Type> name() const { return name##_.lock(); }          \
  void set##Name(const objc::Ref<Type>& value) { name##_ = value; }
  VX_CREDENTIAL_PICKER_OUTLETS(VX_CREDENTIAL_PICKER_OUTLET_ACCESSORS)
#undef VX_CREDENTIAL_PICKER_OUTLET_ACCESSORS

 private:
  // Inside the class this name hides any outer Button, which is why the outlet list spells out
  // ns::Button.
  enum class Button { ok, cancel };
  enum class SortBy { name, username, path };

  const std::string& localized(const std::string& key);
  void configureUI();
  void toggleUsernamePasswordFields(bool animated);
  // Leaves credentials_ as it is and answers a new list, so clearing the search can bring every
  // credential back.
  Credentials filteredCredentials() const;
  // Takes its list by value, so it can reorder it freely without disturbing credentials_. The
  // answer holds plain object references because group headings stand among the credentials.
  std::vector<objc::Id> sortedRows(Credentials credentials);
  void reloadTableView();
  void press(Button button);
  Mode resultMode() const;
  objc::Ref<Result> result() const;
  // Has to come after result: the other way round, the result would be built from an emptied
  // password field.
  void forgetPasswords();

  objc::Ref<VXLocalizer> localizer_;
  objc::Ref<Resources> resources_;
  objc::Ref<Configuration> configuration_;
  Credentials credentials_;
  std::string interfaceFile_ = interfaceFileName;
  bool didLoad_ = false;
  std::map<std::string, std::string> localizedTexts_;
  // numberOfRowsInTableView reads this list live, so each change must be followed by a reload. If
  // it shrank from five rows to two without one, the table could still ask for row 4.
  std::vector<objc::Id> rows_;
  // Empty means that no button has ended the dialog, which keeps an end from elsewhere distinct
  // from Cancel.
  std::optional<Button> pressedButton_;

#define VX_CREDENTIAL_PICKER_OUTLET_MEMBER(Type, name, Name) objc::Weak<Type> name##_;
  // Weak because the window's view tree owns these objects; the controller only refers to them.
  VX_CREDENTIAL_PICKER_OUTLETS(VX_CREDENTIAL_PICKER_OUTLET_MEMBER)
#undef VX_CREDENTIAL_PICKER_OUTLET_MEMBER
};
