/*
 * Reads a managed array of tokens into plain nodes by mutual recursion: readLevel checks an array
 * and its depth, readEntry reads one token and calls readLevel for its children. Wrong structure
 * raises an exception, while a missing or mistyped name, separator flag or picture falls back to a
 * default.
 */
#include "CorvixNativeUI/ReplacementTokens/Protocols/VXReplacementTokenTree.h"

#include "Platform/ObjC/Exception.h"
#include "Platform/ObjC/Send.h"

namespace {

[[noreturn]] void refuse(const std::string& reader, const std::string& why) {
  throw ns::Exception("NSInvalidArgumentException", reader + ": " + why);
}

std::vector<VXReplacementTokenNode> readLevel(const objc::Value& tokens, const std::string& reader, std::size_t depth);

VXReplacementTokenNode readEntry(const objc::Value& entry, const std::string& reader, std::size_t depth) {
  // Checked before any message is sent, so the sends below go to an object that conforms to the
  // protocol.
  if (!entry.object() || !objc::conformsToProtocol(entry, "VXReplacementToken"))
    refuse(reader, "an entry of the token tree is not a VXReplacementToken");
  VXReplacementTokenNode node;
  node.token = objc::from<objc::Ref<VXReplacementToken>>(entry);
  const objc::Value name = objc::send(entry, "displayName");
  if (const auto* text = name.string()) node.displayName = *text;
  const objc::Value separator = objc::send(entry, "isSeparator");
  // An answer that is not a number counts as false.
  node.isSeparator = separator.isNumber() && separator.boolValue();
  const objc::Value image = objc::send(entry, "image");
  if (image.object()) {
    const objc::Value picture = objc::send(image, "nsImage");
    // An object that is not an ns::Image casts to null, so the node has no image.
    if (const auto* object = picture.object()) node.image = std::dynamic_pointer_cast<ns::Image>(*object);
  }
  node.children = readLevel(objc::send(entry, "children"), reader, depth + 1);
  return node;
}

std::vector<VXReplacementTokenNode> readLevel(const objc::Value& tokens, const std::string& reader, std::size_t depth) {
  std::vector<VXReplacementTokenNode> level;
  if (tokens.isNil()) return level;
  const objc::Array* array = tokens.array();
  if (!array) refuse(reader, "the tokens are not an array");
  // Has to come before the depth check: a leaf at depth 31 has its empty children read at depth
  // 32, which must pass.
  if (array->empty()) return level;
  // Depth counts from 0, so levels 0 to 31 may hold entries. A cycle never runs out of children
  // and ends here too.
  if (depth >= vx_replacementTokenTreeDepthLimit)
    refuse(reader, "the token tree is nested deeper than " + std::to_string(vx_replacementTokenTreeDepthLimit) + " levels");
  level.reserve(array->size());
  for (const auto& entry : *array) level.push_back(readEntry(entry, reader, depth));
  return level;
}

}  // namespace

VXReplacementTokenClass vx_classifyReplacementToken(bool isSeparator, bool hasChildren, VXReplacementTokenSeparatorRule rule) {
  // With both flags true, separatorFirst gives separator, while childrenFirst falls through to
  // group.
  if (isSeparator && (!hasChildren || rule == VXReplacementTokenSeparatorRule::separatorFirst))
    return VXReplacementTokenClass::separator;
  return hasChildren ? VXReplacementTokenClass::group : VXReplacementTokenClass::insertable;
}

std::vector<VXReplacementTokenNode> vx_readReplacementTokenTree(const objc::Value& tokens, const std::string& reader) {
  return readLevel(tokens, reader, 0);
}

VXReplacementTokens vx_replacementTokensOf(const std::vector<VXReplacementTokenNode>& tree) {
  VXReplacementTokens tokens;
  tokens.reserve(tree.size());
  for (const auto& node : tree) tokens.push_back(node.token);
  return tokens;
}
