/*
 * Sends messages through encodeMessage and straight back through decodeMessage, checking what
 * survives and what is refused. Loop plays both ends of the link with one ObjectCoding, so a
 * reference written while encoding is resolved from the same tables while decoding. The last test
 * builds payloads by hand on top of a fixed request header, which ties it to the wire layout: a
 * change to the tags or the field order has to be made there as well.
 */
#include "Platform/IPC/MessageCoding.h"

#include <gtest/gtest.h>

#include <cstring>

#include "Platform/ObjC/Block.h"
#include "Platform/ObjC/Class.h"
#include "Platform/ObjC/Error.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/ForeignObject.h"
#include "Platform/ObjC/Send.h"

namespace {

using ns::ipc::decodeMessage;
using ns::ipc::encodeMessage;
using ns::ipc::Message;
using ns::ipc::MessageType;
using ns::ipc::ObjectCoding;
using ns::ipc::ObjectReference;

// The view borrows the string's memory. A temporary string works here only because decoding
// finishes within the same full expression.
std::span<const std::uint8_t> bytesOf(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Two ends of one link in one process: what one side sends as its own object, the other gets as a
// stand-in, and a stand-in sent back arrives as the original.
struct Loop {
  // An identifier is taken after the push, so it is the object's index plus one: the first object
  // sent gets 1 and is found again at sent[0].
  std::vector<objc::Id> sent;
  // Filled on every lookup, even one that then fails, so a test can count the references that
  // reached the decoder's callback.
  std::vector<ObjectReference> received;
  objc::Id standIn = objc::ForeignObject::make({}, [](objc::Selector, std::span<const objc::Value>) { return objc::Value(); });

  // Both callbacks capture this, so the Loop must outlive the coding and stay where it is.
  ObjectCoding coding() {
    return {.reference =
                [this](const objc::Id& object) {
                  if (object == standIn) return ObjectReference{.heldByReceiver = true, .identifier = 1, .protocols = {}};
                  sent.push_back(object);
                  // The second name is deliberately unknown, so that the first test can see the
                  // decoder drop it.
                  return ObjectReference{.heldByReceiver = false, .identifier = sent.size(), .protocols = {"NSObject", "NoSuchProtocol"}};
                },
            .object = [this](const ObjectReference& reference) -> objc::Id {
              received.push_back(reference);
              // An identifier larger than the number of objects sent gives nullptr, which makes
              // the whole message malformed.
              if (reference.heldByReceiver) return reference.identifier <= sent.size() ? sent[reference.identifier - 1] : nullptr;
              return standIn;
            }};
  }
};

// The sequence and the target differ, so a coder that swapped the two would be caught.
Message request(objc::Array arguments) {
  return Message{.type = MessageType::request, .sequence = 42, .target = 3, .selector = "echo:", .reason = {},
                 .arguments = std::move(arguments), .result = {}};
}

TEST(MessageCodingTests, EveryKindOfValueCrossesByCopyAndObjectsByReference) {
  Loop loop;
  const auto coding = loop.coding();
  const auto native = objc::ForeignObject::make({}, [](objc::Selector, std::span<const objc::Value>) { return objc::Value(); });
  const auto error = ns::Error::make("Domain", -3, {{ns::LocalizedDescriptionKey, "Broken"}});
  const objc::Array values{objc::Value(), true, false, std::int64_t{-5}, std::uint64_t{1} << 63, 2.5,
                           "gr\u00fc\u00dfe", ns::Data::fromString(std::string("a\0b", 3)), ns::Date(12.5),
                           *ns::UUID::fromString("E621E1F8-C36C-495A-93FC-0C247A3E6E5F"),
                           objc::Array{1, objc::Array{"deep"}}, objc::Dictionary{{"k", objc::Dictionary{{"", 1.0}}}},
                           objc::Value(native), objc::Value(error), objc::Value(loop.standIn)};
  const auto decoded = decodeMessage(bytesOf(encodeMessage(request(values), coding)), coding);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->sequence, 42u);
  EXPECT_EQ(decoded->target, 3u);
  EXPECT_EQ(decoded->selector, "echo:");
  ASSERT_EQ(decoded->arguments.size(), values.size());
  // The last three of the 15 values are objects and are checked by identity or by field below, so
  // this loop covers indexes 0 to 11.
  for (std::size_t i = 0; i + 3 < values.size(); ++i) {
    EXPECT_EQ(decoded->arguments[i].kind(), values[i].kind()) << i;
    EXPECT_EQ(objc::description(decoded->arguments[i]), objc::description(values[i])) << i;
  }
  EXPECT_TRUE(decoded->arguments[1].isBoolean());
  // The sender's own object arrives as the receiver's stand-in, with only the protocols it knows.
  EXPECT_EQ(*decoded->arguments[12].object(), loop.standIn);
  ASSERT_EQ(loop.received.size(), 2u);
  EXPECT_EQ(loop.received[0].protocols, std::vector<std::string>{"NSObject"});
  const auto copied = std::dynamic_pointer_cast<const ns::Error>(*decoded->arguments[13].object());
  ASSERT_TRUE(copied);
  // A different pointer shows that the error was rebuilt and not handed over by reference.
  EXPECT_NE(copied, error);
  EXPECT_EQ(copied->domain(), "Domain");
  EXPECT_EQ(copied->code(), -3);
  EXPECT_EQ(copied->localizedDescription(), "Broken");
  // A stand-in sent back is the original again.
  EXPECT_EQ(*decoded->arguments[14].object(), native);
}

TEST(MessageCodingTests, RepliesExceptionsAndReleasesKeepTheirFields) {
  Loop loop;
  const auto coding = loop.coding();
  // Each message fills just the fields its type uses, and the comparisons also cover the unused
  // ones, which must come back empty or zero.
  for (const Message& message : {
           Message{.type = MessageType::reply, .sequence = 9, .target = 0, .selector = {}, .reason = {}, .arguments = {}, .result = objc::Value("r")},
           Message{.type = MessageType::exception, .sequence = 10, .target = 0, .selector = "NSGenericException", .reason = "why", .arguments = {}, .result = {}},
           Message{.type = MessageType::release, .sequence = 11, .target = 4, .selector = {}, .reason = {}, .arguments = {}, .result = {}},
       }) {
    const auto decoded = decodeMessage(bytesOf(encodeMessage(message, coding)), coding);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->type, message.type);
    EXPECT_EQ(decoded->sequence, message.sequence);
    EXPECT_EQ(decoded->target, message.target);
    EXPECT_EQ(decoded->selector, message.selector);
    EXPECT_EQ(decoded->reason, message.reason);
    EXPECT_EQ(objc::description(decoded->result), objc::description(message.result));
  }
}

