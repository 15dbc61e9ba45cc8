/*
 * Feeds crash reports to the translator and compares the text that comes back. The helper
 * translated() makes the call, and frameLines() wraps images and frames into a report with one
 * thread and cuts that thread's lines out of the result. Inputs without usable values are compared
 * with the shared empty header. The tests go from bare input and a full report to missing or
 * mistyped fields, column widths, integer overflow, the end of the payload and the call through
 * the runtime.
 */
#include "CorvixNativeUI/Crashes/VXIPSCrashTranslator.h"

#include <gtest/gtest.h>

#include <string>

#include "Platform/ObjC/Send.h"

namespace {

// The header block with every value empty and without the bundle rows.
const std::string emptyHeader =
    "Incident Identifier: \n"
    "CrashReporter Key:   \n"
    "Hardware Model:      \n"
    "Process:              []\n"
    "Path:                \n"
    "Code Type:            (Native(?))\n"
    "Role:                \n"
    "Parent Process:       []\n"
    "Coalition:            []\n"
    "\n"
    "Date/Time:           \n"
    "Launch Time:         \n"
    "OS Version:          \n"
    "Release Type:        \n"
    "Baseband Version:    \n"
    "\n"
    "Exception Type:   ()\n"
    "Exception Codes: \n"
    "Triggered by Thread:  \n"
    "\n";

std::string translated(const std::string& text) { return VXIPSCrashTranslator::convert(text); }

// The frame lines of a report whose payload holds the given images and one thread with the frames.
std::string frameLines(const std::string& images, const std::string& frames) {
  // The thread has neither a name nor a trigger, so its heading is the plain "Thread 0:" that the
  // search below relies on.
  const std::string out = translated("{}\n{\"usedImages\": " + images + ", \"threads\": [{\"frames\": " + frames + "}]}");
  // The 10 is the length of "Thread 0:" with its line feed, so the cut starts at the first frame.
  const auto start = out.find("Thread 0:\n") + 10;
  // The match begins at the line feed of the blank line, so the last frame keeps its own line feed
  // in the result.
  return out.substr(start, out.find("\nBinary Images:") - start);
}

TEST(VXIPSCrashTranslatorTests, EmptyAndHeaderOnlyInputsGiveTheBareLayout) {
  EXPECT_EQ(translated(""), emptyHeader + "\nBinary Images:\n");
  EXPECT_EQ(translated("not json at all\n{ nor this"), emptyHeader + "\nBinary Images:\n");
  // Blank lines around the header do not hide it: its values still reach the layout although no
  // payload follows.
  const std::string headerOnly = translated("  \n{\"incident_id\": \"1A2B\", \"os_version\": \"macOS 14.1 (23B74)\", \"x\": [1]}\n\n");
  EXPECT_TRUE(headerOnly.starts_with("Incident Identifier: 1A2B\nCrashReporter Key:   \n")) << headerOnly;
  EXPECT_NE(headerOnly.find("OS Version:          macOS 14.1 (23B74)\n"), std::string::npos);
}

TEST(VXIPSCrashTranslatorTests, AFullReportMatchesTheClassicLayout) {
  // The payload's closing brace stands alone on its line, which ends the payload there and keeps
  // the trailing note out of the JSON.
  const std::string report = R"({"app_name":"Corvix","incident_id":"E1F2","os_version":"macOS 14.2"}
{
  "crashReporterKey" : "KEY-1",
  "modelCode" : "Mac14,2",
  "procName" : "Corvix",
  "pid" : 4242,
  "procPath" : "/Applications/Corvix.app/Contents/MacOS/Corvix",
  "bundleInfo" : {"CFBundleIdentifier" : "com.example.corvix", "CFBundleShortVersionString" : "6.0.1", "CFBundleVersion" : "60001"},
  "cpuType" : "ARM-64",
  "procRole" : "Foreground",
  "parentProc" : "launchd",
  "parentPid" : 1,
  "coalitionName" : "com.example.corvix",
  "coalitionID" : 900,
  "captureTime" : "2026-12-18 09:05:03.0000 +0100",
  "procLaunch" : "2026-12-18 09:00:00.0000 +0100",
  "osVersion" : {"releaseType" : "User"},
  "exception" : {"type" : "EXC_BAD_ACCESS", "signal" : "SIGSEGV", "codes" : "0x1, 0x0"},
  "faultingThread" : 0,
  "threads" : [
    {"triggered" : true, "queue" : "com.apple.main-thread", "frames" : [
      {"imageIndex" : 1, "imageOffset" : 16, "symbol" : "crash", "symbolLocation" : 8, "sourceFile" : "main.c", "sourceLine" : 12},
      {"imageIndex" : 0, "imageOffset" : 4096}
    ]},
    {"name" : "worker", "triggered" : 1, "frames" : []}
  ],
  "usedImages" : [
    {"base" : 4096, "size" : 8192, "name" : "libsystem.dylib", "arch" : "arm64", "uuid" : "aa-BB-cc", "path" : "/usr/lib/libsystem.dylib"},
    {"base" : 65536, "size" : 16, "name" : "Corvix", "arch" : "arm64", "uuid" : "1234", "path" : "/Applications/Corvix"}
  ]
}
trailing note that is not JSON)";
  // Addresses are the image's base plus the offset: frame 0 is 65536 + 16 = 0x10010, frame 1 is
  // 4096 + 4096 = 0x2000. An image's last address is base + size - 1, so 4096 + 8192 - 1 = 0x2fff.
  // The OS version comes from the header line, the UUID loses its dashes but keeps its case, and a
  // "triggered" of 1 instead of true does not mark thread 1 as crashed.
  const std::string expected =
      "Incident Identifier: E1F2\n"
      "CrashReporter Key:   KEY-1\n"
      "Hardware Model:      Mac14,2\n"
      "Process:             Corvix [4242]\n"
      "Path:                /Applications/Corvix.app/Contents/MacOS/Corvix\n"
      "Identifier:          com.example.corvix\n"
      "Version:             6.0.1 (60001)\n"
      "Code Type:           ARM-64 (Native(?))\n"
      "Role:                Foreground\n"
      "Parent Process:      launchd [1]\n"
      "Coalition:           com.example.corvix [900]\n"
      "\n"
      "Date/Time:           2026-12-18 09:05:03.0000 +0100\n"
      "Launch Time:         2026-12-18 09:00:00.0000 +0100\n"
      "OS Version:          macOS 14.2\n"
      "Release Type:        User\n"
      "Baseband Version:    \n"
      "\n"
      "Exception Type:  EXC_BAD_ACCESS (SIGSEGV)\n"
      "Exception Codes: 0x1, 0x0\n"
      "Triggered by Thread:  0\n"
      "\n"
      "\n"
      "Thread 0 name:  com.apple.main-thread\n"
      "Thread 0 Crashed:\n"
      "0    Corvix                                  0x10010 crash + 8 (main.c:12)\n"
      "1    libsystem.dylib                         0x2000 0x1000 + 4096\n"
      "\n"
      "Thread 1 name:  worker\n"
      "Thread 1:\n"
      "\n"
      "Binary Images:\n"
      "0x1000 - 0x2fff libsystem.dylib arm64 <aaBBcc> /usr/lib/libsystem.dylib\n"
      "0x10000 - 0x1000f Corvix arm64 <1234> /Applications/Corvix\n";
  EXPECT_EQ(translated(report), expected);
}

