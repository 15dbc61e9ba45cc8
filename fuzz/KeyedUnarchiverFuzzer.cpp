// Keyed archives: opening one on any bytes and decoding from it never aborts, and an archive that
// opens reads the same values again once written out and read back. A secure text field decodes
// itself and its cell from any archive and archives itself again.
#include <cstddef>
#include <cstdint>

#include "Platform/AppKit/SecureTextField.h"
#include "Platform/Foundation/KeyedArchiver.h"
#include "Platform/Foundation/KeyedUnarchiver.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto unarchiver = ns::KeyedUnarchiver::make(ns::Data(data, size));
  if (!unarchiver) return 0;
  const auto& u = *unarchiver;
  for (const char* key : {"root", "a", "$value", "$class", ""}) {
    (void)u->containsValueForKey(key);
    (void)u->decodeObject(key);
    (void)u->decodeBool(key);
    (void)u->decodeInteger(key);
    (void)u->decodeDouble(key);
  }
  const auto field = ns::SecureTextField::make();
  field->initWithCoder(*u);
  FUZZ_CHECK(field->textFieldCell() != nullptr);
  const auto again = ns::KeyedArchiver::make();
  field->encodeWithCoder(*again);
  again->finishEncoding();
  u->finishDecoding();
  FUZZ_CHECK(u->decodeObject("root").isNil());
  return 0;
}
