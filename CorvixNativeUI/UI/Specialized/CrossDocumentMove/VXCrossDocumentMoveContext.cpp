/*
 * Registers the move context's protocol from the method list in its header.
 */
#include "CorvixNativeUI/UI/Specialized/CrossDocumentMove/VXCrossDocumentMoveContext.h"

OBJC_PROTOCOL(VXCrossDocumentMoveContext, VX_CROSS_DOCUMENT_MOVE_CONTEXT_PROTOCOL, objc::ForeignAnswers);
