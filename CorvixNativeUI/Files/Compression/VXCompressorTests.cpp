/*
 * Checks that an object which only answers selectors can serve as a compressor. Calls on its
 * adapter reach a recording closure as a selector and two paths, and the value the closure returns
 * comes back as the typed result.
 */
#include "CorvixNativeUI/Files/Compression/VXCompressor.h"

#include <gtest/gtest.h>

#include "CorvixNativeUI/Core/Extensions/NSErrorAdditions.h"
#include "Platform/ObjC/Send.h"

namespace {

TEST(VXCompressorTests, AForeignCompressorIsCalledThroughTheInterface) {
  EXPECT_NE(objc::getProtocol("VXCompressor"), nullptr);
  std::vector<std::string> seen;
  const auto foreign = objc::ForeignObject::make({"VXCompressor"}, [&](objc::Selector selector, std::span<const objc::Value> args) {
    // Only the two paths are read, although the selectors end in a third part for the error;
    // failure travels in the return value.
    seen.push_back(selector.name() + " " + *args[0].string() + " " + *args[1].string());
    // An error object as the answer becomes a failed result, and true becomes success.
    if (*args[0].string() == "bad") return objc::Value(vx_errorWithDescription("refused"));
    return objc::Value(true);
  });
  const auto compressor = foreign->adapter<VXCompressor>();
  ASSERT_NE(compressor, nullptr);
  EXPECT_TRUE(compressor->compressItemsAtPath("/src", "/a.zip"));
  const auto failed = compressor->decompressFileAtPath("bad", "/out");
  ASSERT_FALSE(failed.has_value());
  EXPECT_EQ(failed.error()->localizedDescription(), "refused");
  EXPECT_EQ(seen, (std::vector<std::string>{"compressItemsAtPath:toFileAtPath:error: /src /a.zip",
                                            "decompressFileAtPath:toDirectoryAtPath:error: bad /out"}));
}

}  // namespace
