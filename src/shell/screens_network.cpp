// The network screens of the main commands.
#include <vector>

#include "kit/kit.hpp"
#include "network/route_file.hpp"
#include "shell/program_screens.hpp"

namespace zav {

int ProgramScreens::route_index_mirror(Session& s) {
  const int answer = kit::MessageAsk(70, kit::kCentre, kit::kCentre, 1, 4, -1);
  if (answer <= 0) return kDeclined;
  if (!s.routes_bak || !s.routes_bak->seek(0)) return kFailed;
  // The index is the first 1,352 bytes of the working copy; a shorter file fails before anything
  // is written.
  constexpr std::size_t index_bytes = 26 * 26 * 2;
  std::vector<std::uint8_t> index(index_bytes);
  if (s.routes_bak->read(index.data(), index.size()) != long(index.size())) return kFailed;
  const int filled = zav::route_index_mirror(index);
  if (filled < 0) return kFailed;
  if (filled == 0) return 0;
  // Reading left the position just past the index, so without this seek the write would land on
  // the bytes that follow it.
  if (!s.routes_bak->seek(0) || !s.routes_bak->write_all(index.data(), index.size())) return kFailed;
  s.routes_bak->seek(0);
  return 1;
}

}  // namespace zav
