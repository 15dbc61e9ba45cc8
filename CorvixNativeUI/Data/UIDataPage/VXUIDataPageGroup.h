#pragma once

#include <string>
#include <vector>

#include "CorvixNativeUI/Data/UIDataPage/VXUIDataPage.h"

// A named group of property pages; fixed once made.
class VXUIDataPageGroup final : public objc::Object {
 public:
  VXUIDataPageGroup() = default;
  static objc::Ref<VXUIDataPageGroup> make(std::string name, std::vector<objc::Ref<VXUIDataPage>> dataPages);
  OBJC_OBJECT

  // The runtime's initWithName:dataPages: on an allocated instance.
  void initWithName(std::string name, std::vector<objc::Ref<VXUIDataPage>> dataPages);

  const std::string& name() const { return name_; }
  const std::vector<objc::Ref<VXUIDataPage>>& dataPages() const { return dataPages_; }

 private:
  std::string name_;
  std::vector<objc::Ref<VXUIDataPage>> dataPages_;
};
