// Value <-> text for every field type, with the type's range and the field's min and max.
#include "kit/form_value.hpp"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "kit/bytes.hpp"
#include "kit/internal.hpp"

namespace zav::kit::detail {

namespace {

// Converts a field's stored bytes to text and back, and checks numbers against their limits.
// FormatValue reads the bytes and ParseValue writes them, with integers passing through GetInt and
// PutInt so that both directions agree on width and sign. Limits start from TypeRange and are
// narrowed by the field's own min and max. ParseValue writes to the buffer after its checks have
// passed, so a rejected text leaves the old bytes in place. CheckValue applies the range test to
// bytes that are already stored.
bool IsInt(FieldType t) {
  return t == FieldType::I8 || t == FieldType::U8 || t == FieldType::I16 || t == FieldType::U16 ||
         t == FieldType::I32 || t == FieldType::U32;
}

long long GetInt(FieldType t, const std::uint8_t* p) {
  switch (t) {
    case FieldType::I8:
      return std::int8_t(p[0]);
    case FieldType::U8:
      return p[0];
    case FieldType::I16:
      return get_i16(p);
    case FieldType::U16:
      return get_u16(p);
    case FieldType::I32:
      return get_i32(p);
    case FieldType::U32:
      return get_u32(p);
    default:
      return 0;
  }
}

// Signed and unsigned types of one width share a branch because the stored bits are the same: -1
// in an I8 becomes byte 255, and GetInt's cast turns it back into -1. A value too wide is cut
// silently, so the range must be checked first, as ParseValue does.
void PutInt(FieldType t, std::uint8_t* p, long long v) {
  switch (t) {
    case FieldType::I8:
    case FieldType::U8:
      p[0] = std::uint8_t(v);
      break;
    case FieldType::I16:
    case FieldType::U16:
      put_u16(p, std::uint16_t(v));
      break;
    case FieldType::I32:
    case FieldType::U32:
      put_u32(p, std::uint32_t(v));
      break;
    default:
      break;
  }
}

void TypeRange(FieldType t, double& lo, double& hi) {
  switch (t) {
    case FieldType::I8:
      lo = -128;
      hi = 127;
      break;
    case FieldType::U8:
      lo = 0;
      hi = 255;
      break;
    case FieldType::I16:
      lo = -32768;
      hi = 32767;
      break;
    case FieldType::U16:
      lo = 0;
      hi = 65535;
      break;
    case FieldType::I32:
      lo = -2147483648.0;
      hi = 2147483647.0;
      break;
    case FieldType::U32:
      lo = 0;
      hi = 4294967295.0;
      break;
    default:
      // For floats, min() is the smallest positive normal value, so the lower end has to be
      // -max().
      lo = -std::numeric_limits<float>::max();
      hi = std::numeric_limits<float>::max();
  }
}

std::string Num(double v) {
  char b[64];
  // Whole limits print in full; %g would show 4294967295 as 4.29497e+09.
  if (v == std::floor(v) && std::fabs(v) < 1e15)
    std::snprintf(b, sizeof b, "%.0f", v);
  else
    std::snprintf(b, sizeof b, "%g", v);
  return b;
}

std::string RangeWhy(double lo, double hi) {
  std::string t = K().lib.Text("out_of_range", "The value must lie between %s and %s.");
  return FormatText(t, {MsgArg(Num(lo)), MsgArg(Num(hi))});
}

// A decimal value as the field shows it: limits are compared at the shown precision, so a value
// that shows as a limit (59.999 held as a float a hair above it) counts as that limit.
double Shown(const FieldDef& def, double v) {
  // With 3 decimals the scale is 1000: a float holding about 59.9990005 becomes 59999 after
  // rounding and 59.999 after the division, equal to a limit of 59.999. Infinities, NaN and a
  // negative decimals count pass through unchanged.
  if (!std::isfinite(v) || def.decimals < 0) return v;
  const double scale = std::pow(10.0, def.decimals);
  return std::round(v * scale) / scale;
}

bool DaysOk(int y, int m, int d) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m < 1 || m > 12 || d < 1) return false;
  int n = days[m - 1];
  // Leap years: 2000 has a 29 February, 1900 does not.
  if (m == 2 && ((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)) n = 29;
  return d <= n;
}

}  // namespace

