// The route map in a window of its own, drawn once from the map's lines.
#include "network/route_map_screen.hpp"

#include <string>

#include "kit/kit.hpp"
#include "network/route_map.hpp"

namespace zav {
namespace {
constexpr int kHelp = 513;
}

void show_route_map(const RouteLegTable& route, const NodeTable& nodes,
                    std::string_view departure_code, std::string_view destination_code) {
  kit::Screen& screen = kit::KitScreen();
  const int rows = route_map_window_rows, cols = kit::kCols;
  const RouteMap map = route_map(route, nodes, rows - 2, cols - 2);
  if (!map.usable) {
    kit::MessageError(route_map_unusable_message, kit::kCentre, kit::kCentre);
    return;
  }
  const int window = screen.Open(route_map_window_row, 0, rows, cols, 1);
  if (!window) return;
  screen.Fill(window, 0, 0, rows, cols, ' ', kit::Role::Normal);
  screen.FrameBox(window, kit::FormatText(kit::MessageText(route_map_title_message),
                                          {departure_code, destination_code}));
  for (int r = 0; r < map.rows; ++r)
    screen.Put(window, r + 1, 1, map.lines[std::size_t(r)], kit::Role::Normal);
  const std::string scale = kit::FormatText(kit::MessageText(route_map_scale_message), {map.scale_miles});
  screen.Put(window, map.rows, map.scale_cols + 3, scale, kit::Role::Label);
  screen.HelpLine(kit::MessageText(kHelp));
  kit::ScreenUpdate();
  for (;;) {
    kit::Event ev;
    const int code = kit::KeyWait(&ev);
    if (code == kit::key::Leave || (code == kit::key::Nothing && ev.kind == kit::kEventMouse && ev.button == 2))
      break;
  }
  kit::WindowClose(window);
}

}  // namespace zav
