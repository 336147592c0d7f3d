// What differs between two versions of a data file, record by record and field by field, in the
// values the screens show; and the bytes no field accounts for.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace zav {

enum class ChangeKind { changed, added, removed, bytes };

struct RecordChange {
  ChangeKind kind = ChangeKind::changed;
  std::string record;  // "assignment 12", "node ABC", "route LHR-CDG", "header"
  std::string field;   // "payload", "departure weather: pressure"; empty for a whole record
  std::string before;  // shown value in the first file; empty when added
  std::string after;   // shown value in the second file; empty when removed
};

// A field of a fixed-layout record: where its bytes lie in the record and how a screen shows it.
template <class R>
struct FieldSpec {
  std::string name;
  std::size_t offset = 0;
  std::size_t size = 0;
  std::function<std::string(const R&)> show;
  // Set for a field compared by its shown value alone: bits of a byte shared with another field
  // (a change there that leaves this field's value alone is the other field's), or a text whose
  // bytes after its end are not its own (read from a packed string area).
  bool shown_only = false;
};

// Bytes [begin, end) of `s` in hexadecimal, at most 16 of them, "..." for more; "none" when the
// file ends before them.
inline std::string hex_bytes(std::span<const std::uint8_t> s, std::size_t begin, std::size_t end) {
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string t;
  for (std::size_t i = begin; i < end && i < s.size() && i < begin + 16; ++i) {
    if (!t.empty()) t += ' ';
    t += digits[s[i] >> 4];
    t += digits[s[i] & 15];
  }
  if (t.empty()) return "none";
  if (end > begin + 16 && s.size() > begin + 16) t += " ...";
  return t;
}

// Runs of differing bytes in a[begin, end) against b, as "WHAT at X-Y" (offsets `base` + position)
// with both files' bytes.
inline void diff_byte_runs(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b,
                           std::size_t begin, std::size_t end, std::size_t base,
                           const std::string& record, const std::string& what,
                           std::vector<RecordChange>& out) {
  for (std::size_t i = begin; i < end;) {
    const bool in_a = i < a.size(), in_b = i < b.size();
    if (in_a && in_b && a[i] == b[i]) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < end && !(j < a.size() && j < b.size() && a[j] == b[j])) ++j;
    const std::string at =
        std::to_string(base + i) + (j - i > 1 ? "-" + std::to_string(base + j - 1) : std::string());
    out.push_back(
        {ChangeKind::bytes, record, what + " at " + at, hex_bytes(a, i, j), hex_bytes(b, i, j)});
    i = j;
  }
}

// Compares two records field by field: a field whose bytes differ is reported with both shown
// values (a field whose bytes differ while its shown value does not is reported as bytes);
// differing bytes outside every field are reported as byte runs (offsets from
// `file_offset`, the record's place in its file).
template <class R>
void diff_record_fields(const R& a, const R& b, std::span<const FieldSpec<R>> fields,
                        const std::string& record, std::size_t file_offset,
                        std::vector<RecordChange>& out) {
  const auto* pa = reinterpret_cast<const std::uint8_t*>(&a);
  const auto* pb = reinterpret_cast<const std::uint8_t*>(&b);
  std::vector<bool> covered(sizeof(R), false);
  for (const FieldSpec<R>& f : fields) {
    for (std::size_t i = f.offset; i < f.offset + f.size && i < sizeof(R); ++i) covered[i] = true;
    bool differs = false;
    for (std::size_t i = f.offset; i < f.offset + f.size && i < sizeof(R); ++i)
      differs = differs || pa[i] != pb[i];
    if (!differs) continue;
    std::string before = f.show(a), after = f.show(b);
    if (before != after)
      out.push_back({ChangeKind::changed, record, f.name, std::move(before), std::move(after)});
    else if (!f.shown_only)  // bytes the shown value does not show (after a text's end)
      out.push_back({ChangeKind::bytes, record, f.name + " (bytes not shown)",
                     hex_bytes({pa, sizeof(R)}, f.offset, f.offset + f.size),
                     hex_bytes({pb, sizeof(R)}, f.offset, f.offset + f.size)});
  }
  const std::span<const std::uint8_t> sa(pa, sizeof(R)), sb(pb, sizeof(R));
  for (std::size_t i = 0; i < sizeof(R);) {
    if (covered[i]) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < sizeof(R) && !covered[j]) ++j;
    diff_byte_runs(sa, sb, i, j, file_offset, record, "unused bytes", out);
    i = j;
  }
}

}  // namespace zav
