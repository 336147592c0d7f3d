// Airport and runway list contents, scanned straight from the database text so that empty or
// odd lines give exactly the elements the lists have always shown.
#include "careers/airport_lists.hpp"

#include <cstddef>

namespace zav {
namespace {

// A cursor over the table text that never passes its end or its terminating zero.
struct Scan {
  // Held by reference: the table must outlive the scan.
  const AirportTable& t;
  std::size_t i = 0;
  // The bound is tested before the character is read, so a text that fills the whole array without
  // a zero still ends the scan.
  bool at_end() const { return i >= AirportTable::size || t.text[i] == '\0'; }
  char peek() const { return at_end() ? '\0' : t.text[i]; }
  // The end of the text counts as a line end, so a last line without a line feed is read like the
  // others.
  bool at_line_end() const { return at_end() || t.text[i] == '\n'; }
  void skip_spaces() {
    while (!at_end() && t.text[i] == ' ') ++i;
  }
  void skip_past_line_feed() {
    while (!at_end() && t.text[i] != '\n') ++i;
    if (!at_end()) ++i;
  }
};

}  // namespace

std::optional<std::vector<AirportListEntry>> fill_airport_list(const AirportTable& table,
                                                               bool all) {
  if (table.empty()) return std::nullopt;
  std::vector<AirportListEntry> out;
  Scan s{table};
  // Each line gives one element, a blank one an element with empty code and name. That keeps list
  // positions equal to line numbers, which fill_runway_list counts on when it is handed a
  // position.
  while (!s.at_end()) {
    if (!all && int(out.size()) == primary_airport_count) break;
    s.skip_spaces();
    AirportListEntry e;
    while (!s.at_line_end() && s.peek() != ' ') {
      // Characters after the third are dropped but still consumed, so that the scan reaches the
      // space before the name.
      if (e.code.size() < 3) e.code += s.peek();
      ++s.i;
    }
    s.skip_spaces();
    while (!s.at_line_end()) {
      char c = s.peek();
      if (e.name.size() < 14) e.name += c;
      ++s.i;
      // Tested after the append so that the parenthesis belongs to the name; whatever follows it
      // on the line is left for fill_runway_list.
      if (c == ')') break;
    }
    out.push_back(std::move(e));
    s.skip_past_line_feed();
  }
  return out;
}

std::optional<std::vector<std::string>> fill_runway_list(const AirportTable& table,
                                                         int airport_index) {
  if (table.empty()) return std::nullopt;
  std::vector<std::string> out;
  // An empty list rather than nullopt: the caller then clears its runways instead of keeping the
  // old ones.
  if (airport_index < 0) return out;
  Scan s{table};
  // An index past the last line leaves the scan at the end, where the loops below do nothing and
  // the list comes back empty.
  for (int n = 0; n < airport_index && !s.at_end(); ++n) s.skip_past_line_feed();
  s.skip_spaces();
  while (!s.at_line_end() && s.peek() != ' ') ++s.i;
  s.skip_spaces();
  // Passes over the name. Without a ")" this runs to the line end and the airport has no runways.
  while (!s.at_line_end()) {
    char c = s.peek();
    ++s.i;
    if (c == ')') break;
  }
  s.skip_spaces();
  // After ")" the rest " 09L 27R; x" gives "09L" and "27R". Spaces are skipped before each test,
  // so a word has at least one character and every pass moves on.
  while (!s.at_line_end() && s.peek() != ';') {
    std::string word;
    while (!s.at_line_end() && s.peek() != ' ' && s.peek() != ';') word += s.t.text[s.i++];
    out.push_back(std::move(word));
    s.skip_spaces();
  }
  return out;
}

int listairports(std::string_view code, std::optional<std::string_view> name, std::span<char> out) {
  if (out.empty()) return (!code.empty() || (name && !name->empty())) ? 1 : 0;
  // One place is held back for the terminating zero. With 6 places, "ABC" and "Town" give "ABC T"
  // and the result 1.
  const std::size_t room = out.size() - 1;
  std::size_t n = 0;
  int cut = 0;
  for (char c : code) {
    if (n == room) {
      cut = 1;
      break;
    }
    out[n++] = c;
  }
  // A code that fills the room exactly loses the space, which alone does not count as cut.
  if (n < room) out[n++] = ' ';
  if (name) {
    for (char c : *name) {
      if (n == room) {
        cut = 1;
        break;
      }
      out[n++] = c;
    }
  }
  out[n] = '\0';
  return cut;
}

}  // namespace zav
