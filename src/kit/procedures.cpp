// The program's procedure table: the kit's collating sequence, the order check, the lookup.
#include "kit/procedures.hpp"

#include <cctype>
#include <cstring>

namespace zav::kit {

namespace {
// The blank sorts before digits and letters, so "a_z" comes ahead of "ab". The cast is needed
// because std::tolower is undefined for negative char values.
int Collate(char c) {
  if (c == '_') return ' ';
  return std::tolower(static_cast<unsigned char>(c));
}
}  // namespace

int ProcNameCompare(std::string_view a, std::string_view b) {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    int x = Collate(a[i]), y = Collate(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  // The shared characters all match, so the shorter name sorts first: "form" before "form_exit".
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

// A null table counts as empty and gives 0. ProcFind's halving relies on the order checked here,
// and the returned index of "zzzzz" serves as its count.
int ProcTableCheck(const UserProcedure* table, std::string* error) {
  if (!table) return 0;
  constexpr int kMax = 4096;
  for (int i = 0; i < kMax; ++i) {
    if (!table[i].name) {
      if (error) *error = "procedure table: entry " + std::to_string(i) + " has no name";
      return -1;
    }
    std::string_view name = table[i].name;
    // Tested before the order check, so the end mark itself is never compared with its
    // predecessor.
    if (name == "zzzzz") return i;
    // Equality fails too, which rejects duplicates and names that merely collate alike, such as
    // "a_b" and "A B".
    if (i > 0 && ProcNameCompare(table[i - 1].name, name) >= 0) {
      if (error)
        *error = "procedure table out of order: \"" + std::string(table[i - 1].name) +
                 "\" before \"" + std::string(name) + "\"";
      return -1;
    }
  }
  if (error) *error = "procedure table: no closing \"zzzzz\"";
  return -1;
}

const UserProcedure* ProcFind(const UserProcedure* table, int count, std::string_view name) {
  if (!table || name.empty()) return nullptr;
  // With a count of 0, hi starts at -1 and the loop is skipped.
  int lo = 0, hi = count - 1;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    int c = ProcNameCompare(table[mid].name, name);
    if (c == 0) {
      // "_" collates as a blank, so "a_b" and "a b" meet here; only a real match counts.
      std::string_view have = table[mid].name;
      if (have.size() != name.size()) return nullptr;
      for (std::size_t i = 0; i < have.size(); ++i)
        if (std::tolower((unsigned char)have[i]) != std::tolower((unsigned char)name[i]))
          return nullptr;
      return &table[mid];
    }
    if (c < 0)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
  return nullptr;
}

}  // namespace zav::kit
