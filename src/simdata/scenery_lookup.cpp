// Finding the scenery files named by "scenery.dat" and taking the variation from the first
// that gives one.
#include "simdata/scenery.hpp"

#include <cctype>

#include "common/dosfile.hpp"

namespace zav {
namespace {

constexpr std::size_t base_read_max = 70;
constexpr std::size_t base_path_max = 80;

}  // namespace

std::optional<std::string> scenery_lookup_base(const std::filesystem::path& dir) {
  const auto text = read_text_file(dir, "scenery.dat", base_read_max);
  if (!text) return std::nullopt;
  std::string base;
  for (std::uint8_t c : *text) {
    if (c == 0 || c == '\n' || c == '.' || base.size() >= base_path_max) break;
    base.push_back(char(c));
  }
  return base;
}

const double& SceneryLookup::lookup(int east, int north, std::string_view station) {
  std::int16_t result = scenery_no_value;
  result_ = 0.0;
  state_.error = 0;
  const bool first_lookup = state_.largest_paragraphs == 0;

  if (const auto base = scenery_lookup_base(dir_); !base) {
    state_.error = scenery_error_no_config;
  } else {
    const std::size_t slash = base->find_last_of("\\/");
    const std::string dir_part = slash == std::string::npos ? "" : base->substr(0, slash + 1);
    const std::string pattern = base->substr(dir_part.size());
    const std::filesystem::path search = dir_part.empty() ? dir_ : dos_path(dir_part, dir_);
    auto found = dos_find(search, pattern);
    if (found.empty()) found = dos_find(search, pattern + ".SCN");
    if (found.empty()) state_.error = scenery_error_no_files;

    static constexpr const char* extensions[] = {".SCN", ".SP1", ".SP2", ".SP3"};
    for (const std::string& name : found) {
      if (result != scenery_no_value && !first_lookup) break;
      const std::string stem = name.substr(0, name.find('.'));
      const bool bare = (!name.empty() && std::toupper(static_cast<unsigned char>(name[0])) == 'F') ||
                        (name.size() > 1 && name[1] == '1');
      for (int k = 0; k < 4; ++k) {
        if (result != scenery_no_value && !first_lookup) break;
        const std::string file = k == 0 && bare ? stem : stem + extensions[k];
        auto f = DosFile::open(search, file, OpenMode::read);
        if (!f) continue;
        const SceneryReadAt read = [&f](std::uint64_t pos, std::uint8_t* dst, std::size_t n) -> long {
          if (!f->seek(long(pos))) return 0;
          return f->read(dst, n);
        };
        const std::int16_t v = scan_scenery_file(read, east, north, station, state_);
        if (result == scenery_no_value) result = v;
        f->close();
      }
    }
    if (result != scenery_no_value) result_ = result * 0.005494505494505495;
  }

  if (result == scenery_no_value && state_.error == 0) state_.error = scenery_error_no_value;
  if (state_.error != 0 && state_.error != last_shown_) {
    if (show_error) show_error(state_.error);
    last_shown_ = state_.error;
  }
  return result_;
}

}  // namespace zav
