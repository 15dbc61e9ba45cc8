// Build tool: packs assemblies into the package file the bridge reads.
// Usage: monobjc-pack OUTPUT ASSEMBLY...   (each entry is named after its assembly's file name)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "Embed/MonobjcBridge/MonobjcPackage.h"

namespace {

bool readAll(const std::filesystem::path& path, std::vector<unsigned char>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s OUTPUT ASSEMBLY...\n", argv[0]);
    return 2;
  }
  const std::filesystem::path output = argv[1];
  std::vector<std::vector<unsigned char>> images(static_cast<size_t>(argc - 2));
  std::vector<monobjc::PackageEntry> entries;
  for (int index = 2; index < argc; ++index) {
    const std::filesystem::path input = argv[index];
    auto& image = images[static_cast<size_t>(index - 2)];
    if (!readAll(input, image)) {
      std::fprintf(stderr, "monobjc-pack: cannot read %s\n", input.c_str());
      return 1;
    }
    entries.push_back({input.filename().string(), image});
  }
  const auto package = monobjc::encodePackage(entries);
  if (!package) {
    std::fprintf(stderr, "monobjc-pack: assembly file names must be unique and valid\n");
    return 1;
  }
  // Written beside the output and renamed over it, so a failed build never leaves half a package.
  const std::filesystem::path partial = output.string() + ".partial";
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(package->data()), static_cast<std::streamsize>(package->size()));
    if (!out.flush()) {
      std::fprintf(stderr, "monobjc-pack: cannot write %s\n", partial.c_str());
      return 1;
    }
  }
  std::error_code error;
  std::filesystem::rename(partial, output, error);
  if (error) {
    std::fprintf(stderr, "monobjc-pack: cannot write %s: %s\n", output.c_str(), error.message().c_str());
    return 1;
  }
  return 0;
}
