#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The ranked word lists as one prefix tree: walking a password from one position visits every
// listed word that starts there, and stops as soon as no word continues.
class ZXCVBNWordTrie {
 public:
  using Node = std::uint32_t;
  static constexpr Node root = 0;

  // Each list's words in rank order; a word listed twice keeps its later rank.
  explicit ZXCVBNWordTrie(const std::vector<std::vector<std::u32string>>& lists);

  std::optional<Node> child(Node node, char32_t c) const;
  // The rank of the word ending at the node in that list, 0 when it is not in the list.
  std::int64_t rank(Node node, std::size_t list) const;
  std::size_t listCount() const { return listCount_; }

 private:
  std::size_t listCount_;
  // Per node: its edges (sorted by character) and, for a word's last node, its block of ranks.
  std::vector<std::uint32_t> firstEdge_;
  std::vector<char32_t> edgeCharacters_;
  std::vector<Node> edgeTargets_;
  std::vector<std::uint32_t> rankBlock_;
  std::vector<std::int64_t> ranks_;
};
