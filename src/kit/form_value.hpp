// Text of a field value for drawing and editing, and the checks of what is typed and of the
// value on leaving the field.
#pragma once
#include <cstdint>
#include <string>

#include "kit/resources.hpp"

namespace zav::kit::detail {

std::string FormatValue(const FieldDef& def, FieldType type, const std::uint8_t* bytes, int size);
// Whether ch may be typed into a field of the type (text has the characters so far).
bool AllowedChar(FieldType type, int ch);
// Parses text into bytes (size bytes). 0 ok, 1 not a value of the type, 2 out of range.
int ParseValue(const FieldDef& def, FieldType type, const std::string& text, std::uint8_t* bytes,
               int size, std::string* why);
// Range check of the stored value (0 ok, 2 out of range) with the reason.
int CheckValue(const FieldDef& def, FieldType type, const std::uint8_t* bytes, int size,
               std::string* why);
bool IsTextual(FieldType type);
// Characters the editor admits for the field.
int EditLimit(const FieldDef& def, FieldType type, int size);

}  // namespace zav::kit::detail
