// Checks of the node file and the route file: sorted, well-formed nodes; index entries that name
// records inside the file; records that match their pair, name existing nodes and carry courses
// the route editor's check accepts.
#include <cstring>
#include <map>
#include <memory>

#include "network/route_edit.hpp"
#include "network/route_file.hpp"
#include "network/route_list.hpp"
#include "network/units.hpp"
#include "tool/check_report.hpp"
#include "tool/check_variation.hpp"

namespace zavtool::check {
namespace {

// Checks the node file and then the route file, adding one FileReport for each. The node check
// leaves its table in the shared context, and the route check needs it to resolve the points of
// each stored route, so the nodes must be checked first. The route check first gathers the
// distinct records that the index names, then examines each record once, going from its own form
// to its points, its ends and its courses. A fault is recorded and the work goes on; later steps
// are skipped only where they lack what they need.
std::string node_name(int i, const zav::NodeRecord& n) {
  std::string name(n.name, 5);
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return "node " + std::to_string(i + 1) + " " + shown_text(name);
}

// Tests the three low hexadecimal digits, each of which must be 0 to 9; the top four bits are not
// looked at. 0x0135 passes, 0x01A5 fails on its middle digit.
bool valid_frequency(std::uint16_t radio) {
  for (int shift = 0; shift < 12; shift += 4)
    if (((radio >> shift) & 0xF) > 9) return false;
  return true;
}

}  // namespace

void check_node_file(CheckContext& ctx, std::vector<FileReport>& out) {
  std::optional<std::vector<std::uint8_t>> bytes;
  FileReport r = open_report(ctx.dir, "", "nodes.bin", bytes, ctx.names());
  if (bytes) {
    // The division leaves out a partial record at the end, which is reported under the next
    // number. With 13-byte records, 30 bytes are 2 nodes, and node 3 is reported with 4 of 13
    // bytes.
    const std::size_t whole = bytes->size() / sizeof(zav::NodeRecord);
    r.records = long(whole);
    r.unit = "nodes";
    if (bytes->size() % sizeof(zav::NodeRecord) != 0)
      r.problem("node " + std::to_string(whole + 1),
                "runs past the end of the file: " +
                    std::to_string(bytes->size() % sizeof(zav::NodeRecord)) + " of 13 bytes");
    if (whole > std::size_t(zav::NodeTable::capacity))
      r.problem("node " + std::to_string(zav::NodeTable::capacity + 1),
                std::to_string(whole) + " nodes; the program reads only the first 1500");
    // An empty file still gives a table, with no nodes in it, so route points are then reported as
    // unknown. With no file at all ctx.nodes stays unset and the route check leaves its points
    // alone.
    ctx.nodes = bytes->empty()
                    ? std::make_unique<zav::NodeTable>()
                    : std::make_unique<zav::NodeTable>(zav::node_table_from_image(*bytes));
    // Maps each five-byte name to the index where it first occurs. emplace does not replace an
    // entry, so a third node of the same name is also reported against the first.
    std::map<std::string, int> first;
    for (int i = 0; i < ctx.nodes->count; ++i) {
      const zav::NodeRecord& n = ctx.nodes->nodes[std::size_t(i)];
      const std::string name = node_name(i, n);
      // The first character must not be a blank, and every byte must be printable ASCII. Blanks
      // inside or after the name are accepted.
      bool printable = n.name[0] != ' ';
      for (char c : n.name) printable = printable && c >= 32 && c <= 126;
      if (!printable) r.problem(name, "the name is not blank-padded text");
      const std::string key(n.name, 5);
      // A repeated name is reported as such and not tested for order. Otherwise the node is
      // compared with its direct predecessor: in AAA, CCC, BBB only BBB is reported.
      if (auto [it, fresh] = first.emplace(key, i); !fresh)
        r.problem(name, "same name as node " + std::to_string(it->second + 1) +
                            "; routes find only the first");
      else if (i > 0 && std::memcmp(ctx.nodes->nodes[std::size_t(i - 1)].name, n.name, 5) > 0)
        r.problem(name, "out of order: the nodes are kept sorted by name");
      if (n.range < 0) r.problem(name, "negative range " + std::to_string(n.range));
      // A node with range 0 is not tested, whatever its radio word holds.
      if (n.range != 0 && !valid_frequency(n.radio))
        r.problem(name, "radio word " + hex16(n.radio) + " is not a frequency (decimal digits)");
    }
  }
  out.push_back(std::move(r));
}

void check_route_file(CheckContext& ctx, std::vector<FileReport>& out) {
  std::optional<std::vector<std::uint8_t>> bytes;
  FileReport r = open_report(ctx.dir, "", "routes.bin", bytes, ctx.names());
  if (bytes) {
    // Keeps a copy in the context for use beyond this function, while `img` below refers to the
    // local bytes.
    ctx.routes = bytes;
    const std::vector<std::uint8_t>& img = *bytes;
    const std::size_t size = img.size();
    if (size < zav::kRouteIndexBytes)
      r.problem("index", "the file is shorter than the 1352-byte index");
    if (size > zav::kRouteFileMax)
      r.problem("file", "longer than the 65000 bytes the program reads");
    const auto variation = directory_variation(ctx.dir);
    // Every record once, with the first pair that names it.
    std::map<std::uint16_t, std::pair<int, int>> records;
    for (int from = 0; from < zav::kRouteAirports; ++from)
      for (int to = 0; to < zav::kRouteAirports; ++to) {
        const auto e = zav::route_index_entry(img, from, to);
        // kRouteNone and kRouteCompute are markers, not offsets, and must be passed over before
        // the range tests below.
        if (!e || *e == zav::kRouteNone || *e == zav::kRouteCompute) continue;
        const std::string pair = "entry " + ctx.code(from) + " to " + ctx.code(to);
        if (*e < zav::kRouteIndexBytes)
          r.problem(pair, "names offset " + std::to_string(*e) + ", inside the index");
        else if (*e >= size)
          r.problem(pair, "names offset " + std::to_string(*e) + ", past the end of the file (" +
                              std::to_string(size) + " bytes)");
        else
          records.emplace(*e, std::make_pair(from, to));
      }
    r.records = long(records.size());
    r.unit = "stored routes";
    for (const auto& [offset, pair] : records) {
      const auto [from, to] = pair;
      const std::string name = "record at offset " + std::to_string(offset) + " (" +
                               ctx.code(from) + " to " + ctx.code(to) + ")";
      const auto rec = zav::route_record_decode(img, offset);
      if (!rec) continue;
      if (!rec->complete) r.problem(name, "runs past the end of the file or past 100 points");
      // One record may serve both directions, so its end codes may match the pair either way
      // round.
      const bool between =
          (rec->start_code == ctx.code(from) && rec->end_code == ctx.code(to)) ||
          (rec->start_code == ctx.code(to) && rec->end_code == ctx.code(from));
      if (!between)
        r.problem(name, "runs from " + shown_text(rec->start_code) + " to " +
                            shown_text(rec->end_code) + ", not between the airports of its entry");
      for (const zav::RouteGroup& g : rec->groups)
        if (g.name.size() > zav::kRouteGroupNameMax)
          r.problem(name, "group name " + shown_text(g.name) + " is longer than 6 characters");
      // Everything below needs node positions or names, so without a node table the examination of
      // this record ends here.
      if (!ctx.nodes) continue;
      const zav::EditRoute route =
          zav::edit_route_load(img, from, to, ctx.code(from), ctx.code(to), *ctx.nodes);
      // The loop runs through all rows, so each unknown point is reported. The distance and course
      // checks are then skipped, as they would use nodes that do not exist.
      bool all_nodes = true;
      for (const zav::EditRouteRow& row : route.rows)
        if (row.node < 0) {
          r.problem(name, "point " + shown_text(row.name) + " is not a node of nodes.bin");
          all_nodes = false;
        }
      if (!all_nodes) continue;
      // Where the points lie against the airports, for a record between them.
      if (ctx.airports && between) {
        auto table = std::make_unique<zav::RouteLegTable>();
        zav::route_leg_table_stored(*table, img, offset, ctx.code(from), *ctx.nodes);
        const zav::RouteEndGaps gaps = zav::route_end_gaps(*table, *ctx.airports, from, to);
        // Reads at most five characters, so a point name that fills its field needs no zero byte.
        auto point = [&](int row) {
          return shown_text(std::string(table->rows[row].point, strnlen(table->rows[row].point, 5)));
        };
        // A gap may be absent, so it is tested before its value is read. A distance equal to
        // kRouteEndNotice is not reported.
        if (gaps.departure && *gaps.departure > zav::kRouteEndNotice)
          r.problem(name, "begins at " + point(0) + ", " + std::to_string(*gaps.departure) +
                              " nm from " + ctx.code(from));
        // The test of `count` keeps point() from being called with row -1 for an empty table.
        if (gaps.destination && *gaps.destination > zav::kRouteEndNotice && table->count > 0)
          r.problem(name, "ends at " + point(table->count - 1) + ", " +
                              std::to_string(*gaps.destination) + " nm from " + ctx.code(to));
      }
      // Runs even when the end codes do not match the entry, since it needs the rows and nodes but
      // no airports. c.row is an index into route.rows, so the rows must be the same ones given to
      // the check.
      for (const zav::RouteCourseCheck& c :
           zav::route_course_check(route.rows, *ctx.nodes, variation))
        if (c.off)
          r.problem(name,
                    "course " + std::to_string(route.rows[std::size_t(c.row)].course) + " from " +
                        route.rows[std::size_t(c.row)].name + " is more than 5 degrees from " +
                        std::to_string(zav::trunc_to_int(c.computed)) + ", the course of the leg");
    }
  }
  out.push_back(std::move(r));
}

}  // namespace zavtool::check
