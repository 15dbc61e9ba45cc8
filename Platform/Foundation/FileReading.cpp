#include "Platform/Foundation/FileReading.h"

#include <fmt/format.h>

#include <fstream>
#include <sstream>

namespace ns {

Result<std::string> readFileContents(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file)
    return failure(Error::make(CocoaErrorDomain, FileReadNoSuchFileError,
                               {{LocalizedDescriptionKey, fmt::format("The file \u201c{}\u201d couldn\u2019t be opened.",
                                                                      path.filename().string())}}));
  std::ostringstream contents;
  contents << file.rdbuf();
  return contents.str();
}

}  // namespace ns
