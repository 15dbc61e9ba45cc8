/*
 * Turns messages into the byte payload of a frame and back. Encoding walks a value recursively and
 * writes a one-byte tag before each value's contents; decoding reads the same layout front to back
 * and gives up at the first thing that does not fit. Objects that cannot be copied are replaced by
 * references, which the caller's ObjectCoding makes on one side and resolves on the other.
 * Failures differ by direction: a value that cannot be sent raises an exception, while a malformed
 * payload yields no message. The two halves must change together, since each relies on the other's
 * order of fields.
 */
#include "Platform/IPC/MessageCoding.h"

#include <bit>
#include <cstring>

#include "Platform/Base/UTF8.h"
#include "Platform/ObjC/Error.h"
#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Class.h"

namespace ns::ipc {
namespace {

// These numbers are the wire format, so both processes must agree on them and an existing one
// cannot be reused for something else. A boolean is carried by its tag alone. The sender and the
// receiver are those of the message at hand, so an object's tag swaps when it is handed back.
enum class Tag : std::uint8_t {
  nil = 0,
  no = 1,
  yes = 2,
  integer = 3,
  unsignedInteger = 4,
  real = 5,
  string = 6,
  data = 7,
  date = 8,
  uuid = 9,
  array = 10,
  dictionary = 11,
  senderObject = 12,
  receiverObject = 13,
  error = 14,
};

// Collects one payload. If it throws halfway, the partial bytes go away with it, because
// encodeMessage returns nothing until the end.
class Writer {
 public:
  explicit Writer(const ObjectCoding& coding) : coding_(coding) {}
  std::string take() { return std::move(out_); }

  void byte(std::uint8_t b) { out_.push_back(static_cast<char>(b)); }
  void u32(std::uint32_t n) {
    // Low byte first, whatever the machine's own order: 258 becomes 02 01 00 00.
    for (int i = 0; i < 4; ++i) byte(static_cast<std::uint8_t>(n >> (8 * i)));
  }
  void u64(std::uint64_t n) {
    for (int i = 0; i < 8; ++i) byte(static_cast<std::uint8_t>(n >> (8 * i)));
  }
  // Sends the exact bits of the double, so no digits are lost and infinities and NaNs survive.
  void real(double d) { u64(std::bit_cast<std::uint64_t>(d)); }
  void bytes(const void* p, std::size_t n) {
    // The limit is tested on the full size, before it is narrowed to 32 bits.
    if (n > maximumFrameLength) tooLarge();
    u32(static_cast<std::uint32_t>(n));
    out_.append(static_cast<const char*>(p), n);
  }
  void text(const std::string& s) { bytes(s.data(), s.size()); }
  void count(std::size_t n) {
    if (n > maximumFrameLength) tooLarge();
    u32(static_cast<std::uint32_t>(n));
  }

