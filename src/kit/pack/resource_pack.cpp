// Build step: packs a resource library folder into the C++ source of the built-in library (the
// files' texts and the library's image). A library that does not load stops the build with
// the loader's message, its file and line.
//   zav_resource_pack FOLDER NAME OUTPUT.cpp
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "kit/resource_image.hpp"

namespace {

// A C++ string literal of any bytes, one source line per line of text.
std::string Literal(std::string_view bytes) {
  std::string out = "\"";
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\' && c != '?') {
      out += char(c);
    } else {
      char esc[5];
      std::snprintf(esc, sizeof esc, "\\%03o", c);
      out += esc;
      if (c == '\n') out += "\"\n    \"";
    }
  }
  return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  if (argc != 4) {
    std::cerr << "usage: zav_resource_pack FOLDER NAME OUTPUT.cpp\n";
    return 2;
  }
  const std::string folder = argv[1], name = argv[2], output = argv[3];
  std::string error;
  auto lib = zav::kit::LoadLibraryFolder(folder, &error);
  if (!lib) {
    std::cerr << error << "\n";
    return 1;
  }
  std::vector<fs::path> files;
  std::error_code ec;
  for (auto& e : fs::directory_iterator(folder, ec))
    if (e.is_regular_file() && e.path().extension() == ".toml") files.push_back(e.path());
  std::sort(files.begin(), files.end());

  std::ostringstream src;
  src << "// Generated at build time from the resource library " << name
      << " by zav_resource_pack; not to be edited.\n"
         "#include \"kit/resource_image.hpp\"\n\nnamespace zav::kit {\nnamespace {\n\n";
  for (std::size_t i = 0; i < files.size(); ++i) {
    std::ifstream in(files[i], std::ios::binary);
    std::ostringstream text;
    if (in.is_open()) text << in.rdbuf();
    if (!in.is_open() || in.bad()) {
      std::cerr << files[i].string() << ": cannot be read\n";
      return 1;
    }
    src << "const char kFile" << i << "[] =\n    " << Literal(text.str()) << ";\n"
        << "constexpr std::size_t kFile" << i << "Size = " << text.str().size() << ";\n\n";
  }
  src << "constexpr BuiltInFile kFiles[] = {\n";
  for (std::size_t i = 0; i < files.size(); ++i)
    src << "    {" << Literal(files[i].filename().string()) << ", {kFile" << i << ", kFile" << i
        << "Size}},\n";
  const std::string image = zav::kit::LibraryImage(*lib);
  src << "};\n\nconst char kImage[] =\n    " << Literal(image) << ";\n\n"
      << "constexpr BuiltInLibrary kLibrary{" << Literal(name) << ", kFiles, " << files.size()
      << ", {kImage, " << image.size() << "}};\n\n}  // namespace\n\n"
      << "const BuiltInLibrary& BuiltInZavutil() {\n  return kLibrary;\n}\n\n}  // namespace zav::kit\n";

  // Written whole beside the output and renamed, so a stopped build leaves no half file.
  const std::string tmp = output + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out << src.str();
    out.flush();
    if (!out) {
      std::cerr << tmp << ": cannot be written\n";
      return 1;
    }
  }
  fs::rename(tmp, output, ec);
  if (ec) {
    std::cerr << output << ": " << ec.message() << "\n";
    return 1;
  }
  return 0;
}
