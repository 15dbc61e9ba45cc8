/*
 * Builds an archive in memory without compressing anything. Adding an entry appends its local
 * header and data to one string at once and remembers its fields, with the offset where that
 * header began. Writing then derives the central directory from the remembered entries and puts it
 * after the local data, followed by the end record.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// A ZIP archive written byte by byte, so a test can hold names, links and sizes that the zip tool
// would never write. Header-only.
class HandMadeZIP {
 public:
  void file(const std::string& name, const std::string& contents) { add(name, contents, 0100644); }
  void link(const std::string& name, const std::string& target) { add(name, target, 0120777); }
  // A file whose listing claims `claimedSize` bytes however many it unpacks to (deflate's stored
  // blocks, so no compressor is needed).
  void understatedFile(const std::string& name, const std::string& contents, std::uint32_t claimedSize) {
    std::string deflated;
    // A stored block's length has 16 bits, so 70000 bytes become two blocks of 65535 and 4465. The
    // at == 0 test gives empty contents one final block of length 0.
    for (std::size_t at = 0; at < contents.size() || at == 0; at += 65535) {
      const auto piece = contents.substr(at, 65535);
      const bool last = at + 65535 >= contents.size();
      deflated.push_back(last ? 1 : 0);
      put16(deflated, static_cast<std::uint16_t>(piece.size()));
      // The length is repeated with its bits inverted: 5 is followed by 0xfffa.
      put16(deflated, static_cast<std::uint16_t>(~piece.size()));
      deflated += piece;
      if (last) break;
    }
    // The checksum is that of the unpacked contents and the packed size is the real one; only the
    // unpacked size is the claim. Method 8 is deflate.
    add(name, deflated, 0100644, 8, crc32(contents), claimedSize);
  }
  void write(const std::filesystem::path& path) const {
    std::string central;
    for (const auto& entry : entries_) central += header(entry, true);
    std::string end;
    put32(end, 0x06054b50);
    put16(end, 0);
    put16(end, 0);
    put16(end, static_cast<std::uint16_t>(entries_.size()));
    put16(end, static_cast<std::uint16_t>(entries_.size()));
    put32(end, static_cast<std::uint32_t>(central.size()));
    // The directory follows the local data directly, so the size of that data is the directory's
    // offset.
    put32(end, static_cast<std::uint32_t>(local_.size()));
    put16(end, 0);
    std::ofstream(path, std::ios::binary) << local_ << central << end;
  }

 private:
  struct Entry {
    std::string name;
    std::string data;
    std::uint32_t mode;
    std::uint32_t offset;
    std::uint16_t method;
    std::uint32_t crc;
    std::uint32_t size;
  };
  static void put16(std::string& out, std::uint16_t v) { out += {char(v & 0xff), char(v >> 8)}; }
  static void put32(std::string& out, std::uint32_t v) {
    put16(out, static_cast<std::uint16_t>(v & 0xffff));
    put16(out, static_cast<std::uint16_t>(v >> 16));
  }
  static std::uint32_t crc32(const std::string& data) {
    std::uint32_t crc = 0xffffffff;
    for (const unsigned char byte : data) {
      crc ^= byte;
      // Subtracting the low bit from 0 gives a mask of all ones or all zeros, so the polynomial is
      // mixed in only when a 1 is shifted out.
      for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
  }
  static std::string header(const Entry& entry, bool central) {
    std::string out;
    put32(out, central ? 0x02014b50 : 0x04034b50);
    if (central) put16(out, (3 << 8) | 30);  // made on Unix, so the mode counts
    put16(out, 10);
    put16(out, 0);
    put16(out, entry.method);
    put16(out, 0);
    put16(out, 0x21);
    put32(out, entry.crc);
    put32(out, static_cast<std::uint32_t>(entry.data.size()));
    put32(out, entry.size);
    put16(out, static_cast<std::uint16_t>(entry.name.size()));
    put16(out, 0);
    if (central) {
      put16(out, 0);
      put16(out, 0);
      put16(out, 0);
      // The Unix mode fills the upper half: 0120777 is 0xa1ff and becomes 0xa1ff0000, which marks
      // the entry as a link.
      put32(out, entry.mode << 16);
      put32(out, entry.offset);
    }
    return out + entry.name;
  }
  void add(const std::string& name, const std::string& data, std::uint32_t mode) {
    add(name, data, mode, 0, crc32(data), static_cast<std::uint32_t>(data.size()));
  }
  void add(const std::string& name, const std::string& data, std::uint32_t mode, std::uint16_t method, std::uint32_t crc,
           std::uint32_t size) {
    // The offset is taken before local_ grows, so it points at this entry's own header.
    Entry entry{name, data, mode, static_cast<std::uint32_t>(local_.size()), method, crc, size};
    local_ += header(entry, false) + data;
    entries_.push_back(std::move(entry));
  }

  std::vector<Entry> entries_;
  std::string local_;
};
