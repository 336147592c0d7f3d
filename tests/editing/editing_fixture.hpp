// Edits that must change only what was typed: a demo directory made by zavtool, the kit on the
// headless backend with the program's resources, and byte comparisons that name what differs.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/headless_kit.hpp"
#include "support/tempdir.hpp"
#include "support/zavtool_run.hpp"

namespace zavtest {

class EditingTest : public HeadlessKitTest {
 protected:
  // Makes the demo directory; the kit is started by the test once its procedures are bound.
  void SetUp() override {
    const ToolRun r = zavtool("demo " + demo.path().string() + " --force");
    ASSERT_EQ(r.status, 0) << r.out;
  }
  void Keys(std::string_view keys) { Script(keys); }
  std::vector<std::uint8_t> Bytes(std::string_view name) const {
    const std::string s = demo.read(name);
    return {s.begin(), s.end()};
  }

  TempDir demo;
};

// Offsets at which two objects of the same type differ.
template <class T>
std::vector<std::size_t> differing(const T& a, const T& b) {
  std::vector<std::size_t> out;
  const auto* pa = reinterpret_cast<const std::uint8_t*>(&a);
  const auto* pb = reinterpret_cast<const std::uint8_t*>(&b);
  for (std::size_t i = 0; i < sizeof(T); ++i)
    if (pa[i] != pb[i]) out.push_back(i);
  return out;
}

// True when every differing offset lies in [from, from + width).
inline bool only_within(const std::vector<std::size_t>& offsets, std::size_t from,
                        std::size_t width) {
  for (std::size_t o : offsets)
    if (o < from || o >= from + width) return false;
  return true;
}

// Records whose every byte is one pattern: the stored extremes of each field (0x00, 0x7F, 0x80,
// 0xFF make the least, greatest and -1 values of every width).
template <class T>
std::vector<T> patterned_records() {
  std::vector<T> out;
  for (std::uint8_t b : {0x00, 0x7F, 0x80, 0xFF}) {
    T t;
    std::memset(&t, b, sizeof t);
    out.push_back(t);
  }
  return out;
}

}  // namespace zavtest