bool IsTextual(FieldType t) {
  return IsInt(t) || t == FieldType::F32 || t == FieldType::String || t == FieldType::Date ||
         t == FieldType::Time;
}

int EditLimit(const FieldDef& def, FieldType type, int size) {
  // One byte is kept for the terminating zero: width 20 in a 16-byte field admits 15 characters.
  if (type == FieldType::String) return std::max(0, std::min(def.width, size - 1));
  if (type == FieldType::Date) return 10;
  if (type == FieldType::Time) return def.width < 8 ? 5 : 8;
  return std::max(1, std::min(def.width, 24));
}

std::string FormatValue(const FieldDef& def, FieldType type, const std::uint8_t* p, int size) {
  char b[64];
  if (IsInt(type)) return std::to_string(GetInt(type, p));
  switch (type) {
    case FieldType::F32:
      std::snprintf(b, sizeof b, "%.*f", def.decimals, double(get_f32(p)));
      return b;
    case FieldType::String: {
      // The length is bounded by size, so text that fills the field without a terminating zero
      // does not read past it.
      std::size_t n = strnlen(reinterpret_cast<const char*>(p), std::size_t(size));
      return std::string(reinterpret_cast<const char*>(p), n);
    }
    case FieldType::YesNo:
      return p[0] ? K().lib.Text("yes", "Yes") : K().lib.Text("no", "No");
    case FieldType::Date:
      // Dates and times are three consecutive 16-bit words, at offsets 0, 2 and 4; ParseValue
      // writes the same layout.
      std::snprintf(b, sizeof b, "%04d-%02d-%02d", get_u16(p), get_u16(p + 2), get_u16(p + 4));
      return b;
    case FieldType::Time:
      if (def.width < 8)
        std::snprintf(b, sizeof b, "%02d:%02d", get_u16(p), get_u16(p + 2));
      else
        std::snprintf(b, sizeof b, "%02d:%02d:%02d", get_u16(p), get_u16(p + 2), get_u16(p + 4));
      return b;
    default:
      return {};
  }
}

// Judges one character without its position, so "1-2" passes here for an I16 and is refused by
// ParseValue.
bool AllowedChar(FieldType type, int ch) {
  if (ch < 32 || ch == 127) return false;
  if (type == FieldType::String) return true;
  bool digit = ch >= '0' && ch <= '9';
  switch (type) {
    case FieldType::I8:
    case FieldType::I16:
    case FieldType::I32:
      return digit || ch == '-' || ch == '+';
    case FieldType::U8:
    case FieldType::U16:
    case FieldType::U32:
      return digit || ch == '+';
    case FieldType::F32:
      // The comma is admitted because ParseValue turns it into a decimal point.
      return digit || ch == '-' || ch == '+' || ch == '.' || ch == ',';
    case FieldType::Date:
      return digit || ch == '-' || ch == '/' || ch == '.';
    case FieldType::Time:
      return digit || ch == ':';
    default:
      return false;
  }
}

int CheckValue(const FieldDef& def, FieldType type, const std::uint8_t* p, int, std::string* why) {
  double v;
  if (IsInt(type))
    v = double(GetInt(type, p));
  else if (type == FieldType::F32)
    v = Shown(def, double(get_f32(p)));
  else
    return 0;
  double lo, hi;
  TypeRange(type, lo, hi);
  // With this flag a stored value is held to the type's range alone, while ParseValue still
  // applies min and max to typed text.
  if (!(def.flags & kFieldTypedRange)) {
    // Field limits can only narrow the range: a max of 300 on a U8 still leaves 255.
    if (def.min) lo = std::max(lo, *def.min);
    if (def.max) hi = std::min(hi, *def.max);
  }
  // NaN compares false with both limits, so it needs its own test.
  if (v < lo || v > hi || std::isnan(v)) {
    if (why) *why = RangeWhy(lo, hi);
    return 2;
  }
  return 0;
}

