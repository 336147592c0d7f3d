// The route editor on the headless kit: a stored route shown and re-stored, a new route, the
// course question, abandoning, rows inserted through the table's procedure and deleted.
#include "network/route_edit_screen.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "common/sysio.hpp"
#include "fixtures.hpp"
#include "kit/kit.hpp"
#include "network/route_edit.hpp"
#include "network/route_file.hpp"
#include "support/headless_kit.hpp"
#include "support/tempdir.hpp"

namespace zav {
namespace {

// Three nodes in a line from west to east: every leg runs due east or due west.
const NodeTable kNodes = test::nodes_of(
    {make_node("WW", 0, 0, 0, 0), make_node("EE", 0, 1000, 0, 0), make_node("NN", 0, 2000, 0, 0)});
// With 10 degrees of variation an eastbound leg computes just under 100, a westbound one just
// over 280.
double ten_degrees(int, int, const NodeRecord*) {
  return 10.0;
}

RouteRecord record(const char* start, const char* end, std::vector<RouteGroup> groups) {
  RouteRecord r;
  r.start_code = start;
  r.end_code = end;
  r.groups = std::move(groups);
  return r;
}

class RouteEditScreen : public zavtest::HeadlessKitTest {
 protected:
  void SetUp() override {
    procs[0] = {"ins_edroute", kit::TableProc(&ins_edroute), &state};
    procs[1] = {"zzzzz", {}, nullptr};
    StartKit(procs);
    airports = test::airports_from(test::airport_line("AAA", 16384, 16384) +
                                   test::airport_line("BBB", 16384, 17384) +
                                   test::airport_line("CCC", 16384, 18384));
    // (0, 1) and (1, 0) share a record stored from BBB; (1, 2) follows it in the file.
    image = route_file_empty();
    route_file_add(image, 0, 1, record("BBB", "AAA", {{"J1", {{"EE", 280}, {"WW", 0}}}}), true);
    route_file_add(image, 1, 2, record("BBB", "CCC", {{"", {{"EE", 100}, {"NN", 0}}}}), false);
  }

  // Writes the working copy, runs the editor with `keys`, and keeps what it left in the file.
  int run(std::string_view keys) {
    dir.write("routes.bak", image);
    auto file = DosFile::open(dir.path(), "routes.bak", OpenMode::readwrite);
    EXPECT_TRUE(file);
    std::string err;
    EXPECT_TRUE(backend.LoadScript(keys, &err)) << err;
    screens.clear();
    const int code = route_edit(state, file ? &*file : nullptr, kNodes, airports, ten_degrees);
    const std::string bytes = dir.read("routes.bak");
    after.assign(bytes.begin(), bytes.end());
    return code;
  }
  // The image the store of `route` for (from, to) must leave.
  std::vector<std::uint8_t> stored(int from, int to, EditRoute route) const {
    std::vector<std::uint8_t> img = image;
    EXPECT_EQ(edit_route_save(img, from, to, route, kNodes), kRouteSaveOk);
    return img;
  }
  bool shown(std::string_view text) const {
    for (const std::string& s : screens)
      if (s.find(text) != std::string::npos) return true;
    return false;
  }

