// The demo directory as a whole: its files in the order they are written, and writing them.
#include "tool/demo_directory.hpp"

#include <system_error>

#include "common/dosfile.hpp"
#include "common/safe_save.hpp"
#include "network/units.hpp"
#include "tool/demo_world.hpp"

namespace zavtool::demo {
namespace {

// Collects the demo files in memory and then puts them on disk. Everything is generated before the
// target directory is touched, so a generation error leaves no partial directory behind. The
// writer then makes two passes over the same list, first looking for files already there and then
// saving. Both passes resolve names through one helper, so they look at the same places.
std::vector<std::uint8_t> bytes_of(const std::string& s) {
  return {s.begin(), s.end()};
}

}  // namespace

std::vector<DemoFile> demo_directory_files(std::string& error) {
  std::vector<DemoFile> out;
  out.push_back({"airport.zav", bytes_of(airport_text())});
  out.push_back({"career.zav", career_image()});
  out.push_back({std::string(kPilot) + ".LOG", pilot_log_image()});
  out.push_back({std::string(kPilot) + ".CAR", pilot_summary_image()});
  const zav::NodeTable nodes = demo_nodes();
  out.push_back({"nodes.bin", zav::node_file_image(nodes)});
  // Made ahead of its place in the list because the route courses are computed from the variation
  // these files give.
  const std::vector<DemoFile> scenery = scenery_files();
  auto routes = routes_image(nodes, scenery_variation(scenery), error);
  // An empty image signals failure; the reason is already in error.
  if (routes.empty()) return {};
  out.push_back({"routes.bin", std::move(routes)});
  out.push_back({"latlon.bin", latlon_image()});
  out.push_back({"scenery.dat", bytes_of(scenery_dat())});
  out.insert(out.end(), scenery.begin(), scenery.end());
  DemoFile exe{"ZAV.EXE", {}}, foreign{"FOREIGN.ZAV", {}};
  if (!simulator_images(exe.bytes, foreign.bytes, error)) return {};
  out.push_back(std::move(exe));
  out.push_back(std::move(foreign));
  return out;
}

namespace {

// The directory a file goes to: its folder part matched without regard to case, made if missing.
std::filesystem::path folder_of(const std::filesystem::path& dir, const std::string& name,
                                bool create, std::string& leaf) {
  std::filesystem::path at = dir;
  std::string rest = name;
  for (std::size_t slash; (slash = rest.find('/')) != std::string::npos;) {
    const std::string part = rest.substr(0, slash);
    rest = rest.substr(slash + 1);
    if (auto found = zav::find_file_nocase(at, part)) {
      at = *found;
    } else {
      at /= part;
      std::error_code ec;
      if (create) std::filesystem::create_directory(at, ec);
    }
  }
  leaf = rest;
  return at;
}

}  // namespace

DemoWriteResult write_demo_directory(const std::filesystem::path& dir, bool force) {
  DemoWriteResult r;
  r.files = demo_directory_files(r.error);
  if (r.files.empty()) return r;

  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  // The outcome is tested here instead of through the error code, which also covers a path that
  // exists but is a file.
  if (!std::filesystem::is_directory(dir, ec)) {
    r.error = "cannot make the directory " + dir.string();
    return r;
  }
  // The whole list is checked before the first save, so a refusal changes none of the existing
  // files.
  if (!force)
    for (const DemoFile& f : r.files) {
      std::string leaf;
      const auto folder = folder_of(dir, f.name, false, leaf);
      if (zav::file_exists(folder, leaf)) {
        r.error = dir.string() + " already holds " + f.name + " (--force writes over it)";
        return r;
      }
    }
  for (const DemoFile& f : r.files) {
    std::string leaf;
    const auto folder = folder_of(dir, f.name, true, leaf);
    const zav::SaveResult s = zav::safe_save(folder, leaf, f.bytes);
    // Stops at the first failure; files saved before it stay on disk, and ok remains false.
    if (!s) {
      r.error = f.name + ": " + s.error;
      return r;
    }
  }
  r.ok = true;
  return r;
}

}  // namespace zavtool::demo
