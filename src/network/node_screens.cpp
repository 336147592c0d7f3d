// The node screens on form "NODES": the browser's own event loop and the editor's run and store.
#include "network/node_screens.hpp"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "kit/kit.hpp"
#include "screen/browse.hpp"

namespace zav {
namespace {

// The table's rows into the form; a node without range shows blank aid cells.
void node_form_fill(kit::Form* form, NodeListBuffer& buffer, const NodeTable& nodes) {
  const std::vector<NodeListRow> rows = node_list_fill(nodes);
  buffer.count = std::uint16_t(rows.size());
  std::copy(rows.begin(), rows.end(), buffer.rows);
  kit::FormPut(form, buffer);
  kit::Field* table = kit::FormField(form, 0);
  // Each row is tagged with the 1-based index of its node, which the store keeps unchanged
  // values from whatever rows are inserted or deleted around it; a row the user adds has tag 0.
  for (int i = 0; std::uint32_t* tag = kit::ListFieldRowTag(table, i); ++i)
    *tag = std::size_t(i) < rows.size() ? std::uint32_t(i + 1) : 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (!node_row_blank_aid_cells(rows[i])) continue;
    for (int col : {kNodeColRange, kNodeColSwitch, kNodeColFrequency})
      kit::ListFieldCellStyle(kit::ListFieldCell(table, int(i), col), kit::kCellBlank);
  }
}

// "NODES" loaded and filled, or null when it is missing or its table does not match the rows.
kit::Form* node_form_load(kit::ResourceLibrary* lib, const NodeTable& nodes,
                          NodeListBuffer& buffer) {
  kit::BusyShow();
  kit::Form* form = kit::FormLoad(lib, "NODES");
  kit::Field* table = form ? kit::FormField(form, 0) : nullptr;
  if (form && (kit::FormDataSize(form) != int(sizeof buffer) || !table ||
               table->type != kit::FieldType::Table)) {
    kit::FormFree(form);
    form = nullptr;
  }
  if (form) node_form_fill(form, buffer, nodes);
  kit::BusyHide();
  return form;
}

// The first visible row after one action of the browser; Home and End go to the first and the
// last page.
int browse_scroll(int action, int top, int rows, int visible) {
  if (action == kit::key::First) return 0;
  if (action == kit::key::Last) return std::max(0, rows - visible);
  return browse_top(top, rows, visible, action);
}

bool clears_prefix(int action) {
  switch (action) {
    case kit::key::Down:
    case kit::key::Up:
    case kit::key::PageDown:
    case kit::key::PageUp:
    case kit::key::First:
    case kit::key::Last:
      return true;
    default:
      return false;
  }
}

}  // namespace

int node_browse(kit::ResourceLibrary* lib, const NodeTable& nodes) {
  auto buffer = std::make_unique<NodeListBuffer>();
  kit::Form* form = node_form_load(lib, nodes, *buffer);
  if (!form) return 0;
  kit::Field* table = kit::FormField(form, 0);
  kit::FormDisplay(form);
  kit::Form* previous = kit::FormSetCurrent(form);
  std::string prefix;  // type-ahead, at most a name's 5 characters
  int action;
  do {
    kit::KitScreen().HelpLine(kit::FormatText(kit::MessageText(kNodeBrowseHelpMessage), {prefix}));
    action = kit::key::Nothing;
    kit::TableState& state = *kit::ListFieldState(table);
    kit::Event ev;
    switch (kit::EventGet(ev)) {
      case kit::kEventChar:
        if (ev.code >= 32 && ev.code <= 126 && prefix.size() < 5) prefix += char(ev.code);
        action = -1;
        break;
      case kit::kEventKey:
        action = ev.code;
        if (action == kit::key::Back && !prefix.empty()) prefix.pop_back();
        break;
      case kit::kEventMouse:
        if (ev.button == 1) {
          kit::TableState copy = state;
          const int old = copy.current;
          if (kit::ListFieldMouse(table, copy, ev) >= 0) {
            if (copy.current < old) action = kit::key::PageUp;
            if (copy.current > old) action = kit::key::PageDown;
          }
        } else if (ev.button == 2) {
          action = kit::key::Leave;
        }
        break;
    }
    if (clears_prefix(action)) prefix.clear();
    state.top = browse_scroll(action, state.top, state.rows, state.visible);
    if (!prefix.empty()) state.top = node_type_ahead_row(nodes, prefix);
    state.current = state.top;
    kit::FormRedraw();
  } while (action != kit::key::Leave);
  kit::WindowClose(kit::FormWindow(form));
  kit::FormSetCurrent(previous);
  kit::FormFree(form);
  return 0;
}

int node_edit(kit::ResourceLibrary* lib, NodeTable& nodes) {
  auto buffer = std::make_unique<NodeListBuffer>();
  kit::Form* form = node_form_load(lib, nodes, *buffer);
  if (!form) return kit::kCompletionNoWindow;
  // The window stays open across the runs that a refused extra node asks for.
  kit::FormDisplay(form);
  constexpr int kEnded =
      kit::kCompletionAbandoned | kit::kCompletionNoWindow | kit::kCompletionNoFields;
  bool changed = false;
  int completion;
  std::vector<NodeListRow> kept;
  std::vector<std::uint32_t> kept_origins;
  for (;;) {
    completion = kit::FormRun(form);
    if (completion & kEnded) break;
    if (completion & kit::kCompletionChanged) changed = true;
    kit::FormGet(form, *buffer);
    // A row added and left empty is no node: it is dropped, not stored as a nameless node.
    kit::Field* table = kit::FormField(form, 0);
    kept.clear();
    kept_origins.clear();
    for (int i = 0; i < buffer->count && i < kNodeListRows; ++i) {
      const NodeListRow& row = buffer->rows[std::size_t(i)];
      const std::uint32_t* tag = kit::ListFieldRowTag(table, i);
      const std::uint32_t origin = tag ? *tag : 0;
      if (origin == 0 && node_row_empty(row)) continue;
      kept.push_back(row);
      kept_origins.push_back(origin);
    }
    if (kept.size() <= std::size_t(NodeTable::capacity)) break;
    kit::MessageError(kNodeTableFullMessage, kit::kCentre, kit::kCentre, {NodeTable::capacity});
  }
  if (!(completion & kEnded) && changed) {
    completion |= kit::kCompletionChanged;
    kit::BusyShow();
    if (node_list_store(kept, nodes, kept_origins) != kNodeStoreOk)
      completion = kit::kCompletionAbandoned;
    kit::BusyHide();
  }
  kit::WindowClose(kit::FormWindow(form));
  kit::FormFree(form);
  return completion;
}

}  // namespace zav
