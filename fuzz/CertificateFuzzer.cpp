// Certificates: any bytes give a certificate or nothing, never a crash; a certificate read writes
// back to DER that reads as the same certificate.
#include <cstddef>
#include <cstdint>

#include "Platform/Security/Certificate.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto certificate = ns::Certificate::withData(ns::Data(data, size));
  if (!certificate) return 0;
  (void)certificate->commonName();
  const ns::Data der = certificate->derData();
  const auto again = ns::Certificate::withDER(der);
  FUZZ_CHECK(again && again->derData() == der);
  return 0;
}
