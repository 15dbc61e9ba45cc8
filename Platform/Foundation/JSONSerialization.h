#pragma once

#include <cstddef>
#include <string_view>

#include "Platform/Base/Data.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/ObjC/Error.h"
#include "Platform/ObjC/Value.h"

namespace ns {

// The deepest nesting of arrays and objects a JSON text may have.
inline constexpr std::size_t maximumJSONDepth = maximumPropertyListDepth;

// The platform's JSON reader (NSJSONSerialization without options). The top level must be an array
// or an object; values become dictionaries, arrays, strings, integers (unsigned past the signed
// range), doubles, Booleans and the shared null object. The text is UTF-8, with or without a
// byte-order mark, or UTF-16 or UTF-32 told by its mark or its zero bytes. Every failure, syntax,
// encoding, a number too large for a double or nesting past the limit, is one NSCocoaErrorDomain
// error 3840 that says where; reading never aborts and never recurses.
class JSONSerialization {
 public:
  static constexpr const char* errorIndexKey = "NSJSONSerializationErrorIndex";
  static constexpr const char* debugDescriptionKey = "NSDebugDescription";

  static Result<objc::Value> JSONObjectWithData(const Data& data);
  static Result<objc::Value> JSONObjectWithData(std::string_view bytes);
};

}  // namespace ns
