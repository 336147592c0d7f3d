// Forms: loading from the library (layout of the data buffer, lists, sub-forms, procedure
// binding), FormPut / FormGet, field access and the table-field operations.
#include <algorithm>
#include <cstring>

#include "kit/bytes.hpp"
#include "kit/internal.hpp"

namespace zav::kit {
using detail::K;
using namespace detail;

namespace {

// Builds forms from their definitions and keeps their values in one byte buffer laid out field by
// field, which FormPut and FormGet copy as a whole. Load sets sizes and offsets, then fills in
// lists and sub-forms; Destroy undoes this for a form and the sub-forms it owns. Table fields
// store a row count and fixed-size rows in that buffer, with attributes, tags and sub-forms in
// parallel arrays. SyncTable takes the count from the buffer before rows are inserted or deleted,
// and all these parts must move together.
void InitChoice(std::uint8_t* p, std::uint32_t list, int rows) {
  ChoiceCell c{};
  c.state.header = detail::HeaderOf(list);
  c.state.visible = std::uint16_t(rows);
  if (auto* l = detail::FindList(list); l && !l->order.empty()) c.selected = l->order.front();
  std::memcpy(p, &c, sizeof c);
}

// ListInsert adds to the current list, so the new list is made current for the loop and the
// caller's is put back afterwards.
std::uint32_t MakeList(const FieldDef& d) {
  std::uint32_t id = detail::NewList();
  std::uint32_t saved = K().current_list;
  K().current_list = id;
  for (auto& e : d.entries) ListInsert(0, e);
  K().current_list = saved;
  return id;
}

void Bind(Field& f) {
  f.entry = detail::Bind(f.def.entry);
  f.exit = detail::Bind(f.def.exit);
  f.edit = detail::Bind(f.def.edit);
  f.display = detail::Bind(f.def.display);
  f.list_proc = detail::Bind(f.def.list_proc);
  f.compare = detail::Bind(f.def.compare);
  f.insert_proc = detail::Bind(f.def.insert_proc);
  f.delete_proc = detail::Bind(f.def.delete_proc);
  f.mark_proc = detail::Bind(f.def.mark_proc);
}

Form* Load(const ResourceLibrary& lib, const FormDef& def, Form* parent, int depth);

// The depth check ends the recursion when a form contains itself, directly or through others: the
// top form is depth 0 and sub-forms are loaded down to depth 7. The parent's owned list is what
// Destroy later follows to free them.
Form* LoadSub(const ResourceLibrary& lib, const std::string& name, Form* parent, int depth) {
  const FormDef* d = lib.Form(name);
  if (!d || depth > 6) return nullptr;
  Form* s = Load(lib, *d, parent, depth + 1);
  if (s) parent->owned.push_back(s);
  return s;
}

// Works in two passes. The first gives each field its offset and size; only then is the total
// known and the buffer allocated, so the second can write the starting values into it. The form is
// registered under its handle before its sub-forms are loaded.
Form* Load(const ResourceLibrary& lib, const FormDef& def, Form* parent, int depth) {
  Form* f = new Form;
  f->handle = K().next_form++;
  f->def = def;
  f->title = def.title;
  f->lib = &lib;
  f->parent = parent;
  f->entry = detail::Bind(def.entry);
  f->exit = detail::Bind(def.exit);
  K().forms[f->handle] = f;
  int offset = 0;
  f->fields.reserve(def.fields.size());
  for (std::size_t i = 0; i < def.fields.size(); ++i) {
    Field fl;
    fl.form = f;
    fl.index = int(i);
    fl.def = def.fields[i];
    fl.type = fl.def.type;
    fl.flags = fl.def.flags;
    fl.offset = offset;
    Bind(fl);
    if (fl.type == FieldType::Table) {
      int co = 0;
      for (std::size_t c = 0; c < fl.def.columns.size(); ++c) {
        Field col;
        col.form = f;
        col.index = int(c);
        col.def = fl.def.columns[c];
        col.type = col.def.type;
        col.flags = col.def.flags;
        col.offset = co;
        col.size = TypeWidth(col.type, col.def.width);
        Bind(col);
        // One list serves the whole column; every row's cell refers to it and keeps only its own
        // selection.
        if (col.type == FieldType::Choice || col.type == FieldType::List)
          col.own_list = MakeList(col.def);
        co += col.size;
        fl.columns.push_back(std::move(col));
      }
      fl.row_size = co;
      fl.table.max_rows = fl.def.max_rows;
      fl.table.visible = fl.def.rows;
      // Two bytes of row count, then room for the maximum number of rows: 5 rows of 10 bytes take
      // 52 bytes.
      fl.size = 2 + fl.def.max_rows * co;
      fl.attrs.assign(std::size_t(fl.def.max_rows) * fl.columns.size(), 0);
      fl.cell_forms.assign(std::size_t(fl.def.max_rows) * fl.columns.size(), nullptr);
      fl.row_tags.assign(std::size_t(fl.def.max_rows), 0);
    } else {
      fl.size = TypeWidth(fl.type, fl.def.width);
      if (fl.type == FieldType::Choice || fl.type == FieldType::List)
        fl.own_list = MakeList(fl.def);
    }
    offset += fl.size;
    f->fields.push_back(std::move(fl));
  }
  f->data.assign(std::size_t(offset), 0);
  for (auto& fl : f->fields) {
    std::uint8_t* p = f->data.data() + fl.offset;
    if (fl.own_list) InitChoice(p, fl.own_list, fl.def.rows);
    if (fl.type == FieldType::SubForm) {
      fl.sub = LoadSub(lib, fl.def.subform, f, depth);
      put_u32(p, fl.sub ? fl.sub->handle : 0);
    }
    if (fl.type == FieldType::Table) {
      // Every possible row is prepared, not just those in use, so a row that is filled in later
      // already has its list and sub-form.
      for (int r = 0; r < fl.def.max_rows; ++r)
        for (std::size_t c = 0; c < fl.columns.size(); ++c) {
          Field& col = fl.columns[c];
          std::uint8_t* cp = p + 2 + r * fl.row_size + col.offset;
          if (col.own_list) InitChoice(cp, col.own_list, col.def.rows);
          if (col.type == FieldType::SubForm) {
            Form* s = LoadSub(lib, col.def.subform, f, depth);
            fl.cell_forms[std::size_t(r) * fl.columns.size() + c] = s;
            put_u32(cp, s ? s->handle : 0);
          }
        }
    }
  }
  return f;
}

// Sub-forms go first, while the parent still exists. Only lists the fields made themselves are
// forgotten; a list the program put into a cell stays with the program. The parent's owned list is
// not changed here, because the loop of an outer call may be running over it; FormFree takes care
// of that.
void Destroy(Form* f) {
  for (Form* s : f->owned) Destroy(s);
  if (f->window) WindowClose(f->window);
  for (auto& fl : f->fields) {
    if (fl.own_list) detail::ForgetList(fl.own_list);
    for (auto& c : fl.columns)
      if (c.own_list) detail::ForgetList(c.own_list);
  }
  if (K().current_form == f) K().current_form = nullptr;
  K().forms.erase(f->handle);
  delete f;
}

// After the program's bytes came in: sub-form handles are the kit's, unknown list headers are
// replaced by the field's own list.
void Repair(Field& fl, std::uint8_t* p, Form* sub, std::uint32_t own) {
  if (fl.type == FieldType::SubForm) put_u32(p, sub ? sub->handle : 0);
  if (fl.type == FieldType::Choice || fl.type == FieldType::List) {
    ChoiceCell c;
    std::memcpy(&c, p, sizeof c);
    // A valid header stays as it is, which lets the program supply its own list in place of the
    // field's.
    if (!detail::ValidHeader(c.state.header)) {
      c.state.header = detail::HeaderOf(own);
      std::memcpy(p, &c, sizeof c);
    }
  }
}

void ClampTable(Field& fl) {
  TableState& t = fl.table;
  t.rows = std::clamp(t.rows, 0, t.max_rows);
  t.visible = std::max(1, t.visible);
  int last = std::max(0, t.rows - 1);
  // The current row may be the empty one below the last, unless the table is full: with 5 rows at
  // most, 3 in use allow row 3, and 5 in use allow only row 4.
  t.current = std::clamp(t.current, 0, std::min(t.rows, t.max_rows - 1));
  (void)last;
  t.top = std::clamp(t.top, 0, std::max(0, t.max_rows - 1));
  t.column = std::clamp(t.column, 0, std::max(0, int(fl.columns.size()) - 1));
}

}  // namespace

namespace detail {
// The count in the buffer decides. It is limited to the table's maximum, written back and copied
// to the viewer, so a count of 9 in a table of 5 rows becomes 5 in both places.
void SyncTable(Field& fl) {
  std::uint8_t* p = fl.form->data.data() + fl.offset;
  int n = std::min<int>(get_u16(p), fl.table.max_rows);
  put_u16(p, std::uint16_t(n));
  fl.table.rows = n;
  ClampTable(fl);
}
}  // namespace detail

// Returns null for a missing library, a kit that is not running or an unknown form name. The form
// keeps a pointer to the library, not a copy.
Form* FormLoad(ResourceLibrary* lib, std::string_view name) {
  if (!lib || !K().running) return nullptr;
  const FormDef* def = lib->Form(name);
  if (!def) return nullptr;
  return Load(*lib, *def, nullptr, 0);
}

void FormFree(Form* form) {
  if (!form || !K().forms.count(form->handle)) return;
  // A sub-form must leave its parent's owned list first, or freeing the parent would destroy it a
  // second time.
  if (form->parent) {
    auto& o = form->parent->owned;
    o.erase(std::remove(o.begin(), o.end(), form), o.end());
  }
  Destroy(form);
}

int FormDataSize(const Form* form) {
  return form ? int(form->data.size()) : 0;
}

// Takes the program's values as a whole. A buffer that is too small is refused before anything
// changes; bytes beyond the form's size are ignored. Row attributes and tags are not part of the
// buffer and stay as they were.
int FormPut(Form* form, const void* buffer, std::size_t size) {
  if (!form || !buffer || size < form->data.size()) return -1;
  std::memcpy(form->data.data(), buffer, form->data.size());
  for (auto& fl : form->fields) {
    std::uint8_t* p = form->data.data() + fl.offset;
    if (fl.type != FieldType::Table) {
      Repair(fl, p, fl.sub, fl.own_list);
      continue;
    }
    detail::SyncTable(fl);
    // Rows beyond the count are repaired too, since the cursor can reach the empty row below the
    // last.
    for (int r = 0; r < fl.table.max_rows; ++r)
      for (std::size_t c = 0; c < fl.columns.size(); ++c) {
        Field& col = fl.columns[c];
        Repair(col, p + 2 + r * fl.row_size + col.offset,
               fl.cell_forms[std::size_t(r) * fl.columns.size() + c], col.own_list);
      }
  }
  return 0;
}

// Copies the raw values, including list headers and sub-form handles, under the same size rule as
// FormPut.
int FormGet(Form* form, void* buffer, std::size_t size) {
  if (!form || !buffer || size < form->data.size()) return -1;
  std::memcpy(buffer, form->data.data(), form->data.size());
  return 0;
}

Form* FormCurrent() {
  return K().current_form;
}
// Returns the previous form so that the caller can restore it.
Form* FormSetCurrent(Form* form) {
  Form* old = K().current_form;
  K().current_form = form;
  return old;
}
int FormWindow(const Form* form) {
  return form ? form->window : 0;
}
void FormSetTitle(Form* form, std::string_view title) {
  if (form) form->title = std::string(title);
}
int FormFieldCount(const Form* form) {
  return form ? int(form->fields.size()) : 0;
}
Field* FormField(Form* form, int index) {
  if (!form || index < 0 || index >= int(form->fields.size())) return nullptr;
  return &form->fields[std::size_t(index)];
}
Field* FormFieldNamed(Form* form, std::string_view name) {
  if (!form) return nullptr;
  for (auto& f : form->fields)
    if (f.def.name == name) return &f;
  return nullptr;
}
void FormSetCurrentField(Form* form, int index) {
  if (form && index >= 0 && index < int(form->fields.size())) form->current = index;
}
std::uint16_t& FormFlagWord(Form* form) {
  static std::uint16_t none;
  // Cleared on each call, so what a caller wrote through the reference for a null form is not seen
  // by the next one.
  none = 0;
  return form ? form->flag_word : none;
}
Form* FormFromHandle(std::uint32_t handle) {
  auto it = K().forms.find(handle);
  return it == K().forms.end() ? nullptr : it->second;
}
// For a table this is the sub-form of the current cell, null when that column holds none.
Form* FieldSubForm(Field* field) {
  if (!field) return nullptr;
  if (field->type == FieldType::SubForm) return field->sub;
  if (field->type == FieldType::Table) {
    int c = field->table.column, r = field->table.current;
    if (r < 0 || r >= field->table.max_rows || c < 0 || c >= int(field->columns.size()))
      return nullptr;
    return field->cell_forms[std::size_t(r) * field->columns.size() + std::size_t(c)];
  }
  return nullptr;
}

Rect FieldRect(const Field* field) {
  Rect r;
  if (!field || !field->form) return r;
  const Form* f = field->form;
  r.row = f->row + field->def.row;
  r.col = f->col + field->def.col;
  r.cols = field->def.width;
  r.rows = 1;
  if (field->type == FieldType::List || field->type == FieldType::Table) r.rows = field->def.rows;
  if (field->type == FieldType::Table) {
    // A table spans from its leftmost column to the right edge of its farthest: columns at 2 with
    // width 5 and at 10 with width 8 give column 2 and 16 wide. Without columns the width is 0.
    int lo = 1000, hi = 0;
    for (auto& c : field->columns) {
      lo = std::min(lo, c.def.col);
      hi = std::max(hi, c.def.col + c.def.width);
    }
    r.col = f->col + lo;
    r.cols = std::max(0, hi - lo);
  }
  return r;
}

TableState* ListFieldState(Field* table) {
  return table && table->type == FieldType::Table ? &table->table : nullptr;
}

// Opens an empty row before the given one; a row equal to the count appends. Returns -1 when the
// row is out of range or the table is full. The current row is not moved.
int ListFieldInsertRow(Field* t, int row) {
  if (!t || t->type != FieldType::Table) return -1;
  detail::SyncTable(*t);
  TableState& s = t->table;
  if (row < 0 || row > s.rows || s.rows >= s.max_rows) return -1;
  std::uint8_t* base = t->form->data.data() + t->offset + 2;
  std::size_t rs = std::size_t(t->row_size), nc = t->columns.size();
  // Rows below move down one; the sub-forms of the last row come round to the new row.
  std::memmove(base + (row + 1) * rs, base + row * rs, (s.rows - row) * rs);
  std::memset(base + row * rs, 0, rs);
  // The ranges overlap towards the end, so the copy has to run backwards.
  std::move_backward(t->attrs.begin() + row * nc, t->attrs.begin() + s.rows * nc,
                     t->attrs.begin() + (s.rows + 1) * nc);
  std::fill_n(t->attrs.begin() + row * nc, nc, 0);
  std::move_backward(t->row_tags.begin() + row, t->row_tags.begin() + s.rows,
                     t->row_tags.begin() + s.rows + 1);
  t->row_tags[std::size_t(row)] = 0;
  // Sub-forms are reused, not created: inserting at 1 with 3 rows in use turns A B C D into A D B
  // C.
  std::rotate(t->cell_forms.begin() + row * nc, t->cell_forms.begin() + s.rows * nc,
              t->cell_forms.begin() + (s.rows + 1) * nc);
  // The zeroed bytes still need a list header and the handle of the sub-form that came round.
  for (std::size_t c = 0; c < nc; ++c) {
    Field& col = t->columns[c];
    std::uint8_t* cp = base + row * rs + col.offset;
    if (col.own_list) InitChoice(cp, col.own_list, col.def.rows);
    if (col.type == FieldType::SubForm) {
      Form* sf = t->cell_forms[row * nc + c];
      put_u32(cp, sf ? sf->handle : 0);
    }
  }
  ++s.rows;
  // The row count lies in the two bytes before the first row.
  put_u16(base - 2, std::uint16_t(s.rows));
  return 0;
}

int ListFieldDeleteRow(Field* t, int row) {
  if (!t || t->type != FieldType::Table) return -1;
  detail::SyncTable(*t);
  TableState& s = t->table;
  if (row < 0 || row >= s.rows) return -1;
  std::uint8_t* base = t->form->data.data() + t->offset + 2;
  std::size_t rs = std::size_t(t->row_size), nc = t->columns.size();
  // A choice column fed by the program keeps that list in the row left empty below the last,
  // so that row can still be filled in like the others.
  std::vector<std::uint32_t> lists(nc, 0);
  // This must come before the move, which shifts the rows up and is followed by clearing the last
  // one.
  for (std::size_t c = 0; c < nc; ++c) {
    const Field& col = t->columns[c];
    if (col.type != FieldType::Choice) continue;
    ChoiceCell cell;
    std::memcpy(&cell, base + (s.rows - 1) * rs + col.offset, sizeof cell);
    if (detail::ValidHeader(cell.state.header) && cell.state.header.list != col.own_list)
      lists[c] = cell.state.header.list;
  }
  std::memmove(base + row * rs, base + (row + 1) * rs, (s.rows - row - 1) * rs);
  std::memset(base + (s.rows - 1) * rs, 0, rs);
  std::move(t->attrs.begin() + (row + 1) * nc, t->attrs.begin() + s.rows * nc,
            t->attrs.begin() + row * nc);
  std::fill_n(t->attrs.begin() + (s.rows - 1) * nc, nc, 0);
  std::move(t->row_tags.begin() + row + 1, t->row_tags.begin() + s.rows, t->row_tags.begin() + row);
  t->row_tags[std::size_t(s.rows - 1)] = 0;
  // The deleted row's sub-forms go to the freed row: deleting row 0 of A B C gives B C A, and none
  // is lost.
  std::rotate(t->cell_forms.begin() + row * nc, t->cell_forms.begin() + (row + 1) * nc,
              t->cell_forms.begin() + s.rows * nc);
  --s.rows;
  for (std::size_t c = 0; c < nc; ++c) {
    Field& col = t->columns[c];
    // After the decrement, s.rows is the index of the freed row.
    std::uint8_t* cp = base + s.rows * rs + col.offset;
    if (col.own_list || lists[c]) InitChoice(cp, lists[c] ? lists[c] : col.own_list, col.def.rows);
    if (col.type == FieldType::SubForm) {
      Form* sf = t->cell_forms[s.rows * nc + c];
      put_u32(cp, sf ? sf->handle : 0);
    }
  }
  put_u16(base - 2, std::uint16_t(s.rows));
  // The current row may now lie past the empty row, so it is pulled back.
  ClampTable(*t);
  return 0;
}

// The pointer belongs to a position, not to a row's content: inserting or deleting rows shifts the
// tags beneath it.
std::uint32_t* ListFieldRowTag(Field* t, int row) {
  if (!t || t->type != FieldType::Table || row < 0 || row >= int(t->row_tags.size()))
    return nullptr;
  return &t->row_tags[std::size_t(row)];
}

// Accepts any row up to the table's maximum, so the empty row has cells too. An invalid position
// gives a cell with null pointers. The pointers lead into the form's own storage, and writing
// through them changes the form.
TableCell ListFieldCell(Field* t, int row, int col) {
  TableCell c;
  if (!t || t->type != FieldType::Table || row < 0 || row >= t->table.max_rows || col < 0 ||
      col >= int(t->columns.size()))
    return c;
  Field& cf = t->columns[std::size_t(col)];
  c.table = t;
  c.row = row;
  c.col = col;
  c.type = cf.type;
  c.width = cf.size;
  c.value = t->form->data.data() + t->offset + 2 + row * t->row_size + cf.offset;
  c.attr = &t->attrs[std::size_t(row) * t->columns.size() + std::size_t(col)];
  return c;
}

int ListFieldCellStyle(const TableCell& cell, int attr) {
  if (!cell.attr) return -1;
  // A negative value leaves the attribute alone and only tells whether the cell exists.
  if (attr >= 0) *cell.attr = std::uint8_t(attr);
  return 0;
}

int ListFieldMouse(Field* t, TableState& state, const Event& ev) {
  if (!t || t->type != FieldType::Table || ev.kind != kEventMouse) return -1;
  Rect r = FieldRect(t);
  if (!r.Contains(ev.row, ev.col)) return -1;
  // With top 4 and the table starting on screen row 6, a click on row 8 means row 6. Clicks below
  // the last used row return -1 and leave the state unchanged.
  int row = state.top + (ev.row - r.row);
  if (row >= state.rows) return -1;
  state.current = row;
  return row;
}

}  // namespace zav::kit