TEST(MessageCodingTests, BlocksClassesAndTooDeepValuesAreNotSent) {
  Loop loop;
  const auto coding = loop.coding();
  objc::Value deep = 1;
  // Starting from a plain number, 65 wraps make 65 nested arrays, one more than the limit of 64.
  for (int i = 0; i < ns::ipc::maximumNesting + 1; ++i) deep = objc::Array{deep};
  // The class appears both bare and inside an array, because the refusal has to reach into
  // containers too.
  for (const objc::Value& value : {objc::Value(objc::Block::make([](std::span<const objc::Value>) { return objc::Value(); })),
                                   objc::Value(objc::getClass("NSObject")), objc::Value(objc::Array{objc::Value(objc::getClass("NSObject"))}), deep}) {
    try {
      encodeMessage(request({value}), coding);
      // Reached only when nothing was raised. The failure is not fatal, so the remaining values
      // are still tried.
      ADD_FAILURE() << "sent " << objc::kindName(value.kind());
    } catch (const ns::Exception& e) {
      EXPECT_EQ(e.name(), "NSInvalidArgumentException");
    }
  }
}

TEST(MessageCodingTests, AnythingButOneWellFormedMessageDecodesToNothing) {
  Loop loop;
  const auto coding = loop.coding();
  const std::string valid = encodeMessage(request({objc::Array{"x", 2}, objc::Dictionary{{"k", ns::Data::fromString("d")}}}), coding);
  // Every cut of a valid message is malformed.
  for (std::size_t length = 0; length < valid.size(); ++length)
    EXPECT_FALSE(decodeMessage(bytesOf(valid.substr(0, length)), coding)) << length;
  // The whole message must decode, or the refusals of its cuts would prove nothing.
  ASSERT_TRUE(decodeMessage(bytesOf(valid), coding));

  std::string header(1, '\x01');
  header += std::string(8, '\0') + std::string(8, '\0');  // sequence and target
  // The length 5 of "echo:" goes before it, lowest byte first. The explicit size 9 keeps the zero
  // bytes, at which a plain literal would end.
  header += std::string("\x05\0\0\0echo:", 9);
  // Gives a request with an argument count of one, so a refusal comes from the argument's own
  // bytes and not from what precedes them.
  const auto withArgument = [&](const std::string& argument) { return header + std::string("\x01\0\0\0", 4) + argument; };
  // Each entry has one defect. No object is sent in this test, so a reference to one of the
  // receiver's own objects finds nothing.
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"trailing bytes", valid + "x"},
      {"unknown message type", std::string(1, '\x09') + valid.substr(1)},
      {"unknown value tag", withArgument(std::string(1, '\xc8'))},
      {"invalid UTF-8 text", withArgument(std::string("\x06\x02\0\0\0\xc3\x28", 7))},
      {"count beyond the payload", header + std::string("\xff\xff\xff\xff", 4)},
      {"array count beyond the payload", withArgument(std::string("\x0a\xff\xff\xff\x7f", 5))},
      {"an object the receiver never sent", withArgument(std::string("\x0d\x63\0\0\0\0\0\0\0", 9))},
      {"an error without a dictionary", withArgument(std::string("\x0e\x01\0\0\0d", 6) + std::string(8, '\0') + "\x03" + std::string(8, '\0'))},
  };
  for (const auto& c : cases) EXPECT_FALSE(decodeMessage(bytesOf(c.bytes), coding)) << c.what;

  // Nesting past the limit, which would otherwise exhaust the stack.
  std::string nested;
  // Makes 65 array openings of one element each. The single value appended after them completes
  // the innermost array, leaving the depth as the reason for refusal.
  for (int i = 0; i <= ns::ipc::maximumNesting; ++i) nested += std::string("\x0a\x01\0\0\0", 5);
  EXPECT_FALSE(decodeMessage(bytesOf(withArgument(nested + '\0')), coding));
}

}  // namespace
