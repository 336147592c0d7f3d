// Opening a library folder: the built-in library when the folder holds exactly the files it
// was made from, else the files themselves, parsed and checked with their file and line.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "kit/resource_image.hpp"

namespace zav::kit {
namespace {

// True when the folder's *.toml files, in the loader's order, are the built-in library's
// files byte for byte. Anything that cannot be listed or read counts as different, so the
// loader itself reads the folder and names the fault.
bool SameFiles(const std::string& folder, const BuiltInLibrary& lib) {
  namespace fs = std::filesystem;
  if (lib.file_count == 0) return false;
  std::error_code ec;
  std::vector<fs::path> files;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec) && it->path().extension() == ".toml") files.push_back(it->path());
  if (ec || files.size() != lib.file_count) return false;
  std::sort(files.begin(), files.end());
  std::string text;
  for (std::size_t i = 0; i < files.size(); ++i) {
    const BuiltInFile& want = lib.files[i];
    if (files[i].filename() != want.name) return false;
    std::ifstream in(files[i], std::ios::binary);
    text.assign(want.text.size() + 1, '\0');  // one byte more: a longer file shows itself
    in.read(text.data(), std::streamsize(text.size()));
    if (in.bad() || std::size_t(in.gcount()) != want.text.size()) return false;
    text.resize(want.text.size());
    if (text != want.text) return false;
  }
  return true;
}

}  // namespace

std::optional<ResourceLibrary> OpenLibraryFolder(const std::string& folder, std::string* error,
                                                 bool* built_in) {
  if (built_in) *built_in = false;
  const BuiltInLibrary& lib = BuiltInZavutil();
  if (SameFiles(folder, lib)) {
    if (auto l = LibraryFromImage(lib.image, folder, nullptr)) {
      if (built_in) *built_in = true;
      return l;
    }
  }
  return LoadLibraryFolder(folder, error);
}

}  // namespace zav::kit
