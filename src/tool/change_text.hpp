// The text of a record change as zavtool diff prints it, and the other commands that list
// changes the same way.
#pragma once
#include <string>

#include "common/record_diff.hpp"

namespace zavtool {

inline const char* kind_word(zav::ChangeKind k) {
  switch (k) {
    case zav::ChangeKind::changed:
      return "changed";
    case zav::ChangeKind::added:
      return "added";
    case zav::ChangeKind::removed:
      return "removed";
    case zav::ChangeKind::bytes:
      return "bytes";
  }
  return "changed";
}

// One line per change: "FILE: RECORD: FIELD: BEFORE -> AFTER", "FILE: RECORD added: WHAT".
inline std::string change_line(const std::string& file, const zav::RecordChange& c) {
  std::string s = file + ": " + c.record;
  if (c.kind == zav::ChangeKind::added)
    return s + (c.field.empty() ? "" : ": " + c.field) + " added: " + c.after;
  if (c.kind == zav::ChangeKind::removed)
    return s + (c.field.empty() ? "" : ": " + c.field) + " removed: " + c.before;
  if (!c.field.empty()) s += ": " + c.field;
  return s + ": " + c.before + " -> " + c.after;
}

}  // namespace zavtool
