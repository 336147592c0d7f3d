// The route map in a window of its own, drawn once from the map's lines.
#include "network/route_map_screen.hpp"

#include <string>

#include "kit/kit.hpp"
#include "network/route_map.hpp"
#include "screen/browse.hpp"

namespace zav {
// Works out the whole map before a form is loaded, so a route that cannot be drawn ends in a
// message and no window. Otherwise the two codes go into the form's title, the callback paints
// once, and its key loop ignores other input until the user leaves.
void show_route_map(const RouteLegTable& route, const NodeTable& nodes,
                    std::string_view departure_code, std::string_view destination_code) {
  const RouteMap map = route_map(route, nodes, route_map_window_rows - 2, kit::kCols - 2);
  if (!map.usable) {
    kit::MessageError(route_map_unusable_message, kit::kCentre, kit::kCentre);
    return;
  }
  kit::Form* form = kit::FormLoad(kit::KitLibrary(), "routemap");
  if (!form) return;
  kit::FormSetTitle(form, kit::FormatText(kit::MessageText(route_map_title_message),
                                          {departure_code, destination_code}));
  run_browsed_form(form, [&map](kit::Form* f) {
    kit::Screen& screen = kit::KitScreen();
    const int window = kit::FormWindow(f);
    for (int r = 0; r < map.rows; ++r)
      screen.Put(window, r + 1, 1, map.lines[std::size_t(r)], kit::Role::Normal);
    // The bar covers window columns 1 to scale_cols + 1, so the text starts after one blank
    // column. It must follow the loop, whose last full-width line would otherwise overwrite it.
    screen.Put(window, map.rows, map.scale_cols + 3,
               kit::FormatText(kit::MessageText(route_map_scale_message), {map.scale_miles}),
               kit::Role::Label);
    kit::ScreenUpdate();
    for (;;) {
      kit::Event ev;
      const int code = kit::KeyWait(&ev);
      if (code == kit::key::Leave) return;
      if (code == kit::key::Nothing && ev.kind == kit::kEventMouse && ev.button == 2) return;
    }
  });
}

}  // namespace zav
