// The coordinate pair procedures: entry procedures note which two fields (or table cells) hold
// north and east, the edit procedures convert that pair through "gx7coord".
#include "simdata/coordinate_procs.hpp"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "common/kept_value.hpp"
#include "screen/procedures.hpp"
#include "simdata/projection.hpp"
#include "simdata/truncate.hpp"

namespace zav {
namespace {

constexpr int kOutsideGrid = 367;  // a latitude and longitude the grid fields cannot hold
constexpr int kProjectionRefused = 373;  // the constants of latlon.bin were refused (argument: why)

enum class Variant { Long, Short, Area };

CoordinateContext* context(void* ctx) {
  return static_cast<CoordinateContext*>(ctx);
}

// Fills the pair context for the field the cursor entered; a partner missing at the distance
// leaves the context without a pair, so the edit key then does nothing.
void enter_pair(CoordinateContext& c, kit::Field* field, int distance, bool second) {
  PairContext& p = c.pair;
  p = PairContext{};
  p.distance = distance;
  p.editing_second = second;
  if (!field || !field->form) return;
  if (field->type == kit::FieldType::Table) {
    // A cell: the kit hands the table; the pair is two columns of the current row.
    const int first = field->table.column - (second ? distance : 0);
    if (first < 0 || first + distance >= int(field->columns.size())) return;
    p.in_table = true;
    p.table_row = field->table.current;
    p.first_column = first;
    p.first_field = p.second_field = field;
    return;
  }
  const int first = field->index - (second ? distance : 0);
  kit::Field* north = kit::FormField(field->form, first);
  kit::Field* east = kit::FormField(field->form, first + distance);
  if (!north || !east) return;
  p.first_field = north;
  p.second_field = east;
}

template <Variant V, bool Second>
int enter_proc(void* ctx, kit::Field* field, void*, int) {
  if (CoordinateContext* c = context(ctx))
    enter_pair(*c, field, V == Variant::Area ? 2 : 1, Second);
  return 0;
}

// A value's bytes and type: a field of the form or a cell of the pair's row.
struct Slot {
  std::uint8_t* bytes = nullptr;
  kit::FieldType type = kit::FieldType::I16;
  kit::TableCell cell;
};

Slot slot(const PairContext& p, bool second) {
  Slot s;
  kit::Field* f = second ? p.second_field : p.first_field;
  if (!f) return s;
  if (p.in_table) {
    s.cell = kit::ListFieldCell(f, p.table_row, p.first_column + (second ? p.distance : 0));
    s.bytes = s.cell.value;
    s.type = s.cell.type;
  } else {
    s.bytes = f->form->data.data() + f->offset;
    s.type = f->type;
  }
  return s;
}

template <class T>
T load(const std::uint8_t* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}
template <class T>
void save(std::uint8_t* p, T v) {
  std::memcpy(p, &v, sizeof v);
}

// Fields of other types than numbers are not coordinates: they read as 0 and are not written.
long double read_value(const Slot& s) {
  using kit::FieldType;
  switch (s.type) {
    case FieldType::I8:
      return load<std::int8_t>(s.bytes);
    case FieldType::U8:
      return load<std::uint8_t>(s.bytes);
    case FieldType::I16:
      return load<std::int16_t>(s.bytes);
    case FieldType::U16:
      return load<std::uint16_t>(s.bytes);
    case FieldType::I32:
      return load<std::int32_t>(s.bytes);
    case FieldType::U32:
      return load<std::uint32_t>(s.bytes);
    case FieldType::F32:
      return load<float>(s.bytes);
    default:
      return 0;
  }
}

// Integers keep the low bits of the value, as a 16-bit store of the record does.
void write_value(const Slot& s, std::int32_t whole, float real) {
  using kit::FieldType;
  switch (s.type) {
    case FieldType::I8:
    case FieldType::U8:
      save(s.bytes, std::uint8_t(whole));
      break;
    case FieldType::I16:
    case FieldType::U16:
      save(s.bytes, std::uint16_t(whole));
      break;
    case FieldType::I32:
    case FieldType::U32:
      save(s.bytes, std::uint32_t(whole));
      break;
    case FieldType::F32:
      save(s.bytes, real);
      break;
    default:
      return;
  }
  if (s.cell.attr) kit::ListFieldCellStyle(s.cell);
}

// Whether the dialog shows the same angles as `a`: seconds at the three decimals shown.
bool same_geo(const GeoFormData& a, const GeoFormData& b) {
  constexpr SameAtDecimals same_seconds{3};
  return a.latitude_degrees == b.latitude_degrees && a.latitude_minutes == b.latitude_minutes &&
         same_seconds(a.latitude_seconds, b.latitude_seconds) &&
         a.longitude_degrees == b.longitude_degrees && a.longitude_minutes == b.longitude_minutes &&
         same_seconds(a.longitude_seconds, b.longitude_seconds) && (a.east != 0) == (b.east != 0);
}

// The biased 32-bit coordinate behind a shown value.
std::int32_t biased(const Slot& s, bool is_long) {
  const long double v = read_value(s);
  if (is_long) return trunc_i32(v * 65536);
  return std::int32_t(std::uint32_t(std::int32_t(v)) << 16);
}

int edit_pair(CoordinateContext& c, char* text, bool is_long) {
  Slot north = slot(c.pair, false), east = slot(c.pair, true);
  if (!c.projection || !north.bytes || !east.bytes) return 0;
  if (c.projection_refused && !c.projection_refused->empty()) {
    kit::MessageError(kProjectionRefused, kit::kCentre, kit::kCentre,
                      {std::string(*c.projection_refused)});
    return 0;
  }
  kit::Form* remembered = kit::FormCurrent();
  const GridPoint before{biased(north, is_long), biased(east, is_long)};
  GeoAngle latitude, longitude;
  const char hemisphere = grid_to_geographic(*c.projection, latitude, longitude, before);

  if (kit::Form* form = kit::FormLoad(kit::KitLibrary(), "gx7coord")) {
    GeoFormData g{};
    g.latitude_degrees = latitude.degrees;
    g.latitude_minutes = latitude.minutes;
    g.latitude_seconds = sub_minute_to_seconds(latitude.sub_minute);
    g.longitude_degrees = longitude.degrees;
    g.longitude_minutes = longitude.minutes;
    g.longitude_seconds = sub_minute_to_seconds(longitude.sub_minute);
    g.east = (hemisphere == 'E' || hemisphere == 'e') ? 1 : 0;
    kit::FormPut(form, g);
    const GeoFormData shown_geo = g;
    // The projection there and back moves a position by up to 0.001 grid units, so a dialog
    // accepted with what it showed (seconds compared as shown, to 1/1000) leaves the pair alone.
    const bool accepted = kit::FormRun(form) == kit::kCompletionChanged;
    if (accepted) kit::FormGet(form, g);
    std::optional<GridPoint> checked;
    if (accepted && !same_geo(shown_geo, g)) {
      const GeoAngle lat{g.latitude_degrees, g.latitude_minutes,
                         seconds_to_sub_minute(g.latitude_seconds)};
      const GeoAngle lon{g.longitude_degrees, g.longitude_minutes,
                         seconds_to_sub_minute(g.longitude_seconds)};
      checked = geographic_to_grid_checked(*c.projection, g.east ? 'E' : 'W', lat, lon);
      // The grid fields cannot hold the position: the pair is left as it was.
      if (!checked) kit::MessageError(kOutsideGrid, kit::kCentre, kit::kCentre);
    }
    if (accepted && checked) {
      const GridPoint after = *checked;
      const float north_real = float(after.north / 65536.0L);
      const float east_real = float(after.east / 65536.0L);
      write_value(north, after.north / 65536, north_real);
      write_value(east, after.east / 65536, east_real);
      char shown[kit::kEditTextSize];
      if (is_long) {
        std::snprintf(shown, sizeof shown, "%.4f",
                      double(c.pair.editing_second ? east_real : north_real));
        for (char* q = shown; *q; ++q)
          if (*q == '.') *q = ',';
      } else {
        std::snprintf(shown, sizeof shown, "%d",
                      int(c.pair.editing_second ? after.east / 65536 : after.north / 65536));
      }
      std::memcpy(text, shown, std::strlen(shown) + 1);
    }
    kit::FormFree(form);
  }
  kit::FormSetCurrent(remembered);
  kit::FormRedraw();
  return 1;
}

int edit_long_proc(void* ctx, char* text, int, void*) {
  CoordinateContext* c = context(ctx);
  return c && text ? editgx7long(*c, text) : 0;
}
int edit_short_proc(void* ctx, char* text, int, void*) {
  CoordinateContext* c = context(ctx);
  return c && text ? editgx7short(*c, text) : 0;
}

}  // namespace

int editgx7long(CoordinateContext& ctx, char* text) {
  return edit_pair(ctx, text, true);
}
int editgx7short(CoordinateContext& ctx, char* text) {
  return edit_pair(ctx, text, false);
}

void bind_coordinate_procedures(CoordinateContext& ctx) {
  bind_user_procedure("editgx7long", kit::EditProc(&edit_long_proc), &ctx);
  bind_user_procedure("editgx7short", kit::EditProc(&edit_short_proc), &ctx);
  bind_user_procedure("enterlonggx7", kit::FieldProc(&enter_proc<Variant::Long, false>), &ctx);
  bind_user_procedure("enterlonggx7y", kit::FieldProc(&enter_proc<Variant::Long, true>), &ctx);
  bind_user_procedure("entershortgx7", kit::FieldProc(&enter_proc<Variant::Short, false>), &ctx);
  bind_user_procedure("entershortgx7y", kit::FieldProc(&enter_proc<Variant::Short, true>), &ctx);
  bind_user_procedure("enterareagx7", kit::FieldProc(&enter_proc<Variant::Area, false>), &ctx);
  bind_user_procedure("enterareagx7y", kit::FieldProc(&enter_proc<Variant::Area, true>), &ctx);
}

}  // namespace zav
