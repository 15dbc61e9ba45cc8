/*
 * Registers the window frame and title bar views with the runtime as subclasses of NSView, and
 * draws the title bar container's separator.
 */
#include "Platform/AppKit/TitlebarViews.h"

#include "Platform/AppKit/Color.h"
#include "Platform/ObjC/Registration.h"

namespace ns {

OBJC_CLASS(ThemeFrame, "NSThemeFrame", .superclass = "NSView");
OBJC_CLASS(TitlebarContainerView, "NSTitlebarContainerView", .superclass = "NSView",
           .instanceMethods = {
               {"drawsBottomSeparator", &TitlebarContainerView::drawsBottomSeparator},
               {"setDrawsBottomSeparator:", &TitlebarContainerView::setDrawsBottomSeparator},
           });
OBJC_CLASS(TitlebarView, "NSTitlebarView", .superclass = "NSView");

void TitlebarContainerView::draw(Rect) {
  if (!drawsBottomSeparator_) return;
  // A span of no height at y 0, as wide as the view; without a current graphics context nothing is
  // drawn.
  if (auto* context = GraphicsContext::current()) context->stroke({0, 0, frame().size.width, 0}, Color::system("separatorColor"));
}

}  // namespace ns
