// The resource library in a compact binary form, and the library built into the program: the
// build turns the TOML files into an image and keeps the files' texts beside it, so a start-up
// that finds the same files takes the image instead of parsing them.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "kit/resources.hpp"

namespace zav::kit {

// The image of a library. The file of each form and menu is kept as its name within the
// library's folder.
std::string LibraryImage(const ResourceLibrary& lib);
// The library of an image, its forms' and menus' files placed in `folder`. nullopt, with a
// reason, for an image that is cut short, has bytes left over or is of another format.
std::optional<ResourceLibrary> LibraryFromImage(std::string_view image, const std::string& folder,
                                                std::string* error);

struct BuiltInFile {
  const char* name;  // within the library's folder
  std::string_view text;
};
struct BuiltInLibrary {
  const char* name;  // "zavutil"
  const BuiltInFile* files;
  std::size_t file_count;
  std::string_view image;
};
// The library the build made from resources/zavutil (generated at build time).
const BuiltInLibrary& BuiltInZavutil();

// Loads a library folder as LoadLibraryFolder does, taking the built-in library when the
// folder's *.toml files are byte for byte the ones it was made from. `built_in` tells which.
std::optional<ResourceLibrary> OpenLibraryFolder(const std::string& folder, std::string* error,
                                                 bool* built_in = nullptr);

}  // namespace zav::kit
