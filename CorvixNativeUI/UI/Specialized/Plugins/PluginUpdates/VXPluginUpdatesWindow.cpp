// The interface file "VXPluginUpdatesWindow": a titled, closable window whose content is 170 points
// high without update rows. The header image, title and subtitle stay at the top; the box that
// hosts the updates outline grows with the window; the progress bar, Cancel, "Remind Me Later" and
// "Update all" (Return) stay at the bottom. The controller is the window's delegate.

#include "CorvixNativeUI/UI/Specialized/Plugins/PluginUpdates/VXPluginUpdatesWindowController.h"
#include "Platform/AppKit/InterfaceBuilders.h"

namespace {

using C = VXPluginUpdatesWindowController;
using ns::View;

constexpr double width = 560;

objc::Ref<ns::Window> build(const objc::Id& ownerObject) {
  const auto owner = std::dynamic_pointer_cast<C>(ownerObject);
  if (!owner) return nullptr;
  auto window = ns::Window::make({0, 0, width, C::windowHeightWithoutPlugins}, ns::Window::titled | ns::Window::closable);
  window->setDelegate(ownerObject);
  const auto& content = window->contentView();
  constexpr std::uint64_t top = View::minYMargin;
  constexpr std::uint64_t bottom = View::maxYMargin;

  auto header = ns::ImageView::make({20, 98, 52, 52});
  header->setAutoresizingMask(top);
  content->addSubview(header);
  owner->setImageViewHeader(header);

  auto title = ns::TextField::makeLabel("Updates for your Plugins are available!");
  title->setFrame({84, 126, 456, 22});
  title->setAutoresizingMask(top | View::widthSizable);
  content->addSubview(title);
  owner->setTextFieldTitle(title);

  auto subtitle = ns::TextField::makeLabel("");
  subtitle->setFrame({84, 70, 456, 52});
  subtitle->setAutoresizingMask(top | View::widthSizable);
  content->addSubview(subtitle);
  owner->setTextFieldSubtitle(subtitle);

  auto box = ns::Box::make({20, 60, width - 40, 0}, ns::Box::BoxType::custom);
  box->setAutoresizingMask(View::widthSizable | View::heightSizable);
  content->addSubview(box);
  owner->setBoxPlugins(box);

  auto progress = ns::ProgressIndicator::make({20, 22, 200, 16});
  progress->setAutoresizingMask(bottom | View::widthSizable);
  content->addSubview(progress);
  owner->setProgressIndicatorDownload(progress);

  auto cancel = ns::Button::makeWithTitle("Cancel", ownerObject, "buttonCancelDownload_action:");
  cancel->setFrame({226, 14, 80, 28});
  cancel->setKeyEquivalent("\x1b");
  cancel->setAutoresizingMask(bottom);
  content->addSubview(cancel);
  owner->setButtonCancelDownload(cancel);

  auto later = ns::Button::makeWithTitle("Remind Me Later", ownerObject, "buttonRemindMeLater_action:");
  later->setFrame({312, 14, 118, 28});
  later->setAutoresizingMask(bottom);
  content->addSubview(later);
  owner->setButtonRemindMeLater(later);

  auto updateAll = ns::Button::makeWithTitle("Update all", ownerObject, "buttonUpdateAll_action:");
  updateAll->setFrame({434, 14, 106, 28});
  updateAll->setKeyEquivalent("\r");
  updateAll->setAutoresizingMask(bottom);
  content->addSubview(updateAll);
  owner->setButtonUpdateAll(updateAll);
  return window;
}

const bool added = ns::InterfaceBuilders::add(C::interfaceFileName, build);

}  // namespace