  void value(const objc::Value& v, int depth) {
    // The outermost value has depth 1 and the reader applies the same limit, so what passes here
    // is not refused there for its depth.
    if (depth > maximumNesting)
      throw ns::Exception("NSInvalidArgumentException", "The value nests too deeply to be sent over a connection");
    using objc::Kind;
    switch (v.kind()) {
      case Kind::nil: byte(static_cast<std::uint8_t>(Tag::nil)); return;
      case Kind::boolean: byte(static_cast<std::uint8_t>(v.boolValue() ? Tag::yes : Tag::no)); return;
      case Kind::integer:
        byte(static_cast<std::uint8_t>(Tag::integer));
        // Negative numbers travel as two's complement: -1 is eight bytes of ff, which the reader
        // casts back.
        u64(static_cast<std::uint64_t>(v.int64Value()));
        return;
      case Kind::unsignedInteger:
        byte(static_cast<std::uint8_t>(Tag::unsignedInteger));
        u64(v.uint64Value());
        return;
      case Kind::real:
        byte(static_cast<std::uint8_t>(Tag::real));
        real(v.doubleValue());
        return;
      case Kind::string:
        byte(static_cast<std::uint8_t>(Tag::string));
        text(*v.string());
        return;
      case Kind::data:
        byte(static_cast<std::uint8_t>(Tag::data));
        bytes(v.data()->bytes().data(), v.data()->size());
        return;
      case Kind::date:
        byte(static_cast<std::uint8_t>(Tag::date));
        real(v.date()->timeIntervalSinceReferenceDate());
        return;
      case Kind::uuid: {
        byte(static_cast<std::uint8_t>(Tag::uuid));
        const auto& b = v.uuid()->bytes();
        // No length goes in front, because a UUID has a fixed size that the reader knows.
        out_.append(reinterpret_cast<const char*>(b.data()), b.size());
        return;
      }
      case Kind::array:
        byte(static_cast<std::uint8_t>(Tag::array));
        count(v.array()->size());
        for (const auto& item : *v.array()) value(item, depth + 1);
        return;
      case Kind::dictionary:
        byte(static_cast<std::uint8_t>(Tag::dictionary));
        count(v.dictionary()->size());
        for (const auto& [key, item] : *v.dictionary()) {
          text(key);
          value(item, depth + 1);
        }
        return;
      case Kind::object: object(*v.object(), depth); return;
      case Kind::block:
        // Code and classes mean something only inside their own process, so these two raise an
        // exception and do not become references.
        throw ns::Exception("NSInvalidArgumentException", "A block cannot be sent over a connection");
      case Kind::cls:
        throw ns::Exception("NSInvalidArgumentException", "A class cannot be sent over a connection");
    }
  }

 private:
  [[noreturn]] static void tooLarge() {
    throw ns::Exception("NSInvalidArgumentException", "The value is too large to be sent over a connection");
  }

  // Three outcomes: an error is copied, an object the receiver already owns goes as its bare
  // identifier, and the rest go as an identifier with protocol names.
  void object(const objc::Id& object, int depth) {
    // Errors are values: the receiver gets its own copy, as the platform codes them.
    if (const auto error = std::dynamic_pointer_cast<const ns::Error>(object)) {
      byte(static_cast<std::uint8_t>(Tag::error));
      text(error->domain());
      u64(static_cast<std::uint64_t>(error->code()));
      // The user info is one level deeper, so errors nested in errors run into the depth limit
      // too.
      value(objc::Value(error->userInfo()), depth + 1);
      return;
    }
    const ObjectReference reference = coding_.reference(object);
    // The receiver looks up its own object by the number, so it needs no protocols to describe it.
    if (reference.heldByReceiver) {
      byte(static_cast<std::uint8_t>(Tag::receiverObject));
      u64(reference.identifier);
      return;
    }
    byte(static_cast<std::uint8_t>(Tag::senderObject));
    u64(reference.identifier);
    // The names let the receiver build a proxy that knows what the remote object conforms to.
    count(reference.protocols.size());
    for (const auto& protocol : reference.protocols) text(protocol);
  }

  const ObjectCoding& coding_;
  std::string out_;
};

// Reads the payload front to back; any read past its end marks it malformed.
class Reader {
 public:
  Reader(std::span<const std::uint8_t> in, const ObjectCoding& coding) : in_(in), coding_(coding) {}
  bool atEnd() const { return position_ == in_.size(); }