TEST(VXIPSCrashTranslatorTests, FramesFallBackWhereTheirFieldsAreMissing) {
  const std::string images = R"([{"base": 256, "name": "first"}])";
  // The name column is 40 wide: five letters and 35 blanks.
  const std::string first = "first" + std::string(35, ' ');
  const std::string none(40, ' ');
  // The image's base is 256, printed as 0x100. An index past the list gives a blank name and base
  // 0, while a missing index means image 0. A symbol is shown only with a numeric or boolean
  // location, where true counts as 1 and 2.9 as 2; otherwise the line falls back to base and
  // offset. The source needs both file and line. An offset given as the text "-1" is still read as
  // a number: 256 - 1 = 0xff.
  const struct {
    std::string frame;
    std::string line;
  } cases[] = {
      {R"({"imageIndex": 7, "imageOffset": 32})", none + "0x20 0x0 + 32"},
      {R"({"imageOffset": 1})", first + "0x101 0x100 + 1"},
      {R"({"symbol": "f", "imageOffset": 1})", first + "0x101 0x100 + 1"},
      {R"({"symbol": "f", "symbolLocation": "3"})", first + "0x100 0x100 + 0"},
      {R"({"symbol": "f", "symbolLocation": true, "sourceFile": "a.c"})", first + "0x100 f + 1"},
      {R"({"symbol": "f", "symbolLocation": 2.9, "sourceFile": "a.c", "sourceLine": 4})", first + "0x100 f + 2 (a.c:4)"},
      {R"({"imageIndex": "0", "imageOffset": "-1"})", first + "0xff 0x100 + -1"},
  };
  for (const auto& c : cases) EXPECT_EQ(frameLines(images, "[" + c.frame + "]"), "0    " + c.line + "\n") << c.frame;
}

