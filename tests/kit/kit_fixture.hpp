// Shared set-up of the kit's tests: the kit on the headless backend with the program's kit
// defaults and the test forms, and a table of test procedures.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "kit/kit.hpp"

namespace zav::kit::test {

// The kit's own defaults (key map, colours, texts) without the program's forms and menus, so the
// test forms can use any name.
inline std::string ResourceDir() {
  struct Folder {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("zavkit-" + std::to_string(::getpid()));
    Folder() {
      std::filesystem::create_directories(path);
      std::filesystem::copy_file(std::string(ZAV_SOURCE_DIR) + "/resources/zavutil/kit.toml",
                                 path / "kit.toml",
                                 std::filesystem::copy_options::overwrite_existing);
    }
    ~Folder() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  };
  static const Folder folder;
  return folder.path.string();
}
inline std::string FixtureDir() { return std::string(ZAV_SOURCE_DIR) + "/tests/kit/resources"; }

// What the test procedures saw.
struct Calls {
  std::vector<std::string> log;
  Field* table = nullptr;
  int last_row = -1;
};

class KitTest : public ::testing::Test {
 protected:
  void Start(const UserProcedure* procs = nullptr) {
    KitOptions o;
    o.folder = ResourceDir();
    o.extra_folder = FixtureDir();
    o.backend = &backend;
    o.procedures = procs;
    lib = KitStart(o);
    ASSERT_NE(lib, nullptr);
    KitSetExitHandler([this](int status) { exit_status = status; });
  }
  void TearDown() override { KitEnd(); }
  void Script(std::string_view s) {
    std::string err;
    ASSERT_TRUE(backend.LoadScript(s, &err)) << err;
  }
  std::string Dump() { return KitScreen().Dump(); }

  HeadlessBackend backend;
  ResourceLibrary* lib = nullptr;
  int exit_status = -1;
};

}  // namespace zav::kit::test