  bool byte(std::uint8_t& b) {
    // The position does not pass the size, so this subtraction cannot wrap round; the checks below
    // compare in the same way to avoid adding to a position.
    if (in_.size() - position_ < 1) return false;
    b = in_[position_++];
    return true;
  }
  bool u32(std::uint32_t& n) {
    if (in_.size() - position_ < 4) return false;
    n = 0;
    for (int i = 0; i < 4; ++i) n |= std::uint32_t{in_[position_++]} << (8 * i);
    return true;
  }
  bool u64(std::uint64_t& n) {
    if (in_.size() - position_ < 8) return false;
    n = 0;
    for (int i = 0; i < 8; ++i) n |= std::uint64_t{in_[position_++]} << (8 * i);
    return true;
  }
  bool real(double& d) {
    std::uint64_t bits = 0;
    if (!u64(bits)) return false;
    d = std::bit_cast<double>(bits);
    return true;
  }
  // Gives a view into the payload, not a copy, so a caller must copy what it wants to keep.
  bool bytes(std::span<const std::uint8_t>& out) {
    std::uint32_t n = 0;
    if (!u32(n) || in_.size() - position_ < n) return false;
    out = in_.subspan(position_, n);
    position_ += n;
    return true;
  }
  bool text(std::string& s) {
    std::span<const std::uint8_t> b;
    if (!bytes(b)) return false;
    s.assign(reinterpret_cast<const char*>(b.data()), b.size());
    // Bad UTF-8 fails the whole message, and this covers selectors, dictionary keys and protocol
    // names as well as string values.
    return ns::text::isValidUTF8(s);
  }
  // A count of items, each at least one byte long, so it can never exceed what is left.
  bool count(std::uint32_t& n) { return u32(n) && n <= in_.size() - position_; }

  bool value(objc::Value& v, int depth) {
    if (depth > maximumNesting) return false;
    std::uint8_t tag = 0;
    if (!byte(tag)) return false;
    // Any byte can be cast to the tag type, so an unknown one such as 200 matches no case and
    // falls to the final false.
    switch (static_cast<Tag>(tag)) {
      case Tag::nil: v = objc::Value(); return true;
      case Tag::no: v = false; return true;
      case Tag::yes: v = true; return true;
      case Tag::integer: {
        std::uint64_t n = 0;
        if (!u64(n)) return false;
        v = static_cast<std::int64_t>(n);
        return true;
      }
      case Tag::unsignedInteger: {
        std::uint64_t n = 0;
        if (!u64(n)) return false;
        v = n;
        return true;
      }
      case Tag::real: {
        double d = 0;
        if (!real(d)) return false;
        v = d;
        return true;
      }
      case Tag::string: {
        std::string s;
        if (!text(s)) return false;
        v = std::move(s);
        return true;
      }
      case Tag::data: {
        std::span<const std::uint8_t> b;
        if (!bytes(b)) return false;
        v = ns::Data(b.data(), b.size());
        return true;
      }
      case Tag::date: {
        double d = 0;
        if (!real(d)) return false;
        v = ns::Date(d);
        return true;
      }
      case Tag::uuid: {
        ns::UUID::Bytes b{};
        if (in_.size() - position_ < b.size()) return false;
        std::memcpy(b.data(), in_.data() + position_, b.size());
        position_ += b.size();
        v = ns::UUID(b);
        return true;
      }
      case Tag::array: {
        std::uint32_t n = 0;
        if (!count(n)) return false;
        objc::Array items;
        // The count was checked against the bytes left, so a short payload cannot ask for a huge
        // reservation.
        items.reserve(n);
        for (std::uint32_t i = 0; i < n; ++i) {
          // The item is read in place; if that fails, the half-filled array is dropped with the
          // message.
          if (!value(items.emplace_back(), depth + 1)) return false;
        }
        v = std::move(items);
        return true;
      }
      case Tag::dictionary: {
        objc::Dictionary items;
        if (!dictionary(items, depth)) return false;
        v = std::move(items);
        return true;
      }
      case Tag::senderObject:
      case Tag::receiverObject: return object(static_cast<Tag>(tag) == Tag::receiverObject, v);
      case Tag::error: {
        std::string domain;
        std::uint64_t code = 0;
        objc::Value userInfo;
        // The user info must be a dictionary, and any other kind of value makes the message
        // malformed. The checks run in wire order, so they cannot be rearranged.
        if (!text(domain) || !u64(code) || !value(userInfo, depth + 1) || !userInfo.dictionary()) return false;
        v = objc::Value(ns::Error::make(std::move(domain), static_cast<std::int64_t>(code), *userInfo.dictionary()));
        return true;
      }
    }
    return false;
  }

