// Shared set-up of the kit's tests: the kit on the headless backend with the program's kit
// defaults and the test forms, and a table of test procedures.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/kit.hpp"

namespace zav::kit::test {

inline std::string ResourceDir() {
  return std::string(ZAV_SOURCE_DIR) + "/resources/zavutil";
}
inline std::string FixtureDir() {
  return std::string(ZAV_SOURCE_DIR) + "/tests/kit/resources";
}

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
    o.folder = FixtureDir();  // the test forms, with the program's key map and colours
    o.extra_files = {ResourceDir() + "/kit.toml"};
    o.backend = &backend;
    o.procedures = procs;
    lib = KitStart(o);
    ASSERT_NE(lib, nullptr);
    KitSetExitHandler([this](int status) { exit_status = status; });
  }
  void TearDown() override {
    backend.OnStep(nullptr);  // the step callbacks capture locals of the test body
    KitEnd();
  }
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
