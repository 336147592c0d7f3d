// The current field or cell of a running form: entering it (procedures, help line, editor),
// leaving it (commit, checks, exit procedures), and moving between fields.
#include <cstring>

#include "kit/bytes.hpp"
#include "kit/form_draw.hpp"
#include "kit/form_run.hpp"
#include "kit/form_value.hpp"

namespace zav::kit::run {
using detail::K;

void Notice(const std::string& text) {
  std::string saved = K().slot;
  K().slot = text;
  MessageBox(-1, 1, kCentre, kCentre, 4, kMessageSlot);
  K().slot = saved;
}

bool Enterable(const Field& f) {
  return !(f.flags & (kFieldReadOnly | kFieldHidden));
}

// The field (or column) the cursor is on and its bytes.
Field* Target(Run& r, std::uint8_t** bytes) {
  Field& fl = r.f->fields[std::size_t(r.f->current)];
  std::uint8_t* p = r.f->data.data() + fl.offset;
  if (fl.type != FieldType::Table) {
    *bytes = p;
    return &fl;
  }
  TableState& s = fl.table;
  if (fl.columns.empty()) {
    *bytes = nullptr;
    return nullptr;
  }
  Field& col = fl.columns[std::size_t(s.column)];
  *bytes = p + 2 + s.current * fl.row_size + col.offset;
  return &col;
}

void Load(Run& r) {
  std::uint8_t* p;
  Field* t = Target(r, &p);
  r.editing = t && detail::IsTextual(t->type);
  r.fresh = true;
  r.dirty = false;
  r.prefix.clear();
  if (!r.editing) return;
  Field& fl = r.f->fields[std::size_t(r.f->current)];
  bool phantom = fl.type == FieldType::Table && fl.table.current >= fl.table.rows;
  r.text = phantom ? std::string() : detail::FormatValue(t->def, t->type, p, t->size);
  r.cursor = int(r.text.size());
}

// Writes the editor's text into the value; false (with a message) when it is not valid.
bool Commit(Run& r) {
  if (!r.editing || !r.dirty) return true;
  std::uint8_t* p;
  Field* t = Target(r, &p);
  Field& fl = r.f->fields[std::size_t(r.f->current)];
  std::vector<std::uint8_t> tmp(p, p + t->size);
  std::string why;
  if (detail::ParseValue(t->def, t->type, r.text, tmp.data(), t->size, &why) != 0) {
    Notice(why);
    r.fresh = true;  // the refused text stays in view; typing replaces it
    return false;
  }
  std::memcpy(p, tmp.data(), tmp.size());
  // A cell the program drew blank shows what the user typed into it.
  if (fl.type == FieldType::Table)
    if (TableCell c = ListFieldCell(&fl, fl.table.current, fl.table.column); c.attr)
      *c.attr &= std::uint8_t(~kCellBlank);
  if (fl.type == FieldType::Table && fl.table.current >= fl.table.rows &&
      fl.table.rows < fl.table.max_rows) {
    // Typing into the empty row below the last one adds that row.
    fl.table.rows = fl.table.current + 1;
    put_u16(r.f->data.data() + fl.offset, std::uint16_t(fl.table.rows));
  }
  r.dirty = false;
  r.fresh = true;
  return true;
}

void Help(Run& r) {
  Field& fl = r.f->fields[std::size_t(r.f->current)];
  std::string h = fl.def.help;
  if (fl.type == FieldType::Table && !fl.columns.empty() &&
      !fl.columns[std::size_t(fl.table.column)].def.help.empty())
    h = fl.columns[std::size_t(fl.table.column)].def.help;
  if (h.empty()) h = r.f->def.help;
  if (h.empty()) {
    auto& hl = K().lib.helps;
    const char* kind = fl.type == FieldType::Table ? "table" : "form";
    h = hl.count(kind) ? hl.at(kind) : (hl.count("form") ? hl.at("form") : "");
  }
  detail::SetHelp(h);
}

// Entry procedure of the field or of the cell's column.
void EnterTarget(Run& r) {
  std::uint8_t* p;
  Field* t = Target(r, &p);
  Field& fl = r.f->fields[std::size_t(r.f->current)];
  if (t && t != &fl && t->entry) detail::CallField(t->entry, &fl, p, 0, 0);
  Help(r);
  Load(r);
}

// Leaving a cell or field with key `mode`: commit, then the exit procedure (-1 stays).
bool LeaveTarget(Run& r, int mode, bool cell_only) {
  if (!Commit(r)) return false;
  std::uint8_t* p;
  Field* t = Target(r, &p);
  Field& fl = r.f->fields[std::size_t(r.f->current)];
  if (t && t != &fl && t->exit && detail::CallField(t->exit, &fl, p, mode, 0) == -1) {
    Load(r);
    return false;
  }
  if (!cell_only) {
    if (t) {
      std::string why;
      if (fl.type != FieldType::Table && detail::CheckValue(t->def, t->type, p, t->size, &why)) {
        Notice(why);
        Load(r);
        return false;
      }
    }
    if (fl.exit && detail::CallField(fl.exit, &fl, r.f->data.data() + fl.offset, mode, 0) == -1) {
      Load(r);
      return false;
    }
  }
  return true;
}

void EnterField(Run& r, int index) {
  r.f->current = index;
  Field& fl = r.f->fields[std::size_t(index)];
  if (fl.entry) detail::CallField(fl.entry, &fl, r.f->data.data() + fl.offset, 0, 0);
  if (fl.type == FieldType::Table) {
    detail::SyncTable(fl);
    detail::ScrollTable(fl);
    if (fl.table.column < 0 || fl.table.column >= int(fl.columns.size())) fl.table.column = 0;
    std::uint8_t* p;
    Field* t = Target(r, &p);
    if (t && t->entry) detail::CallField(t->entry, &fl, p, 0, 0);
  }
  Help(r);
  Load(r);
}

int NextField(Form* f, int from, int dir) {
  int n = int(f->fields.size());
  for (int i = 1; i <= n; ++i) {
    int k = ((from + dir * i) % n + n) % n;
    if (Enterable(f->fields[std::size_t(k)])) return k;
  }
  return from;
}

int LastEnterable(Form* f) {
  for (int i = int(f->fields.size()) - 1; i >= 0; --i)
    if (Enterable(f->fields[std::size_t(i)])) return i;
  return -1;
}

// Every field's value on accepting; moves to the first that fails.
bool CheckAll(Run& r) {
  for (auto& fl : r.f->fields) {
    if (!Enterable(fl) || fl.type == FieldType::Table) continue;
    std::string why;
    if (detail::CheckValue(fl.def, fl.type, r.f->data.data() + fl.offset, fl.size, &why)) {
      Notice(why);
      EnterField(r, fl.index);
      return false;
    }
  }
  return true;
}

}  // namespace zav::kit::run
