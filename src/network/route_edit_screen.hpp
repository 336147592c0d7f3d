// The route editor's screens: the airport pair ("GETEDDEPDEST"), the route form ("edroutes") with
// its node choice cells and row insertion, and the store into the working copy of the routes.
#pragma once
#include <cstddef>
#include <cstdint>

#include "common/dosfile.hpp"
#include "kit/kit.hpp"
#include "network/node_file.hpp"
#include "network/variation.hpp"
#include "simdata/airport_table.hpp"

namespace zav {

inline constexpr int kEditRouteRows = 100;

#pragma pack(push, 1)
// One row of the "edroutes" table.
struct EditRouteFormRow {
  char group[7];         // group name, NUL terminated; empty on rows that continue a group
  kit::ChoiceCell node;  // the chosen item of the NodeChoiceList (0: none)
  std::int16_t course;   // degrees of the leg from this point
};
// The data buffer of "edroutes".
struct EditRouteBuffer {
  char first_code[6];   // airport where the shown points start
  char second_code[6];  // airport where they end
  std::uint16_t rows;
  EditRouteFormRow row[kEditRouteRows];
};
// The data buffer of "GETEDDEPDEST".
struct RoutePairBuffer {
  kit::ChoiceCell from, to;
};
#pragma pack(pop)
static_assert(sizeof(EditRouteFormRow) == 37);
static_assert(offsetof(EditRouteFormRow, group) == 0);
static_assert(offsetof(EditRouteFormRow, node) == 7);
static_assert(offsetof(EditRouteFormRow, course) == 35);
static_assert(sizeof(EditRouteBuffer) == 14 + 100 * 37);
static_assert(offsetof(EditRouteBuffer, first_code) == 0);
static_assert(offsetof(EditRouteBuffer, second_code) == 6);
static_assert(offsetof(EditRouteBuffer, rows) == 12);
static_assert(offsetof(EditRouteBuffer, row) == 14);
static_assert(sizeof(RoutePairBuffer) == 56);
static_assert(offsetof(RoutePairBuffer, from) == 0);
static_assert(offsetof(RoutePairBuffer, to) == 28);

// What the editor keeps between uses: the last pair, which preselects the lists, and the header
// of the NodeChoiceList (one item per node, in table order, rebuilt at every start).
struct RouteEditState {
  std::uint16_t from = 0, to = 0;
  char from_code[10] = {}, to_code[10] = {};
  kit::ListHeader node_list{};
};

// The pair screen over the first 26 airports. Unless abandoned, the chosen pair goes into
// `state`. Returns the completion.
int route_pair_select(RouteEditState& state, const AirportTable& airports);

// Rebuilds the NodeChoiceList from the table. Keeps the kit's current list.
void node_choice_list_build(kit::ListHeader& header, const NodeTable& nodes);

// The editor (command 53): the pair, then the route of the pair from the working copy on the
// form; on accept the courses are checked (question 12) and the working copy is rewritten.
// Returns the completion: 128 when the route was stored, -2 or 1 when nothing changed.
int route_edit(RouteEditState& state, DosFile* routes_bak, const NodeTable& nodes,
               const AirportTable& airports, const VariationLookup& variation);

// The "edroutes" table's insert procedure; the context is the RouteEditState. A new row's node
// cell offers the NodeChoiceList with nothing chosen.
int ins_edroute(void* state, kit::Field* table, int row);

}  // namespace zav
