// Values typed into form fields: what is accepted is in range, and an integer value shown and
// typed again is stored as the same bytes.
#include <cstring>
#include <string>

#include "fuzz_support.hpp"
#include "kit/form_value.hpp"

namespace {

using zav::kit::FieldType;

// A string takes one byte more than its width, for the closing zero. At the largest width, 24,
// that is 25 bytes, which fits the 32-byte buffers below.
int size_of(FieldType t, int width) {
  switch (t) {
    case FieldType::I8:
    case FieldType::U8:
    case FieldType::YesNo: return 1;
    case FieldType::I16:
    case FieldType::U16: return 2;
    case FieldType::I32:
    case FieldType::U32:
    case FieldType::F32: return 4;
    case FieldType::String: return width + 1;
    default: return 6;  // Date, Time
  }
}

// Relies on the enum listing the integer types first, up to U32.
bool is_integer(FieldType t) { return t <= FieldType::U32; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const auto type = FieldType(data[0] % (int(FieldType::Time) + 1));
  zav::kit::FieldDef def;
  def.type = type;
  def.width = 1 + data[1] % 24;
  def.decimals = data[1] % 5;
  // The byte is taken as signed, so limits run from -1280 to 1270: 0xFF gives -10.
  if (data[2] & 1) def.min = std::int8_t(data[3]) * 10;
  // Built upwards from min, so max is never below it; without a min it lies between -100 and 155.
  if (data[2] & 2) def.max = def.min.value_or(-100) + data[3];
  const std::string text(reinterpret_cast<const char*>(data + 4), size - 4);
  const int n = size_of(type, def.width);

  std::uint8_t bytes[32] = {}, again[32] = {};
  for (char c : text) (void)zav::kit::detail::AllowedChar(type, static_cast<unsigned char>(c));
  std::string why;
  const int parsed = zav::kit::detail::ParseValue(def, type, text, bytes, n, &why);
  ZAV_FUZZ_CHECK(parsed >= 0 && parsed <= 2);
  ZAV_FUZZ_CHECK(parsed == 0 || !why.empty());
  if (parsed != 0) return 0;
  (void)zav::kit::detail::EditLimit(def, type, n);
  const std::string shown = zav::kit::detail::FormatValue(def, type, bytes, n);
  // Other types stop after formatting, since shown text need not hold the whole value, as with a
  // float cut to a few decimals.
  if (!is_integer(type)) return 0;
  ZAV_FUZZ_CHECK(zav::kit::detail::CheckValue(def, type, bytes, n, &why) == 0);
  ZAV_FUZZ_CHECK(zav::kit::detail::ParseValue(def, type, shown, again, n, &why) == 0);
  // Compares just the n bytes the type occupies.
  ZAV_FUZZ_CHECK(std::memcmp(bytes, again, std::size_t(n)) == 0);
  return 0;
}