int ParseValue(const FieldDef& def, FieldType type, const std::string& text, std::uint8_t* p,
               int size, std::string* why) {
  std::string bad = K().lib.Text("bad_value", "Not a valid value.");
  std::size_t first = text.find_first_not_of(' ');
  std::size_t last = text.find_last_not_of(' ');
  std::string t = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
  if (IsInt(type) || type == FieldType::F32) {
    // A blank number counts as 0 and still meets the range check, so with a min of 1 it returns 2.
    if (t.empty()) t.push_back('0');
    for (char& c : t)
      if (c == ',') c = '.';
    double lo, hi;
    TypeRange(type, lo, hi);
    if (def.min) lo = std::max(lo, *def.min);
    if (def.max) hi = std::min(hi, *def.max);
    char* end = nullptr;
    if (IsInt(type)) {
      // strtoll reports overflow through errno and does not clear it on success, so a stale value
      // would look like an overflow. Twenty digits thus return 2 with the range text, while "1.5"
      // stops at the point and returns 1.
      errno = 0;
      long long v = std::strtoll(t.c_str(), &end, 10);
      if (*end || errno) {
        if (why) *why = errno ? RangeWhy(lo, hi) : bad;
        return errno ? 2 : 1;
      }
      if (double(v) < lo || double(v) > hi) {
        if (why) *why = RangeWhy(lo, hi);
        return 2;
      }
      PutInt(type, p, v);
      return 0;
    }
    double v = std::strtod(t.c_str(), &end);
    // strtod also accepts words such as "nan" and "inf", and gives infinity on overflow; all of
    // these return 1.
    if (*end || !std::isfinite(v)) {
      if (why) *why = bad;
      return 1;
    }
    // The rounded value is what gets compared, but the typed one is stored: with 3 decimals and a
    // max of 59.999, 59.9994 is accepted and kept as typed.
    if (Shown(def, v) < lo || Shown(def, v) > hi) {
      if (why) *why = RangeWhy(lo, hi);
      return 2;
    }
    put_f32(p, float(v));
    return 0;
  }
  switch (type) {
    case FieldType::String: {
      // Clearing first zeroes the rest of the field and supplies the terminator, as at most size -
      // 1 bytes are copied. The untrimmed text is used, so outer blanks are kept.
      std::memset(p, 0, std::size_t(size));
      std::memcpy(p, text.data(), std::min(text.size(), std::size_t(std::max(0, size - 1))));
      return 0;
    }
    case FieldType::Date: {
      int y, m, d;
      char a, b2;
      // With kFieldAnyYear the day is checked against 2000, a leap year, so 29 February passes
      // whatever year is given.
      if (std::sscanf(t.c_str(), "%d%c%d%c%d", &y, &a, &m, &b2, &d) != 5 || !DaysOk((def.flags & kFieldAnyYear) ? 2000 : y, m, d) ||
          y < 0 || y > 9999) {
        if (why) *why = bad;
        return 1;
      }
      put_u16(p, std::uint16_t(y));
      put_u16(p + 2, std::uint16_t(m));
      put_u16(p + 4, std::uint16_t(d));
      return 0;
    }
    case FieldType::Time: {
      int h = 0, m = 0, sec = 0;
      int n = std::sscanf(t.c_str(), "%d:%d:%d", &h, &m, &sec);
      if (n < 2 || h < 0 || h > 23 || m < 0 || m > 59 || sec < 0 || sec > 59) {
        if (why) *why = bad;
        return 1;
      }
      put_u16(p, std::uint16_t(h));
      put_u16(p + 2, std::uint16_t(m));
      // A field too narrow to show seconds keeps the stored ones: "14:30" over 09:15:45 gives
      // 14:30:45. A wider field sets omitted seconds to 0.
      put_u16(p + 4, std::uint16_t(n == 3 ? sec : (def.width < 8 ? get_u16(p + 4) : 0)));
      return 0;
    }
    default:
      return 0;
  }
}

}  // namespace zav::kit::detail
