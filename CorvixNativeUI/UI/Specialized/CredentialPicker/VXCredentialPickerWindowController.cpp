/*
 * Runs a modal window in which the user picks a stored credential, types a user name and password,
 * or asks for permissions. The initializer checks and stores its inputs, a registered builder
 * makes the window and connects its controls by message, and `configureUI` fills them once after
 * loading. Searching and sorting both end in `reloadTableView`, which rebuilds `rows_`; the
 * table's callbacks then read that list by row number. OK, Cancel, double-click and keys in the
 * search field set `pressedButton_` and wake the loop in `showModal`, which turns the state of the
 * controls into the answer.
 */
#include "CorvixNativeUI/UI/Specialized/CredentialPicker/VXCredentialPickerWindowController.h"

#include <algorithm>
#include <ranges>

#include "Platform/AppKit/Application.h"
#include "Platform/AppKit/InterfaceBuilders.h"
#include "Platform/AppKit/ScrollView.h"
#include "Platform/AppKit/TableCellView.h"
#include "Platform/Base/Fatal.h"
#include "Platform/Foundation/SortDescriptor.h"
#include "Platform/Foundation/UnicodeText.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Registration.h"
#include "Platform/ObjC/Send.h"

namespace {

using C = VXCredentialPickerWindowController;

// These three serve as column identifiers and as sort keys. `sortedRows` compares the descriptor's
// key with them, and a key it does not know sorts by name.
constexpr const char* nameKey = "CredentialName";
constexpr const char* usernameKey = "Username";
constexpr const char* pathKey = "Path";

// True for an empty text as well; a line break counts as content.
bool isBlank(const std::string& text) {
  return std::ranges::all_of(text, [](char c) { return c == ' ' || c == '\t'; });
}

// On, or mixed.
bool isOn(const objc::Ref<ns::Button>& box) { return box && box->state() != ns::ControlState::off; }

// Does nothing for an outlet that is not connected, so callers need no check of their own.
template <class T>
void enable(const objc::Ref<T>& control, bool enabled) {
  if (control) control->setEnabled(enabled);
}

// A cell prototype: a text field, with an image view in front of it when asked.
ns::TableView::ViewMaker cellMaker(bool withImage, bool withFavoriteMark) {
  // The table calls this maker for new cells, so it captures the two flags by value and builds
  // separate views each time.
  return [withImage, withFavoriteMark] {
    auto cell = ns::TableCellView::make({0, 0, 200, 20});
    auto text = ns::TextField::makeLabel("");
    // With an image the text starts at 22, clear of the picture that ends at 2 + 16 = 18. With a
    // favourite mark it is 150 wide and ends at 172, short of the mark at 180.
    text->setFrame({withImage ? 22.0 : 2.0, 2, withFavoriteMark ? 150.0 : 170.0, 16});
    cell->addSubview(text);
    cell->setTextField(text);
    if (withImage) {
      auto image = ns::ImageView::make({2, 2, 16, 16});
      cell->addSubview(image);
      cell->setImageView(image);
    }
    if (withFavoriteMark) {
      auto mark = ns::ImageView::make({180, 2, 16, 16});
      // The cell's image view outlet already holds the credential's picture, so the mark is found
      // again by its tag.
      mark->setTag(C::viewTagImageViewFavorite);
      cell->addSubview(mark);
    }
    return cell;
  };
}

// The picker, top to bottom: header image, title and subtitle; the search field; the credential
// table; the two check boxes; the box with the user name and password; Cancel and OK.
objc::Ref<ns::Window> buildCredentialPickerWindow(const objc::Id& owner) {
  auto window = ns::Window::make({0, 0, 600, 480}, ns::Window::titled);
  const auto& content = window->contentView();
  const objc::Value o(owner);
  // Outlets are connected by sending the owner its setter, so each name here must match a setter
  // that `controllerMethods` registers.
  const auto connect = [&](const char* setter, const objc::Value& value) { objc::send(o, setter, value); };
  const auto place = [&](const objc::Ref<ns::View>& parent, const objc::Ref<ns::View>& view, ns::Rect frame,
                         const char* setter) {
    view->setFrame(frame);
    parent->addSubview(view);
    connect(setter, objc::Value(view));
  };
  place(content, ns::ImageView::make(), {20, 412, 48, 48}, "setImageViewHeader:");
  place(content, ns::TextField::makeLabel(""), {80, 436, 500, 22}, "setTextFieldTitle:");
  place(content, ns::TextField::makeLabel(""), {80, 414, 500, 18}, "setTextFieldSubtitle:");
  auto search = ns::SearchField::make();
  search->setTarget(owner);
  search->setAction("searchFieldCredentials_action:");
  place(content, search, {20, 378, 560, 24}, "setSearchFieldCredentials:");

  auto table = ns::TableView::make({0, 0, 560, 190});
  const std::tuple<const char*, const char*, double> columns[] = {
      {nameKey, "setTableColumnCredentialName:", 240},
      {usernameKey, "setTableColumnCredentialUsername:", 150},
      {pathKey, "setTableColumnCredentialPath:", 170},
  };
  // The widths add up to 240 + 150 + 170 = 560, the width of the table.
  for (const auto& [key, setter, width] : columns) {
    auto column = ns::TableColumn::make(key);
    column->setWidth(width);
    column->setSortDescriptorPrototype(ns::SortDescriptor::make(std::string(key), true));
    table->addTableColumn(column);
    connect(setter, objc::Value(column));
  }
  // `viewForTableColumn` asks for cells by these identifiers, so a name changed here has to be
  // changed there too.
  table->registerViewPrototype("CellGroup", cellMaker(false, false));
  table->registerViewPrototype("CellName", cellMaker(true, false));
  table->registerViewPrototype("CellNameFavorite", cellMaker(true, true));
  table->registerViewPrototype("CellUsername", cellMaker(false, false));
  table->registerViewPrototype("CellPath", cellMaker(false, false));
  auto scroll = ns::ScrollView::make({20, 178, 560, 190});
  scroll->setDocumentView(table);
  content->addSubview(scroll);
  connect("setTableViewCredentials:", objc::Value(table));

  // The empty titles are placeholders: `configureUI` sets the translated ones after loading.
  auto specify = ns::Button::makeWithTitle("", owner, "checkBoxSpecifyUsernameAndPassword_action:");
  specify->setButtonType(ns::ButtonType::switchButton);
  place(content, specify, {20, 150, 280, 18}, "setCheckBoxSpecifyUsernameAndPassword:");
  auto request = ns::Button::makeWithTitle("", owner, "checkBoxRequestPermissions_action:");
  request->setButtonType(ns::ButtonType::switchButton);
  place(content, request, {320, 150, 260, 18}, "setCheckBoxRequestPermissions:");

  auto box = ns::Box::make({20, 60, 560, C::boxHeightShown});
  content->addSubview(box);
  connect("setBoxSpecifyUsernameAndPassword:", objc::Value(box));
  // The height is a constraint of its own so that `toggleUsernamePasswordFields` can fold the box
  // to 0 and open it again.
  auto height = box->heightAnchor()->constraintEqualToConstant(C::boxHeightShown);
  height->setActive(true);
  connect("setConstraintHeightBoxSpecifyUsernameAndPassword:", objc::Value(height));
  place(box, ns::TextField::makeLabel(""), {10, 42, 100, 18}, "setTextFieldUsernameLabel:");
  place(box, ns::TextField::make(), {120, 40, 300, 22}, "setTextFieldUsername:");
  place(box, ns::TextField::makeLabel(""), {10, 12, 100, 18}, "setTextFieldPasswordLabel:");
  place(box, VXFancyPasswordField::make(), {120, 10, 300, 22}, "setTextFieldPassword:");

  place(content, ns::Button::makeWithTitle("Cancel", owner, "buttonCancel_action:"), {394, 14, 90, 28}, "setButtonCancel:");
  place(content, ns::Button::makeWithTitle("OK", owner, "buttonOK_action:"), {490, 14, 90, 28}, "setButtonOK:");
  return window;
}

// Exists for its side effect: initialising it registers the builder under the interface file's
// name, so a window controller can find it when it loads its window.
const bool builderAdded = ns::InterfaceBuilders::add(C::interfaceFileName, buildCredentialPickerWindow);

std::vector<objc::MethodDef> controllerMethods() {
  std::vector<objc::MethodDef> methods = {
      objc::unavailableInit(),
      objc::unavailableArchiveInit(),
      objc::unavailableWindowInit(),
      {"initWithLocalizer:resources:configuration:credentials:", &C::initWithLocalizer},
      {"localizer", &C::localizer},
      {"resources", &C::resources},
      {"configuration", &C::configuration},
      {"credentials",
       [](const C& c) {
         objc::Array list;
         for (const auto& credential : c.credentials()) list.emplace_back(credential);
         return list;
       }},
      {"windowNibName", &C::windowNibName},
      {"windowDidLoad", &C::windowDidLoad},
      {"showModal", &C::showModal},
      {"buttonOK_action:", [](C& c, const objc::Value&) { c.buttonOKAction(); }},
      {"buttonCancel_action:", [](C& c, const objc::Value&) { c.buttonCancelAction(); }},
      {"checkBoxSpecifyUsernameAndPassword_action:",
       [](C& c, const objc::Value&) { c.checkBoxSpecifyUsernameAndPasswordAction(); }},
      {"checkBoxRequestPermissions_action:", [](C& c, const objc::Value&) { c.checkBoxRequestPermissionsAction(); }},
      {"searchFieldCredentials_action:", [](C& c, const objc::Value&) { c.searchFieldCredentialsAction(); }},
      {"tableViewDidDoubleClick:", [](C& c, const objc::Value&) { c.tableViewDidDoubleClick(); }},
      {"numberOfRowsInTableView:", [](const C& c, const objc::Value&) { return c.numberOfRowsInTableView(); }},
      {"tableView:viewForTableColumn:row:",
       [](C& c, const objc::Value&, const objc::Ref<ns::TableColumn>& column, std::int64_t row) {
         return c.viewForTableColumn(column, row);
       }},
      {"tableView:sortDescriptorsDidChange:", [](C& c, const objc::Value&, const objc::Value&) { c.sortDescriptorsDidChange(); }},
      {"tableView:shouldTypeSelectForEvent:withCurrentSearchString:",
       [](C& c, const objc::Value&, const objc::Ref<ns::Event>& event, const objc::Value&) {
         return c.shouldTypeSelectForEvent(event);
       }},
      {"tableView:isGroupRow:", [](const C& c, const objc::Value&, std::int64_t row) { return c.isGroupRow(row); }},
      {"tableView:shouldSelectRow:", [](const C& c, const objc::Value&, std::int64_t row) { return c.shouldSelectRow(row); }},
      {"control:textView:doCommandBySelector:",
       [](C& c, const objc::Value& control, const objc::Value&, const std::string& command) {
         return c.doCommandBySelector(control, command);
       }},
  };
// Adds a getter and a setter for each outlet in the list: `buttonOK` gives "buttonOK" and
// "setButtonOK:". The window builder depends on the setters.
#define VX_OUTLET_METHODS(Type, name, Name) \
  methods.push_back({#name, &C::name});      \
  methods.push_back({"set" #Name ":", &C::set##Name});
  VX_CREDENTIAL_PICKER_OUTLETS(VX_OUTLET_METHODS)
#undef VX_OUTLET_METHODS
  return methods;
}

}  // namespace

VX_CLASS(VXCredentialPickerWindowController, .superclass = "NSWindowController",
         .protocols = {"NSTableViewDataSource", "NSTableViewDelegate", "NSTextFieldDelegate"},
         .instanceMethods = controllerMethods());

objc::Ref<C> C::make(const objc::Ref<VXLocalizer>& localizer, const objc::Ref<Resources>& resources,
                     const objc::Ref<Configuration>& configuration, Credentials credentials, std::string interfaceFile) {
  // The typed list is wrapped as an Objective-C array so that callers from C++ pass through the
  // same checks as a message does.
  objc::Array list;
  for (const auto& credential : credentials) list.emplace_back(credential);
  auto controller = std::make_shared<C>();
  controller->interfaceFile_ = std::move(interfaceFile);
  controller->initWithLocalizer(localizer, resources, configuration, objc::Value(std::move(list)));
  return controller;
}

void C::initWithLocalizer(const objc::Ref<VXLocalizer>& localizer, const objc::Ref<Resources>& resources,
                          const objc::Ref<Configuration>& configuration, const objc::Value& credentials) {
  (void)builderAdded;
  static constexpr const char* selector =
      "-[VXCredentialPickerWindowController initWithLocalizer:resources:configuration:credentials:]";
  if (!localizer || !resources || !configuration)
    throw ns::Exception("NSInvalidArgumentException",
                        std::string(selector) + ": the localizer, resources and configuration are required");
  const auto* items = credentials.array();
  if (!items) throw ns::Exception("NSInvalidArgumentException", std::string(selector) + ": the credentials must be a list");
  // Items are collected in a local list first. A wrong item raises before any member is assigned,
  // so a failed initializer leaves no half-filled controller.
  Credentials list;
  for (const auto& item : *items) {
    const objc::Id* object = item.object();
    auto credential = object ? std::dynamic_pointer_cast<Credential>(*object) : nullptr;
    if (!credential)
      throw ns::Exception("NSInvalidArgumentException",
                          std::string(selector) + ": the list holds something other than a credential");
    list.push_back(std::move(credential));
  }
  localizer_ = localizer;
  resources_ = resources;
  configuration_ = configuration;
  credentials_ = std::move(list);
  // Unsorted and without headings for now; the first `reloadTableView` replaces it.
  rows_.assign(credentials_.begin(), credentials_.end());
}

// Takes the controller out of the table and the search field, which may be held elsewhere and
// outlive it; they must not call back into a destroyed object.
C::~VXCredentialPickerWindowController() {
  if (const auto table = tableViewCredentials()) {
    table->setDataSource(nullptr);
    table->setDelegate(nullptr);
    table->setTarget(nullptr);
    table->setDoubleAction(std::nullopt);
  }
  if (const auto search = searchFieldCredentials()) search->setDelegate(nullptr);
}

// Asks the localizer once per key and keeps the answer. "Username" is needed for the placeholder,
// the label and the column title, yet is translated a single time.
const std::string& C::localized(const std::string& key) {
  auto it = localizedTexts_.find(key);
  if (it == localizedTexts_.end()) it = localizedTexts_.emplace(key, localizer_->localize(key)).first;
  return it->second;
}

void C::windowDidLoad() {
  ns::WindowController::windowDidLoad();
  // A repeated call must not configure again, since that would overwrite what the user has typed
  // or ticked.
  if (didLoad_) return;
  didLoad_ = true;
  configureUI();
}

// The order matters: check boxes get their state before the fields are enabled from it, and the
// table gets its sort order before its data source, so that the rows are first built by the reload
// at the end. Apart from the table, a control that is not connected is skipped.
void C::configureUI() {
  const auto table = tableViewCredentials();
  if (!table) ns::fatal("VXCredentialPickerWindowController: the outlet tableViewCredentials is not connected");
  const auto username = textFieldUsername();
  const auto password = textFieldPassword();
  if (password) {
    if (username) password->setFont(username->font());
    password->setHasToggleButton(true);
  }
  if (const auto image = imageViewHeader()) image->setImage(resources_->headerImage());
  const auto title = textFieldTitle();
  if (title) title->setStringValue(configuration_->title());
  if (const auto subtitle = textFieldSubtitle()) subtitle->setStringValue(configuration_->subtitle());
  // Without a subtitle the title moves down to sit beside the header image's middle. For a content
  // height of 480 and a title 22 high, y becomes 480 - 21 - 22 = 437.
  if (title && isBlank(configuration_->subtitle())) {
    const double contentHeight = window()->contentView()->frame().height();
    title->setFrameOrigin({title->frame().minX(), contentHeight - 21 - title->frame().height()});
  }
  const auto specify = checkBoxSpecifyUsernameAndPassword();
  if (specify) specify->setTitle(localized("Specify username and password"));
  if (username) username->setPlaceholderString(localized("Username"));
  if (const auto label = textFieldUsernameLabel()) label->setStringValue(localized("Username") + ":");
  if (password) password->setPlaceholderString(localized("Password"));
  if (const auto label = textFieldPasswordLabel()) label->setStringValue(localized("Password") + ":");
  const auto search = searchFieldCredentials();
  if (search) {
    search->setPlaceholderString(localized("Search"));
    // A lone "?" is treated as no search text, so the list starts unfiltered.
    search->setStringValue(configuration_->searchString() == "?" ? "" : configuration_->searchString());
    search->setDelegate(self());
  }
  if (const auto column = tableColumnCredentialName()) column->setTitle(localized("Credential Name"));
  if (const auto column = tableColumnCredentialUsername()) column->setTitle(localized("Username"));
  if (const auto column = tableColumnCredentialPath()) column->setTitle(localized("Path"));
  if (username && !configuration_->username().empty()) username->setStringValue(configuration_->username());
  if (password && !configuration_->password().empty()) password->setStringValue(configuration_->password());
  const auto request = checkBoxRequestPermissions();
  // One mode decides both boxes, so at most one of them starts ticked.
  const auto mode = configuration_->effectiveMode();
  if (request) request->setState(mode == Mode::requestPermissions ? ns::ControlState::on : ns::ControlState::off);
  if (specify)
    specify->setState(mode == Mode::specifyUsernameAndPassword ? ns::ControlState::on : ns::ControlState::off);
  // Reads the state just given to the check box. Unanimated, because the window is still being set
  // up; this path also tolerates a missing height constraint.
  toggleUsernamePasswordFields(false);
  table->setSortDescriptors({ns::SortDescriptor::make(std::string(nameKey), true)});
  if (request) {
    request->setTitle(localized("Request Permissions"));
    request->setHidden(!configuration_->showRequestPermissions());
    request->setEnabled(configuration_->showRequestPermissions());
    // Comes after `toggleUsernamePasswordFields`, which looks at the other check box alone and
    // would enable the table even while permissions are being requested.
    if (configuration_->showRequestPermissions()) checkBoxRequestPermissionsAction();
  }
  window()->setTitle(localized("Credential Picker"));
  if (const auto button = buttonCancel()) button->setTitle(localized("Cancel"));
  if (const auto button = buttonOK()) button->setTitle(localized("OK"));
  table->setDoubleAction("tableViewDidDoubleClick:");
  table->setTarget(self());
  table->setDataSource(self());
  table->setDelegate(self());
  table->sizeToFit();
  // Needed because the sort order was set before the table had a data source to tell about it.
  reloadTableView();
}

// The list and the typed name and password exclude each other: ticking the box disables the table
// and search and opens the box, unticking does the reverse.
void C::toggleUsernamePasswordFields(bool animated) {
  const bool on = isOn(checkBoxSpecifyUsernameAndPassword());
  const auto table = tableViewCredentials();
  enable(table, !on);
  enable(searchFieldCredentials(), !on);
  enable(textFieldUsernameLabel(), on);
  enable(textFieldUsername(), on);
  enable(textFieldPasswordLabel(), on);
  enable(textFieldPassword(), on);
  if (const auto box = boxSpecifyUsernameAndPassword()) box->setHidden(!on);
  const auto constraint = constraintHeightBoxSpecifyUsernameAndPassword();
  const double height = on ? boxHeightShown : 0;
  if (animated) {
    // The animated change goes through the constraint, so here it is required; without animation a
    // missing one is passed over.
    if (!constraint)
      ns::fatal("VXCredentialPickerWindowController: the outlet constraintHeightBoxSpecifyUsernameAndPassword is not "
                "connected");
    objc::send(objc::Value(constraint->animator()), "setConstant:", height);
  } else if (constraint) {
    constraint->setConstant(height);
  }
  const auto window = this->window();
  // Focus moves to the side that has just been enabled, since the other one no longer accepts
  // input.
  if (on) {
    if (const auto field = textFieldUsername()) window->makeFirstResponder(field);
  } else if (table) {
    window->makeFirstResponder(table);
  }
}

void C::checkBoxSpecifyUsernameAndPasswordAction() {
  NS_MAIN_THREAD_ONLY();
  toggleUsernamePasswordFields(true);
}

// Recomputes what is enabled from both check boxes, with the permission request taking precedence.
// If both are ticked, `requesting` is true and the other two are false, so list, search and fields
// are all disabled.
void C::checkBoxRequestPermissionsAction() {
  NS_MAIN_THREAD_ONLY();
  const auto request = checkBoxRequestPermissions();
  const auto specify = checkBoxSpecifyUsernameAndPassword();
  if (!request || !specify) return;
  const bool requesting = isOn(request);
  const bool specifying = !requesting && isOn(specify);
  const bool listing = !requesting && !specifying;
  enable(tableViewCredentials(), listing);
  enable(searchFieldCredentials(), listing);
  // The box is disabled but keeps its tick, so clearing the request brings back the choice made
  // before it.
  specify->setEnabled(!requesting);
  for (const objc::Ref<ns::Control>& control :
       {objc::Ref<ns::Control>(textFieldUsernameLabel()), objc::Ref<ns::Control>(textFieldUsername()),
        objc::Ref<ns::Control>(textFieldPasswordLabel()), objc::Ref<ns::Control>(textFieldPassword())})
    enable(control, specifying);
}

// Matches the search text against name and user name, ignoring case; the path is not searched. A
// blank text passes everything, but other text is used untrimmed, so a leading space has to match
// as well. The original order is kept.
C::Credentials C::filteredCredentials() const {
  const auto search = searchFieldCredentials();
  const std::string text = search ? search->stringValue() : std::string();
  if (isBlank(text)) return credentials_;
  Credentials passing;
  for (const auto& credential : credentials_)
    if (ns::text::localizedCaseInsensitiveContains(credential->name(), text) ||
        ns::text::localizedCaseInsensitiveContains(credential->username(), text))
      passing.push_back(credential);
  return passing;
}

// Turns credentials into table rows, sorted by the table's first sort descriptor, or by name
// ascending when there is none. Headings are added just for that default order, where favourites
// come first.
std::vector<objc::Id> C::sortedRows(Credentials credentials) {
  SortBy by = SortBy::name;
  bool ascending = true;
  if (const auto table = tableViewCredentials(); table && !table->sortDescriptors().empty()) {
    const auto& first = table->sortDescriptors().front();
    const auto key = first->key().value_or("");
    by = key == usernameKey ? SortBy::username : key == pathKey ? SortBy::path : SortBy::name;
    ascending = first->ascending();
  }
  // Plain code-point order after composition: UTF-8 bytes compare as code points do.
  const auto keyOf = [by](const objc::Ref<Credential>& c) {
    return ns::text::nfc(by == SortBy::username ? c->username() : by == SortBy::path ? c->path() : c->name());
  };
  std::vector<std::pair<std::string, objc::Ref<Credential>>> keyed;
  // The key is computed once per credential, not in every comparison. `std::move` is merely a
  // cast, so `keyOf` still reads the credential before the pair takes it over.
  for (auto& credential : credentials) keyed.emplace_back(keyOf(credential), std::move(credential));
  const bool favoritesFirst = by == SortBy::name && ascending;
  std::ranges::stable_sort(keyed, [favoritesFirst](const auto& a, const auto& b) {
    if (favoritesFirst && a.second->isFavorite() != b.second->isFavorite()) return a.second->isFavorite();
    // Case counts here, unlike in the search: "Zoe" sorts before "adam", because capital letters
    // have lower code points.
    return a.first < b.first;
  });
  // Descending is the ascending result turned round, so credentials with equal keys swap their
  // order too.
  if (!ascending) std::ranges::reverse(keyed);
  std::vector<objc::Id> rows;
  bool favoritesHeadingAdded = false, allHeadingAdded = false;
  for (const auto& [key, credential] : keyed) {
    // With favourite B and others A and C the sorted list is B, A, C, and the rows become heading,
    // B, heading, A, C. If everything is a favourite, the second heading is left out.
    if (favoritesFirst && rows.empty() && credential->isFavorite()) {
      rows.push_back(Group::make(localized("Favorite Credentials")));
      favoritesHeadingAdded = true;
    }
    // Only after favourites: a list without any has no headings at all.
    if (favoritesHeadingAdded && !allHeadingAdded && !credential->isFavorite()) {
      rows.push_back(Group::make(localized("All Credentials")));
      allHeadingAdded = true;
    }
    rows.push_back(credential);
  }
  return rows;
}

// The single place where the visible rows change after set-up. `rows_` is replaced before
// `reloadData`, as the table asks for cells by row number and must find the new list.
void C::reloadTableView() {
  rows_ = sortedRows(filteredCredentials());
  const auto table = tableViewCredentials();
  if (!table) return;
  table->reloadData();
  table->scrollRowToVisible(0);
  // Row 0 may be a heading, which cannot be selected: with favourites the first credential is row
  // 1. An empty result gives -1, so nothing is selected.
  const auto first = std::ranges::find_if(rows_, [](const objc::Id& row) { return bool(std::dynamic_pointer_cast<Credential>(row)); });
  table->selectRow(first == rows_.end() ? -1 : first - rows_.begin());
}

// Gives the table the cell for one row and column. Texts and images are set on every request,
// because a cell obtained by identifier may have shown another row before.
objc::Ref<ns::View> C::viewForTableColumn(const objc::Ref<ns::TableColumn>& column, std::int64_t row) {
  NS_MAIN_THREAD_ONLY();
  const auto table = tableViewCredentials();
  if (!table || row < 0 || row >= numberOfRowsInTableView()) return nullptr;
  const auto& item = rows_[static_cast<std::size_t>(row)];
  const auto cellFor = [&](const char* identifier) {
    return std::dynamic_pointer_cast<ns::TableCellView>(table->makeViewWithIdentifier(identifier, self()));
  };
  const auto show = [](const objc::Ref<ns::TableCellView>& cell, const std::string& text) {
    if (cell)
      if (const auto field = cell->textField()) field->setStringValue(text);
    return cell;
  };
  if (const auto group = std::dynamic_pointer_cast<Group>(item)) {
    // A heading spans the whole row and is asked for without a column; for a particular column it
    // has no cell.
    if (column) return nullptr;
    return show(cellFor("CellGroup"), group->name());
  }
  const auto credential = std::dynamic_pointer_cast<Credential>(item);
  if (!credential || !column) return nullptr;
  // Columns are told apart by the connected outlets, so a column that is not connected gets no
  // cells.
  if (column == tableColumnCredentialName()) {
    auto cell = show(cellFor(credential->isFavorite() ? "CellNameFavorite" : "CellName"), credential->name());
    if (!cell) return nullptr;
    if (const auto image = cell->imageView()) image->setImage(credential->image());
    if (credential->isFavorite())
      if (const auto mark = std::dynamic_pointer_cast<ns::ImageView>(cell->viewWithTag(viewTagImageViewFavorite)))
        mark->setImage(resources_->favoriteImage());
    return cell;
  }
  if (column == tableColumnCredentialUsername()) return show(cellFor("CellUsername"), credential->username());
  if (column == tableColumnCredentialPath()) return show(cellFor("CellPath"), credential->path());
  return nullptr;
}

void C::sortDescriptorsDidChange() {
  NS_MAIN_THREAD_ONLY();
  reloadTableView();
}

// Typing while the table has the focus starts a search: the typed characters replace the search
// text and the list is filtered by them. Events other than keys are left to the table.
bool C::shouldTypeSelectForEvent(const objc::Ref<ns::Event>& event) {
  NS_MAIN_THREAD_ONLY();
  if (!event || (event->type() != ns::Event::Type::keyDown && event->type() != ns::Event::Type::keyUp)) return true;
  if (event->characters().empty()) return false;
  if (const auto search = searchFieldCredentials()) {
    // Focus has to move first, because a field has a current editor only while it is being edited.
    window()->makeFirstResponder(search);
    search->setStringValue(event->characters());
    if (const auto editor = search->currentEditor())
      editor->setSelectedRange({ns::text::utf16Length(event->characters()), 0});
  }
  reloadTableView();
  return true;
}

bool C::isGroupRow(std::int64_t row) const {
  return row >= 0 && row < numberOfRowsInTableView() && std::dynamic_pointer_cast<Group>(rows_[static_cast<std::size_t>(row)]);
}

// Headings are refused, so a selection always stands for a credential.
bool C::shouldSelectRow(std::int64_t row) const {
  return row >= 0 && row < numberOfRowsInTableView() &&
         std::dynamic_pointer_cast<Credential>(rows_[static_cast<std::size_t>(row)]);
}

// Lets the search field steer the whole picker from the keyboard. True means the command was
// handled here; false leaves it to the field's own editing, as for any other control.
bool C::doCommandBySelector(const objc::Value& control, const std::string& command) {
  NS_MAIN_THREAD_ONLY();
  const auto search = searchFieldCredentials();
  const objc::Id* object = control.object();
  if (!search || !object || *object != search) return false;
  const auto table = tableViewCredentials();
  if (command == "insertTab:") {
    if (table) window()->makeFirstResponder(table);
    return true;
  }
  if (command == "insertNewline:") {
    press(Button::ok);
    return true;
  }
  if (command == "cancelOperation:") {
    press(Button::cancel);
    return true;
  }
  if (command == "moveUp:" || command == "moveDown:") {
    const auto& event = ns::Application::shared()->currentEvent();
    if (!event || !table) return false;
    // Hands the arrow key on to the table, so the selection moves while the focus and the caret
    // stay in the search field.
    table->keyDown(event);
    return true;
  }
  return false;
}

void C::searchFieldCredentialsAction() {
  NS_MAIN_THREAD_ONLY();
  reloadTableView();
}

void C::tableViewDidDoubleClick() {
  NS_MAIN_THREAD_ONLY();
  // While permissions are requested the list is not the chosen source, so a double-click in it
  // must not close the picker.
  if (isOn(checkBoxRequestPermissions())) return;
  press(Button::ok);
}

void C::buttonOKAction() {
  NS_MAIN_THREAD_ONLY();
  press(Button::ok);
}

void C::buttonCancelAction() {
  NS_MAIN_THREAD_ONLY();
  press(Button::cancel);
}

// Records the button before waking the loop, whose condition tests exactly that; the other way
// round it could check too early and go back to waiting.
void C::press(Button button) {
  pressedButton_ = button;
  VXModalLoop::wake();
}

objc::Ref<C::Result> C::showModal() {
  NS_MAIN_THREAD_ONLY();
  // Holds a reference for the whole modal run, so the controller survives even if the last outside
  // owner lets go while the window is up.
  const auto keep = self();
  const auto window = this->window();
  if (!window) return nullptr;
  {
    // The block ends the loop object's life before the controls are read for the answer.
    const auto loop = VXModalLoop::present(window);
    loop->run([this] { return pressedButton_.has_value(); });
  }
  // Everything except OK gives no answer.
  if (pressedButton_ != Button::ok) {
    forgetPasswords();
    return nullptr;
  }
  // The answer copies the typed password out of the field, so it has to be built before the field
  // is emptied.
  auto answer = result();
  forgetPasswords();
  return answer;
}

// Checks the permission request first, matching the precedence in
// `checkBoxRequestPermissionsAction`: the other box may still be ticked underneath it.
C::Result::Mode C::resultMode() const {
  if (isOn(checkBoxRequestPermissions())) return Mode::requestPermissions;
  if (isOn(checkBoxSpecifyUsernameAndPassword())) return Mode::specifyUsernameAndPassword;
  return Mode::selectCredential;
}

objc::Ref<C::Result> C::result() const {
  switch (resultMode()) {
    case Mode::requestPermissions:
      return Result::make(Mode::requestPermissions, std::nullopt, std::nullopt, std::nullopt);
    case Mode::specifyUsernameAndPassword: {
      const auto username = textFieldUsername();
      const auto password = textFieldPassword();
      // A field that is not connected counts as empty text, so in this mode both values are
      // present in the result.
      return Result::make(Mode::specifyUsernameAndPassword, std::nullopt, username ? username->stringValue() : "",
                          password ? password->stringValue() : "");
    }
    case Mode::selectCredential:
      break;
  }
  // Stays empty when no credential row is selected, for instance after a search without matches;
  // OK then still gives a result, just without an id.
  std::optional<std::string> id;
  if (const auto table = tableViewCredentials()) {
    const auto row = table->selectedRow();
    if (row >= 0 && row < numberOfRowsInTableView())
      if (const auto credential = std::dynamic_pointer_cast<Credential>(rows_[static_cast<std::size_t>(row)]))
        id = credential->id();
  }
  return Result::make(Mode::selectCredential, std::move(id), std::nullopt, std::nullopt);
}

void C::forgetPasswords() {
  if (const auto password = textFieldPassword()) password->setStringValue("");
}
