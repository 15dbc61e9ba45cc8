/*
 * Registers the pop-up cell as NSPopUpButtonCell under NSButtonCell, so that messages about its
 * menu and its pull-down flag reach the C++ accessors.
 */
#include "Platform/AppKit/PopUpButtonCell.h"

namespace ns {

OBJC_CLASS(PopUpButtonCell, "NSPopUpButtonCell",
           .alloc = objc::allocate<PopUpButtonCell>,
           .superclass = "NSButtonCell",
           .instanceMethods = {
               {"menu", &PopUpButtonCell::menu},
               {"setMenu:", &PopUpButtonCell::setMenu},
               {"pullsDown", &PopUpButtonCell::pullsDown},
               {"setPullsDown:", &PopUpButtonCell::setPullsDown},
           });

}  // namespace ns