 private:
  bool dictionary(objc::Dictionary& items, int depth) {
    std::uint32_t n = 0;
    if (!count(n)) return false;
    for (std::uint32_t i = 0; i < n; ++i) {
      std::string key;
      objc::Value item;
      if (!text(key) || !value(item, depth + 1)) return false;
      // When a key comes twice, the last one wins.
      items.insert_or_assign(std::move(key), std::move(item));
    }
    return true;
  }

  bool object(bool heldByReceiver, objc::Value& v) {
    ObjectReference reference{.heldByReceiver = heldByReceiver, .identifier = 0, .protocols = {}};
    if (!u64(reference.identifier)) return false;
    if (!heldByReceiver) {
      std::uint32_t n = 0;
      if (!count(n)) return false;
      // Unknown names are still read, which keeps the position right for what follows.
      for (std::uint32_t i = 0; i < n; ++i) {
        std::string protocol;
        if (!text(protocol)) return false;
        // Only protocols this process knows can describe the proxy.
        if (objc::getProtocol(protocol)) reference.protocols.push_back(std::move(protocol));
      }
    }
    // Resolved after the whole reference has been read. A null result, as for an identifier this
    // side did not hand out, fails the message.
    objc::Id object = coding_.object(reference);
    if (!object) return false;
    v = objc::Value(std::move(object));
    return true;
  }

  std::span<const std::uint8_t> in_;
  std::size_t position_ = 0;
  const ObjectCoding& coding_;
};

}  // namespace

std::string encodeMessage(const Message& message, const ObjectCoding& coding) {
  Writer out(coding);
  out.byte(static_cast<std::uint8_t>(message.type));
  out.u64(message.sequence);
  // The fields after the type and sequence depend on the type. An exception uses the selector
  // field for its first text, and a release has just its target.
  switch (message.type) {
    case MessageType::request:
      out.u64(message.target);
      out.text(message.selector);
      out.count(message.arguments.size());
      for (const auto& argument : message.arguments) out.value(argument, 1);
      break;
    case MessageType::reply: out.value(message.result, 1); break;
    case MessageType::exception:
      out.text(message.selector);
      out.text(message.reason);
      break;
    case MessageType::release: out.u64(message.target); break;
  }
  std::string payload = out.take();
  // Single pieces were checked while writing, but many small ones can still add up to more than a
  // frame may hold.
  if (payload.size() > maximumFrameLength)
    throw ns::Exception("NSInvalidArgumentException", "The message is too large to be sent over a connection");
  return payload;
}

std::optional<Message> decodeMessage(std::span<const std::uint8_t> payload, const ObjectCoding& coding) {
  Reader in(payload, coding);
  Message message;
  std::uint8_t type = 0;
  if (!in.byte(type) || !in.u64(message.sequence)) return std::nullopt;
  // The number is not checked here; an unknown type reaches the default below and ends the
  // decoding.
  message.type = static_cast<MessageType>(type);
  bool read = false;
  switch (message.type) {
    case MessageType::request: {
      std::uint32_t n = 0;
      read = in.u64(message.target) && in.text(message.selector) && in.count(n);
      // Stops at the first argument that cannot be read, because the position after it means
      // nothing.
      for (std::uint32_t i = 0; read && i < n; ++i) read = in.value(message.arguments.emplace_back(), 1);
      break;
    }
    case MessageType::reply: read = in.value(message.result, 1); break;
    case MessageType::exception: read = in.text(message.selector) && in.text(message.reason); break;
    case MessageType::release: read = in.u64(message.target); break;
    default: return std::nullopt;
  }
  // Leftover bytes are refused as well: a payload must be used up exactly, so a well-formed
  // message with one extra byte is malformed.
  if (!read || !in.atEnd()) return std::nullopt;
  return message;
}

}  // namespace ns::ipc