  kit::UserProcedure procs[2];
  RouteEditState state;
  zavtest::TempDir dir;
  AirportTable airports;
  std::vector<std::uint8_t> image, after;
};

TEST_F(RouteEditScreen, StoredRouteShownInItsDirectionAndStoredWithTheChosenNode) {
  // Pair AAA -> BBB; in the first row's node cell one node further east; store.
  EXPECT_EQ(run("Tab Right F10  Tab Right F10"), kit::kCompletionChanged);
  EXPECT_TRUE(shown("Route from BBB   to AAA"));
  EXPECT_TRUE(shown("J1      EE      280"));
  EXPECT_TRUE(shown("        WW        0"));
  EXPECT_EQ(after,
            stored(0, 1, EditRoute{"BBB", "AAA", {{"J1", 2, "", 280}, {"", 0, "", 0}}, true}));
  // The record moved to the end; the reverse pair follows it, the next record moved down.
  EXPECT_EQ(*route_index_entry(after, 1, 0), *route_index_entry(after, 0, 1));
  EXPECT_LT(*route_index_entry(after, 1, 2), *route_index_entry(after, 0, 1));

  // The pair is kept for the next use: accepting the preselected lists opens the same route.
  EXPECT_EQ(state.from, 0);
  EXPECT_EQ(state.to, 1);
  image = after;
  EXPECT_EQ(run("F10 Esc"), kit::kCompletionAbandoned);
  EXPECT_TRUE(shown("J1      NN      280"));
}

TEST_F(RouteEditScreen, NewRouteFromInsertedRows) {
  state.from = 0;
  state.to = 2;
  // Row 1: insert, choose WW by typing, course 100; row 2: insert below, choose EE.
  EXPECT_EQ(run("F10  Ins Tab \"W\" Tab \"100\" Down Ins BackTab \"E\" F10"),
            kit::kCompletionChanged);
  EXPECT_TRUE(shown("Route from AAA   to CCC"));
  const auto want = stored(0, 2, EditRoute{"AAA", "CCC", {{"", 0, "", 100}, {"", 1, "", 0}}, true});
  EXPECT_EQ(after, want);
  // Only the new pair's entry changed in the index, and the record came at the end.
  EXPECT_EQ(*route_index_entry(after, 0, 2), image.size());
  std::vector<std::uint8_t> rest = after;
  route_index_set(rest, 0, 2, kRouteNone);
  rest.resize(image.size());
  EXPECT_EQ(rest, image);
}

TEST_F(RouteEditScreen, TheEmptyRowLeftByADeletionStillOffersTheNodes) {
  state.from = 0;
  state.to = 1;
  // Delete the first point; in the empty row below WW choose EE, by stepping or by typing.
  for (const char* choose : {"Right", "\"E\""}) {
    EXPECT_EQ(run(std::string("F10  F8 Down Tab ") + choose + " F10"), kit::kCompletionChanged)
        << choose;
    EXPECT_EQ(after, stored(0, 1, EditRoute{"BBB", "AAA", {{"", 0, "", 0}, {"", 1, "", 0}}, true}))
        << choose;
  }
}

TEST_F(RouteEditScreen, CourseQuestionAskedWhenOffBySixAndItsAnswerApplied) {
  const struct {
    int typed;  // the first point's course; its leg computes just under 100
    const char* answer;
    bool asked;
    int saved;  // degrees as the file gives them back (stored halved)
  } cases[] = {{94, "\"y\"", true, 98}, {94, "\"n\"", true, 94}, {95, "", false, 94}};
  image = route_file_empty();
  route_file_add(image, 0, 1, record("AAA", "BBB", {{"J1", {{"WW", 0}, {"EE", 0}}}}), false);
  state.from = 0;
  state.to = 1;
  for (const auto& c : cases) {
    const std::string keys = "F10 Tab Tab \"" + std::to_string(c.typed) + "\" F10 " + c.answer;
    EXPECT_EQ(run(keys), kit::kCompletionChanged) << c.typed;
    EXPECT_EQ(shown("Replace them with the computed courses?"), c.asked) << c.typed;
    const auto r = route_record_decode(after, *route_index_entry(after, 0, 1));
    ASSERT_TRUE(r);
    ASSERT_EQ(r->groups.size(), 1u);
    ASSERT_EQ(r->groups[0].points.size(), 2u);
    EXPECT_EQ(r->groups[0].points[0].course, c.saved) << c.typed << c.answer;
    EXPECT_EQ(r->groups[0].points[1].course, 0);
  }
}

TEST_F(RouteEditScreen, AbandonAfterARefusedStoreLeavesTheWorkingCopy) {
  state.from = 0;
  state.to = 1;
  // A changed node, then a row without a node: the store refuses and the form comes back.
  EXPECT_EQ(run("F10  Tab Right Ins F10 Enter Esc"), kit::kCompletionAbandoned);
  EXPECT_TRUE(shown("Point 1 of the route has no node"));
  EXPECT_EQ(after, image);
}

TEST_F(RouteEditScreen, AWorkingCopyThatCannotBeReadIsNotOpenedForEditing) {
  state.from = 0;
  state.to = 1;
  for (int error : {EIO, 0}) {  // a failed read, and one that comes up short
    sysio::arm(sysio::Fault{sysio::Op::read, 1, error});
    const int code = run("F10 Enter");  // the pair, and the key that closes the message
    sysio::arm(std::nullopt);
    EXPECT_EQ(code, kit::kCompletionAbandoned) << error;
    EXPECT_EQ(backend.Pending(), 0u) << error;
    EXPECT_TRUE(shown("ROUTES.BAK could not be read")) << error;
    EXPECT_EQ(after, image) << error;
  }
}

}  // namespace
}  // namespace zav
