/*
 * Makes the compressor protocol known to the runtime by name, foreign implementations included.
 */
#include "CorvixNativeUI/Files/Compression/VXCompressor.h"

OBJC_PROTOCOL(VXCompressor, VX_COMPRESSOR_PROTOCOL, objc::ForeignAnswers);
