/*
 * Builds a prefix tree from ranked word lists and answers lookups by character and by list. The
 * constructor grows the tree with a separate edge list per node, then flattens it into shared
 * arrays, where node n owns the edges from firstEdge_[n] up to firstEdge_[n + 1]. Callers start at
 * root, step with child and ask rank whether a word ends at the node reached.
 */
#include "CorvixNativeUI/Files/Security/ZXCVBN/ZXCVBNWordTrie.h"

#include <algorithm>
#include <utility>

ZXCVBNWordTrie::ZXCVBNWordTrie(const std::vector<std::vector<std::u32string>>& lists) : listCount_(lists.size()) {
  std::vector<std::vector<std::pair<char32_t, Node>>> children(1);
  std::vector<std::uint32_t> blocks(1, 0);
  for (std::size_t list = 0; list < lists.size(); ++list) {
    std::int64_t rank = 0;
    for (const auto& word : lists[list]) {
      ++rank;
      Node node = root;
      for (const char32_t c : word) {
        auto& edges = children[node];
        const auto found = std::find_if(edges.begin(), edges.end(), [c](const auto& e) { return e.first == c; });
        if (found != edges.end()) {
          node = found->second;
          continue;
        }
        const auto next = static_cast<Node>(children.size());
        edges.emplace_back(c, next);
        children.emplace_back();
        blocks.push_back(0);
        node = next;
      }
      // Block 0 means that no word ends here, so real blocks count from 1: with two lists, block 3
      // starts at ranks_[4].
      if (blocks[node] == 0) {
        ranks_.resize(ranks_.size() + listCount_, 0);
        blocks[node] = static_cast<std::uint32_t>(ranks_.size() / listCount_);
      }
      ranks_[(blocks[node] - 1) * listCount_ + list] = rank;
    }
  }
  firstEdge_.reserve(children.size() + 1);
  for (auto& edges : children) {
    // child searches these edges by bisection and needs them in character order.
    std::sort(edges.begin(), edges.end());
    firstEdge_.push_back(static_cast<std::uint32_t>(edgeCharacters_.size()));
    for (const auto& [c, target] : edges) {
      edgeCharacters_.push_back(c);
      edgeTargets_.push_back(target);
    }
  }
  // The closing offset gives the last node an end to read.
  firstEdge_.push_back(static_cast<std::uint32_t>(edgeCharacters_.size()));
  rankBlock_ = std::move(blocks);
}

std::optional<ZXCVBNWordTrie::Node> ZXCVBNWordTrie::child(Node node, char32_t c) const {
  const auto begin = edgeCharacters_.begin() + firstEdge_[node];
  const auto end = edgeCharacters_.begin() + firstEdge_[node + 1];
  const auto found = std::lower_bound(begin, end, c);
  if (found == end || *found != c) return std::nullopt;
  return edgeTargets_[static_cast<std::size_t>(found - edgeCharacters_.begin())];
}

std::int64_t ZXCVBNWordTrie::rank(Node node, std::size_t list) const {
  const std::uint32_t block = rankBlock_[node];
  return block == 0 ? 0 : ranks_[(block - 1) * listCount_ + list];
}