TEST(VXIPSCrashTranslatorTests, ColumnsHoldForLongNamesPositionsAndWideCharacters) {
  const std::string longName(45, 'n');
  // A name of 45 letters is cut to 40, and the address follows without a blank.
  EXPECT_EQ(frameLines(R"([{"name": ")" + longName + R"("}])", "[{}]"), "0    " + std::string(40, 'n') + "0x0 0x0 + 0\n");
  // 39 units, then a character of two UTF-16 units: it no longer fits and a blank takes its place.
  const std::string wide = std::string(39, 'w') + "\xF0\x9F\x98\x80";
  EXPECT_EQ(frameLines(R"([{"name": ")" + wide + R"("}])", "[{}]"), "0    " + std::string(39, 'w') + " 0x0 0x0 + 0\n");
  // Width counts characters, not bytes: three letters take 37 blanks although they fill five bytes
  // in UTF-8.
  EXPECT_EQ(frameLines(R"([{"name": "\u00e9t\u00e9"}])", "[{}]"), "0    \u00e9t\u00e9" + std::string(37, ' ') + "0x0 0x0 + 0\n");

  // Positions run from 0 to 100000, so the last one has six digits.
  std::string frames = "[";
  for (int i = 0; i <= 100000; ++i) frames += i ? ",{}" : "{}";
  frames += "]";
  const std::string lines = frameLines("[]", frames);
  const std::string blankFrame = std::string(40, ' ') + "0x0 0x0 + 0\n";
  // The position column is five wide: 99999 fills it, and 100000 is cut to "10000".
  EXPECT_TRUE(lines.ends_with("\n99999" + blankFrame + "10000" + blankFrame));
}

TEST(VXIPSCrashTranslatorTests, HugeNumbersWrapAndKeepTheirBitPattern) {
  // The base is 2^64 - 1, the largest unsigned 64-bit value.
  const std::string images = R"([{"base": 18446744073709551615, "size": 2, "name": "x"}])";
  // Adding the offset 1 wraps the address round to 0, while the base itself prints with all its
  // bits.
  EXPECT_EQ(frameLines(images, R"([{"imageOffset": 1}])"), "0    x                                       0x0 0xffffffffffffffff + 1\n");
  const std::string out = translated("{}\n{\"usedImages\": " + images + "}");
  // The last address wraps as well: 2^64 - 1 + 2 - 1 is 2^64, which becomes 0.
  EXPECT_TRUE(out.ends_with("0xffffffffffffffff - 0x0 x  <> \n")) << out;
  // Numbers beyond the signed 64-bit range stop at its ends. The largest and the smallest value
  // then add up to -1, printed as sixteen f digits.
  EXPECT_EQ(frameLines(R"([{"base": 1e300}])", R"([{"imageOffset": -1e300}])"),
            "0    " + std::string(40, ' ') + "0xffffffffffffffff 0x7fffffffffffffff + -9223372036854775808\n");
}

TEST(VXIPSCrashTranslatorTests, ThreadsNameAndTriggerFollowTheirTypes) {
  const std::string out = translated(R"({}
{"threads": [{"queue": "q"}, {"name": "n", "queue": "q"}, {"name": 5}, {"triggered": "true"}, 7]}
)");
  // The queue stands in only where there is no name. A numeric name gives no name line, the text
  // "true" does not mark a crash, and an entry that is no object still gets its heading.
  EXPECT_NE(out.find("\nThread 0 name:  q\nThread 0:\n\nThread 1 name:  n\nThread 1:\n\nThread 2:\n\nThread 3:\n\nThread 4:\n"),
            std::string::npos)
      << out;
}

TEST(VXIPSCrashTranslatorTests, OnlyALineThatIsExactlyABraceEndsThePayload) {
  const std::string payload = "{\n\"procName\": \"Corvix\"\n}";
  // The second brace has trailing blanks and so does not count; the payload ends at the exact one
  // before it.
  EXPECT_NE(translated("{}\n" + payload + "\n}  \nnot json").find("Process:             Corvix []"), std::string::npos);
  // The last exact brace decides, so the text between the two braces becomes part of the payload
  // and spoils it.
  EXPECT_NE(translated("{}\n" + payload + "\nnot json\n}\n").find("Process:              []"), std::string::npos);
  // With a blank after the brace no line qualifies, the note stays in the payload, and the parse
  // fails.
  EXPECT_NE(translated("{}\n" + payload + " \nnot json").find("Process:              []"), std::string::npos);
}

TEST(VXIPSCrashTranslatorTests, DeepNestingAndTheRuntimeNeverFail) {
  // Nesting this deep would exhaust the stack of a parser that recurses without a limit; the
  // result must be the bare layout.
  const std::string deep = "{}\n" + std::string(100000, '[') + std::string(100000, ']');
  EXPECT_EQ(translated(deep), emptyHeader + "\nBinary Images:\n");
  const objc::Value cls(&objc::requireClass("VXIPSCrashTranslator"));
  ns::ErrorRef error;
  // The runtime selector takes an error reference, which must stay empty. A numeric identifier is
  // printed as its digits.
  const auto text = objc::sendWithError<std::string>(cls, "convertJSONString:error:", error, "{\"incident_id\": 5}");
  EXPECT_TRUE(text.starts_with("Incident Identifier: 5\n"));
  EXPECT_FALSE(error);
  EXPECT_FALSE(objc::send(objc::send(cls, "new"), "description").isNil());
}

}  // namespace
