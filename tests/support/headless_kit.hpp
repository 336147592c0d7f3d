// Screen tests: the kit on the headless backend with the program's resource library, the screen
// recorded before every scripted key.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "kit/kit.hpp"
#include "screen/procedures.hpp"

namespace zavtest {

class HeadlessKitTest : public ::testing::Test {
 protected:
  // Starts the kit; `procedures` is the table forms bind their procedure names to.
  void StartKit(const zav::kit::UserProcedure* procedures = nullptr) {
    zav::kit::KitOptions o;
    o.folder = std::string(ZAV_SOURCE_DIR) + "/resources/zavutil";
    o.backend = &backend;
    o.procedures = procedures;
    ASSERT_NE(zav::kit::KitStart(o), nullptr);
    zav::kit::KitSetExitHandler([](int) {});
    backend.OnStep([this](const std::string& s) { screens.push_back(s); });
  }
  // The procedures a test bound point into its fixture, which ends with it.
  void TearDown() override {
    backend.OnStep(nullptr);
    zav::kit::KitEnd();
    zav::reset_user_procedures();
  }
  void Script(std::string_view keys) {
    std::string error;
    ASSERT_TRUE(backend.LoadScript(keys, &error)) << error;
  }

  zav::kit::HeadlessBackend backend;
  std::vector<std::string> screens;
};

}  // namespace zavtest
