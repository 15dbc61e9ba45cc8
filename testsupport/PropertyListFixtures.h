#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "Platform/Foundation/PropertyListWriter.h"
#include "Platform/ObjC/Value.h"

// Property lists written by tests: the binary form of a value, and an XML document around a body.
inline std::string binaryPropertyList(const objc::Value& value) {
  auto bytes = ns::writeBinaryPropertyList(value);
  if (!bytes) {
    ADD_FAILURE() << "not a property list";
    return {};
  }
  return *bytes;
}

inline std::string xmlPropertyList(std::string_view body) {
  return std::string(R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">)") +
         std::string(body) + "</plist>\n";
}
