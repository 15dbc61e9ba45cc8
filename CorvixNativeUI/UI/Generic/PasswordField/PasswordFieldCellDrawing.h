#pragma once

#include "Platform/AppKit/Cell.h"
#include "Platform/AppKit/View.h"

// What both password cells do for their field: the meter before the text, the text beside the label.
namespace PasswordFieldCellDrawing {

// Draws the meter when the view is a password field.
void drawStrength(ns::Rect frame, const objc::Ref<ns::View>& view);
// The field's narrowed rectangle when the cell's control view is a password field, else `rect`.
ns::Rect adjustedRect(const ns::Cell& cell, ns::Rect rect);

}  // namespace PasswordFieldCellDrawing
