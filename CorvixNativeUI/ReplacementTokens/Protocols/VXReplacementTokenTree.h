#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "CorvixNativeUI/ReplacementTokens/Protocols/VXReplacementToken.h"
#include "Platform/AppKit/Image.h"

// What an entry of a token tree is to a picker.
enum class VXReplacementTokenClass { group, separator, insertable };

// An entry that is a separator and has children: the menu draws a separator, the popover a group.
enum class VXReplacementTokenSeparatorRule { separatorFirst, childrenFirst };

VXReplacementTokenClass vx_classifyReplacementToken(bool isSeparator, bool hasChildren, VXReplacementTokenSeparatorRule rule);

// One entry of a token tree as a picker reads it, once, when it is made: token properties are
// read-only, and the managed program's objects are foreign.
struct VXReplacementTokenNode {
  objc::Ref<VXReplacementToken> token;
  // "" for a nil name.
  std::string displayName;
  // None when the token has no image or its image no picture.
  objc::Ref<ns::Image> image;
  bool isSeparator = false;
  std::vector<VXReplacementTokenNode> children;

  VXReplacementTokenClass classify(VXReplacementTokenSeparatorRule rule) const {
    return vx_classifyReplacementToken(isSeparator, !children.empty(), rule);
  }
};

// Deeper trees are refused, which also stops a token that is its own descendant.
inline constexpr std::size_t vx_replacementTokenTreeDepthLimit = 32;

// The tree under an array of tokens (nil: none). An entry at any depth that is not a token, or
// nesting past the limit, raises NSInvalidArgumentException naming the reader.
std::vector<VXReplacementTokenNode> vx_readReplacementTokenTree(const objc::Value& tokens, const std::string& reader);
// The top-level tokens of a tree read.
VXReplacementTokens vx_replacementTokensOf(const std::vector<VXReplacementTokenNode>& tree);
