// The interface file "VXLogViewerLogEntryView": the entry's fields as label and value rows in two
// columns, the level's icon beside its value, message and details in two scrolling text views.

#include "CorvixNativeUI/UI/Specialized/LogViewer/VXLogViewerLogEntryViewController.h"
#include "Platform/AppKit/InterfaceBuilders.h"
#include "Platform/AppKit/ScrollView.h"

namespace {

using C = VXLogViewerLogEntryViewController;
using Setter = void (C::*)(const objc::Ref<ns::TextField>&);

// Builds the pane in code and connects each control to the owner's outlets through setter
// pointers. An owner of another class gets no view. The label, field and icon outlets are weak, so
// it is the superview that keeps those controls alive once this function returns.
objc::Ref<ns::View> build(const objc::Id& ownerObject) {
  const auto owner = std::dynamic_pointer_cast<C>(ownerObject);
  if (!owner) return nullptr;
  auto view = ns::View::make({0, 0, 760, 300});
  const std::pair<Setter, Setter> rows[] = {
      {&C::setTextFieldSeverityLabel, &C::setTextFieldSeverity},
      {&C::setTextFieldDateAndTimeLabel, &C::setTextFieldDateAndTime},
      {&C::setTextFieldActionLabel, &C::setTextFieldAction},
      {&C::setTextFieldObjectIDLabel, &C::setTextFieldObjectID},
      {&C::setTextFieldObjectNameLabel, &C::setTextFieldObjectName},
      {&C::setTextFieldObjectTypeLabel, &C::setTextFieldObjectType},
      {&C::setTextFieldLocalUserLabel, &C::setTextFieldLocalUser},
      {&C::setTextFieldLocalHostLabel, &C::setTextFieldLocalHost},
      {&C::setTextFieldRemoteUserLabel, &C::setTextFieldRemoteUser},
      {&C::setTextFieldURILabel, &C::setTextFieldURI},
      {&C::setTextFieldPluginNameLabel, &C::setTextFieldPluginName},
      {&C::setTextFieldPluginVersionLabel, &C::setTextFieldPluginVersion},
      {&C::setTextFieldPluginIDLabel, &C::setTextFieldPluginID},
  };
  // Thirteen rows fill two columns, seven on the left and six on the right, going down 20 points a
  // row. Row 8, for example, is in the right column at x 390 and y 276 - 20 * 1 = 256.
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const double x = i < 7 ? 10 : 390;
    const double y = 276 - 20 * static_cast<double>(i % 7);
    auto label = ns::TextField::makeLabel("");
    label->setFrame({x, y, 110, 17});
    view->addSubview(label);
    ((*owner).*rows[i].first)(label);
    auto value = ns::TextField::makeLabel("");
    value->setFont(ns::Font::systemFont(ns::Font::smallSystemFontSize));
    value->setSelectable(true);
    // The value starts 30 points after its label ends, at 150 in the left column, which leaves
    // room for the icon at 126 to 142.
    value->setFrame({x + 140, y, 220, 17});
    view->addSubview(value);
    ((*owner).*rows[i].second)(value);
  }
  auto icon = ns::ImageView::make({126, 276, 16, 16});
  view->addSubview(icon);
  owner->setImageViewSeverity(icon);

  // Adds a caption and a scrolling read-only text below the rows: the lowest row sits at y 156,
  // the caption at 120 and the text area ends at 116.
  const auto textArea = [&](Setter caption, void (C::*setter)(const objc::Ref<ns::TextView>&), double x) {
    auto label = ns::TextField::makeLabel("");
    label->setFrame({x, 120, 110, 17});
    view->addSubview(label);
    ((*owner).*caption)(label);
    auto scroll = ns::ScrollView::make({x, 10, 360, 106});
    scroll->setHasVerticalScroller(true);
    auto text = ns::TextView::make({0, 0, 360, 106});
    text->setEditable(false);
    scroll->setDocumentView(text);
    view->addSubview(scroll);
    ((*owner).*setter)(text);
  };
  textArea(&C::setTextFieldMessageLabel, &C::setTextViewMessage, 10);
  textArea(&C::setTextFieldDetailsLabel, &C::setTextViewDetails, 390);
  return view;
}

// The constant exists for its initializer, which registers build at program start under the name
// that the controller's nibName returns.
const bool added = ns::InterfaceBuilders::addView(C::interfaceFileName, build);

}  // namespace
