#pragma once

#include "Platform/AppKit/Cell.h"
#include "Platform/AppKit/View.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/KeyedUnarchiver.h"

namespace ns {

// What views, controls, cells and images keep in a keyed archive, as an interface file holds
// them: geometry, texts, states, images, targets (external or archivable ones) and actions, and
// each kind's own settings. Colours, fonts and subviews are not kept. The classes answer
// encodeWithCoder: and initWithCoder: with these; a subclass's initWithCoder: reads its
// superclass's part with readFromArchive first.
void writeToArchive(const View& view, KeyedArchiver& coder);
void readFromArchive(View& view, KeyedUnarchiver& coder);
void writeToArchive(const Cell& cell, KeyedArchiver& coder);
void readFromArchive(Cell& cell, KeyedUnarchiver& coder);

}  // namespace ns
