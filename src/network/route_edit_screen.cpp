// The route editor's screens on the kit: fills of the pair and route forms from the working copy,
// the read-back of the rows, and the store that runs only after every check has passed.
#include "network/route_edit_screen.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "network/route_edit.hpp"
#include "network/route_file.hpp"

namespace zav {
namespace {

// Messages of the editor.
constexpr int kMsgCourseQuestion = 12;
constexpr int kMsgPointWithoutNode = 120;
constexpr int kMsgBadCode = 121;
constexpr int kMsgFileFull = 122;
constexpr int kMsgWriteFailed = 123;
constexpr int kMsgSamePair = 124;
constexpr int kMsgUnknownPoints = 125;
constexpr int kMsgIncomplete = 126;
constexpr int kWorkingCopyUnreadable = 300;

bool abandoned_code(int code) {
  return code == -2 || (code & kit::kCompletionAbandoned);
}

void copy_text(char* out, std::size_t size, std::string_view text) {
  std::memset(out, 0, size);
  std::memcpy(out, text.data(), std::min(text.size(), size - 1));
}

// Choice cells are copied out of the packed buffers before the kit sees them.
kit::ChoiceCell cell_of(const kit::ChoiceCell& packed) {
  kit::ChoiceCell c;
  std::memcpy(&c, &packed, sizeof c);
  return c;
}

// ---- the pair ---------------------------------------------------------------------------------

// Inside ListPush ... ListPop: the cell's list filled with the codes, `position` chosen.
void fill_pair_list(kit::ChoiceCell& packed, const std::vector<std::string>& codes, int position) {
  kit::ChoiceCell c = cell_of(packed);
  kit::ListSelect(&c.state.header);
  kit::ListFreeAll();
  for (const std::string& code : codes) kit::ListAppend(code);
  kit::ListSave(&c.state.header);
  c.selected = kit::ListNth(position);
  std::memcpy(&packed, &c, sizeof c);
}

// Inside ListPush ... ListPop: the chosen position and its text; -1 when nothing is chosen.
int chosen_pair_item(const kit::ChoiceCell& packed, std::string& text) {
  kit::ChoiceCell c = cell_of(packed);
  kit::ListSelect(&c.state.header);
  const int at = c.selected ? kit::ListIndexOf(c.selected) : -1;
  if (at >= 0) text = kit::ListNodeText(c.selected);
  return at;
}

// ---- the route --------------------------------------------------------------------------------

void fill_edit_route(EditRouteBuffer& b, const EditRoute& route, kit::ListHeader nodes_header) {
  copy_text(b.first_code, sizeof b.first_code, route.first_code);
  copy_text(b.second_code, sizeof b.second_code, route.second_code);
  kit::ListPush();
  kit::ListSelect(&nodes_header);
  const kit::ListNode first = kit::ListFirst();
  // Every row offers the node list, the empty ones below the route too.
  for (EditRouteFormRow& row : b.row) {
    std::memset(row.group, 0, sizeof row.group);
    kit::ChoiceCell c = cell_of(row.node);
    c.state.header = nodes_header;
    c.selected = first;
    std::memcpy(&row.node, &c, sizeof c);
    row.course = 0;
  }
  const std::size_t n = std::min<std::size_t>(route.rows.size(), kEditRouteRows);
  for (std::size_t k = 0; k < n; ++k) {
    const EditRouteRow& r = route.rows[k];
    EditRouteFormRow& row = b.row[k];
    copy_text(row.group, sizeof row.group, r.group);
    kit::ChoiceCell c = cell_of(row.node);
    c.selected = r.node >= 0 ? kit::ListNth(r.node) : 0;
    std::memcpy(&row.node, &c, sizeof c);
    row.course = std::int16_t(r.course);
  }
  b.rows = std::uint16_t(n);
  kit::ListPop();
}

EditRoute read_edit_route(const EditRouteBuffer& b, kit::ListHeader nodes_header) {
  EditRoute route;
  route.first_code.assign(b.first_code, strnlen(b.first_code, sizeof b.first_code));
  route.second_code.assign(b.second_code, strnlen(b.second_code, sizeof b.second_code));
  route.first_code.resize(std::min<std::size_t>(route.first_code.size(), 3));
  route.second_code.resize(std::min<std::size_t>(route.second_code.size(), 3));
  kit::ListPush();
  kit::ListSelect(&nodes_header);
  const std::size_t rows = std::min<std::size_t>(b.rows, kEditRouteRows);
  for (std::size_t k = 0; k < rows; ++k) {
    const EditRouteFormRow& row = b.row[k];
    EditRouteRow r;
    r.group.assign(row.group, strnlen(row.group, sizeof row.group));
    const kit::ChoiceCell c = cell_of(row.node);
    // A handle of another list (a row the kit initialised itself) is no node.
    r.node = c.selected ? kit::ListIndexOf(c.selected) : -1;
    r.course = row.course;
    route.rows.push_back(std::move(r));
  }
  kit::ListPop();
  return route;
}

// The store's own check of the rows: every point needs a node, since the record holds its name.
bool rows_have_nodes(const EditRoute& route) {
  for (std::size_t k = 0; k < route.rows.size(); ++k)
    if (route.rows[k].node < 0) {
      kit::MessageError(kMsgPointWithoutNode, kit::kCentre, kit::kCentre, {int(k + 1)});
      return false;
    }
  return true;
}

bool report_save_result(int result) {
  switch (result) {
    case kRouteSaveOk:
      return true;
    case kRouteSaveBadCode:
      kit::MessageError(kMsgBadCode, kit::kCentre, kit::kCentre);
      break;
    case kRouteSaveFileFull:
      kit::MessageError(kMsgFileFull, kit::kCentre, kit::kCentre, {"ROUTES.BAK"});
      break;
    default:
      kit::MessageError(kMsgWriteFailed, kit::kCentre, kit::kCentre, {"ROUTES.BAK"});
      break;
  }
  return false;
}

bool write_image(DosFile& file, const std::vector<std::uint8_t>& image) {
  const bool ok = file.seek(0) && file.write_all(image.data(), image.size()) &&
                  file.truncate(long(image.size()));
  file.seek(0);
  return ok;
}

// Stores the edited route in the working copy. False, with the reason shown, when it was not
// stored; the working copy then keeps its contents.
bool store_route(const EditRouteBuffer& b, const RouteEditState& state, DosFile* routes_bak,
                 std::vector<std::uint8_t>& image, const NodeTable& nodes,
                 const VariationLookup& variation) {
  EditRoute route = read_edit_route(b, state.node_list);
  if (!rows_have_nodes(route)) return false;
  std::vector<std::uint8_t> next = image;
  if (!report_save_result(edit_route_save(next, state.from, state.to, route, nodes))) return false;

  const auto checks = route_course_check(route.rows, nodes, variation);
  if (std::any_of(checks.begin(), checks.end(), [](const RouteCourseCheck& c) { return c.off; })) {
    const int answer = kit::MessageAsk(kMsgCourseQuestion, kit::kCentre, kit::kCentre, 0, 4, -1);
    if (answer == 1) {
      route_course_apply(route.rows, checks);
      next = image;
      if (!report_save_result(edit_route_save(next, state.from, state.to, route, nodes)))
        return false;
    }
  }

  if (!routes_bak || !write_image(*routes_bak, next)) {
    if (routes_bak) write_image(*routes_bak, image);  // put the old contents back if it can
    kit::MessageError(kMsgWriteFailed, kit::kCentre, kit::kCentre, {"ROUTES.BAK"});
    return false;
  }
  image = std::move(next);
  return true;
}

// Notices about a stored route that cannot be shown whole.
void report_load(const EditRoute& route) {
  if (!route.complete) kit::MessageError(kMsgIncomplete, kit::kCentre, kit::kCentre);
  std::string unknown;
  for (const EditRouteRow& r : route.rows)
    if (r.node < 0) unknown += (unknown.empty() ? "" : " ") + r.name;
  if (!unknown.empty()) kit::MessageError(kMsgUnknownPoints, kit::kCentre, kit::kCentre, {unknown});
}

}  // namespace

int route_pair_select(RouteEditState& state, const AirportTable& airports) {
  kit::Form* form = kit::FormLoad(kit::KitLibrary(), "GETEDDEPDEST");
  if (!form || kit::FormDataSize(form) != int(sizeof(RoutePairBuffer))) {
    kit::FormFree(form);
    return kit::kCompletionAbandoned;
  }
  std::vector<std::string> codes;
  for (int i = 0; i < kRouteAirports; ++i) {
    const auto line = airports.line(i);
    if (!line) break;
    codes.push_back(airport_list_code(*line));
  }
  RoutePairBuffer b;
  kit::FormGet(form, b);
  kit::ListPush();
  fill_pair_list(b.from, codes, state.from);
  fill_pair_list(b.to, codes, state.to);
  kit::ListPop();
  kit::FormPut(form, b);

  int code = kit::FormRun(form);
  if (!abandoned_code(code)) {
    kit::FormGet(form, b);
    std::string from_code, to_code;
    kit::ListPush();
    const int from = chosen_pair_item(b.from, from_code);
    const int to = chosen_pair_item(b.to, to_code);
    kit::ListPop();
    if (from < 0 || to < 0) {
      code = kit::kCompletionAbandoned;  // no airports to choose from
    } else {
      state.from = std::uint16_t(from);
      state.to = std::uint16_t(to);
      copy_text(state.from_code, sizeof state.from_code, from_code);
      copy_text(state.to_code, sizeof state.to_code, to_code);
    }
  }
  kit::FormFree(form);
  return code;
}

void node_choice_list_build(kit::ListHeader& header, const NodeTable& nodes) {
  kit::ListPush();
  kit::ListSelect(&header);
  kit::ListFreeAll();
  kit::ListReset();
  for (const NodeRecord& n : nodes.used()) kit::ListInsert(0, std::string_view(n.name, 5));
  kit::ListSave(&header);
  kit::ListPop();
}

int ins_edroute(void* context, kit::Field* table, int row) {
  auto* state = static_cast<RouteEditState*>(context);
  if (kit::ListFieldInsertRow(table, row) != 0 || !state) return 0;
  const kit::TableCell cell = kit::ListFieldCell(table, row, 1);
  if (!cell.value || cell.width != int(sizeof(kit::ChoiceCell))) return 0;
  kit::ChoiceCell c;
  std::memcpy(&c, cell.value, sizeof c);
  c.state.header = state->node_list;
  std::memcpy(cell.value, &c, sizeof c);
  return 0;
}

int route_edit(RouteEditState& state, DosFile* routes_bak, const NodeTable& nodes,
               const AirportTable& airports, const VariationLookup& variation) {
  const int pair = route_pair_select(state, airports);
  if (pair != 0 && pair != kit::kCompletionChanged)
    return abandoned_code(pair) ? pair : kit::kCompletionAbandoned;
  if (state.from == state.to) {
    kit::MessageError(kMsgSamePair, kit::kCentre, kit::kCentre);
    return kit::kCompletionAbandoned;
  }

  kit::Form* form = kit::FormLoad(kit::KitLibrary(), "edroutes");
  if (!form || kit::FormDataSize(form) != int(sizeof(EditRouteBuffer))) {
    kit::FormFree(form);
    return kit::kCompletionAbandoned;
  }
  // The editor rewrites the working copy from what it read: never start from a failed read.
  std::optional<std::vector<std::uint8_t>> read;
  if (routes_bak && routes_bak->seek(0)) read = routes_bak->read_up_to(kRouteFileMax);
  if (routes_bak) routes_bak->seek(0);
  if (!read) {
    kit::FormFree(form);
    kit::MessageError(kWorkingCopyUnreadable, kit::kCentre, kit::kCentre, {"ROUTES.BAK"});
    return kit::kCompletionAbandoned;
  }
  std::vector<std::uint8_t>& image = *read;

  node_choice_list_build(state.node_list, nodes);
  const EditRoute loaded =
      edit_route_load(image, state.from, state.to, state.from_code, state.to_code, nodes);
  EditRouteBuffer b;
  kit::FormGet(form, b);
  fill_edit_route(b, loaded, state.node_list);
  kit::FormPut(form, b);
  report_load(loaded);

  // An accepted form is stored; when the store refuses, the form runs again with the user's rows,
  // and an accept without further changes still stores them.
  int code;
  bool edited = false;
  for (;;) {
    code = kit::FormRun(form);
    if (code == kit::kCompletionChanged) edited = true;
    if (!edited || (code != 0 && code != kit::kCompletionChanged)) break;
    kit::FormGet(form, b);
    if (store_route(b, state, routes_bak, image, nodes, variation)) {
      code = kit::kCompletionChanged;
      break;
    }
  }
  kit::FormFree(form);
  if (edited && code != kit::kCompletionChanged) return kit::kCompletionAbandoned;
  return code;
}

}  // namespace zav
