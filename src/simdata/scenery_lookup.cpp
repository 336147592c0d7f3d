// Finding the scenery files named by "scenery.dat" and taking the variation from the first
// that gives one.
#include "simdata/scenery.hpp"

#include <algorithm>
#include <cctype>

#include "common/dosfile.hpp"

namespace zav {
namespace {

// scenery_lookup_base and SceneryLookup::base_path both work to this limit, so keep them on the
// same constant.
constexpr std::size_t base_read_max = 70;
constexpr std::size_t base_path_max = 80;
// Scenery files are kept in memory up to these sizes; beyond them a file is read block by block
// at every lookup as the walk asks for its parts.
constexpr std::size_t image_max = 1u << 20;
constexpr std::size_t images_max = 8u << 20;

// The base ends at the first zero byte, line feed or dot, or at 80 characters: "SCENE\EU.SCN"
// gives "SCENE\EU". The first dot counts wherever it stands, also in a directory name. Empty text
// gives an empty base, not a missing one.
std::string base_from_text(const std::vector<std::uint8_t>& text) {
  std::string base;
  for (std::uint8_t c : text) {
    if (c == 0 || c == '\n' || c == '.' || base.size() >= base_path_max) break;
    base.push_back(char(c));
  }
  return base;
}

}  // namespace

std::optional<std::string> scenery_lookup_base(const std::filesystem::path& dir) {
  const auto text = read_text_file(dir, "scenery.dat", base_read_max);
  if (!text) return std::nullopt;
  return base_from_text(*text);
}

std::optional<std::string> SceneryLookup::base_path() {
  // The order is clock, stamps, contents: a write that lands during the reading leaves the kept
  // stamp older than the file, so the next comparison can notice it.
  const std::int64_t taken = file_clock_ns();
  const auto dir_now = file_stamp(dir_);
  // base_known_ is tested first because dat_path_ may be empty until a call has found and read the
  // file.
  if (base_known_ && dir_stamp_.still(dir_now) && dat_stamp_.still(file_stamp(*dat_path_)))
    return base_;
  // Read afresh; what was found under the old base goes with it.
  base_known_ = false;
  base_.reset();
  listing_.reset();
  found_known_ = false;
  dir_stamp_ = {dir_now, dir_now && stamp_settled(*dir_now, taken)};
  dat_path_ = find_file_nocase(dir_, "scenery.dat");
  // base_known_ is still false on this exit and on the unreadable one, so the next lookup tries
  // again.
  if (!dat_path_) return std::nullopt;
  const auto dat_now = file_stamp(*dat_path_);
  auto f = DosFile::open_resolved(*dat_path_, OpenMode::read);
  const auto raw = f ? f->read_up_to(SIZE_MAX) : std::nullopt;
  if (!raw) {
    unreadable_ = dat_path_->filename().string();
    return std::nullopt;
  }
  dat_stamp_ = {dat_now, dat_now && stamp_settled(*dat_now, taken)};
  base_ = base_from_text(text_mode_translate(*raw, base_read_max));
  base_known_ = true;
  return base_;
}

// The pointer refers to listing_ and holds until the listing is dropped, here or in base_path.
// Null means that the directory could not be listed.
const DirectoryListing* SceneryLookup::scenery_listing(const std::string& dir_part) {
  const std::int64_t taken = file_clock_ns();
  if (listing_ && dir_part == dir_part_ && search_stamp_.still(file_stamp(listing_->dir())))
    return &*listing_;
  listing_.reset();
  // Without this, an unchanged pattern would be answered with names from the old listing.
  found_known_ = false;
  dir_part_ = dir_part;
  const std::filesystem::path search = dir_part.empty() ? dir_ : dos_path(dir_part, dir_);
  const auto now = file_stamp(search);
  listing_ = DirectoryListing::read(search);
  search_stamp_ = {now, now && stamp_settled(*now, taken)};
  return listing_ ? &*listing_ : nullptr;
}

// Call this only after scenery_listing has returned a listing, since listing_ is dereferenced
// here. The reference is to found_, which the next search overwrites.
const std::vector<std::string>& SceneryLookup::scenery_files(const std::string& pattern) {
  if (found_known_ && pattern == pattern_) return found_;
  pattern_ = pattern;
  found_ = listing_->find_files(pattern);
  if (found_.empty()) found_ = listing_->find_files(pattern + ".SCN");
  found_known_ = true;
  return found_;
}

std::int16_t SceneryLookup::scan_file(const std::filesystem::path& path, int east, int north,
                                      std::string_view station) {
  const std::int64_t taken = file_clock_ns();
  const auto now = file_stamp(path);
  if (!now) return scenery_no_value;
  const std::string key = path.string();
  if (auto it = images_.find(key); it != images_.end()) {
    if (it->second.stamp.still(now))
      return scan_scenery_image(it->second.bytes, east, north, station, state_);
    // The size is taken off while the entry still exists. This keeps image_bytes_ equal to the sum
    // of the images held.
    image_bytes_ -= it->second.bytes.size();
    images_.erase(it);
  }
  auto f = DosFile::open_resolved(path, OpenMode::read);
  if (!f) {
    unreadable_ = path.filename().string();
    return scenery_no_value;
  }
  const std::size_t size = std::size_t(std::max<std::int64_t>(now->size, 0));
  // No image is evicted for another: with 7.5 MiB held, a 600 KiB file goes to the block reader
  // below, as does a file whose whole read fails.
  if (size <= image_max && image_bytes_ + size <= images_max) {
    if (auto bytes = f->read_up_to(image_max)) {
      const std::int16_t v = scan_scenery_image(*bytes, east, north, station, state_);
      // The size must be added before the move on the next line empties the vector.
      image_bytes_ += bytes->size();
      images_[key] = Image{{now, stamp_settled(*now, taken)}, std::move(*bytes)};
      return v;
    }
  }
  // A failed seek or read reaches the walker as 0 bytes, never as a negative count; a failed read
  // also records the file name for the message.
  const SceneryReadAt read = [&](std::uint64_t pos, std::uint8_t* dst, std::size_t n) -> long {
    if (!f->seek(long(pos))) return 0;
    const long got = f->read(dst, n);
    if (got < 0) unreadable_ = path.filename().string();
    return std::max(got, 0L);
  };
  return scan_scenery_file(read, east, north, station, state_);
}

// The reference is to result_, which the next call resets to 0.0, so copy the value to keep it.
const double& SceneryLookup::lookup(int east, int north, std::string_view station) {
  std::int16_t result = scenery_no_value;
  result_ = 0.0;
  state_.error = 0;
  unreadable_.clear();
  // While this holds, the breaks below do not apply and all candidates are walked, though the
  // first value found is still the one kept. Later lookups stop at the first value.
  const bool first_lookup = state_.largest_paragraphs == 0;

  if (const auto base = base_path(); !base) {
    state_.error = scenery_error_no_config;
  } else {
    // "SCENE\EU" splits into "SCENE\" and "EU"; without a separator the directory part is empty
    // and dir_ itself is searched.
    const std::size_t slash = base->find_last_of("\\/");
    const std::string dir_part = slash == std::string::npos ? "" : base->substr(0, slash + 1);
    const std::string pattern = base->substr(dir_part.size());
    const DirectoryListing* listing = scenery_listing(dir_part);
    static const std::vector<std::string> none;
    // With no listing the list is empty, so the loop that dereferences listing does not run.
    const std::vector<std::string>& found = listing ? scenery_files(pattern) : none;
    if (found.empty()) state_.error = scenery_error_no_files;

    static constexpr const char* extensions[] = {".SCN", ".SP1", ".SP2", ".SP3"};
    for (const std::string& name : found) {
      if (result != scenery_no_value && !first_lookup) break;
      const std::string stem = name.substr(0, name.find('.'));
      // Such names are tried without an extension in place of ".SCN": "F1.SCN" leads to "F1",
      // "F1.SP1", "F1.SP2" and "F1.SP3".
      const bool bare = (!name.empty() && std::toupper(static_cast<unsigned char>(name[0])) == 'F') ||
                        (name.size() > 1 && name[1] == '1');
      for (int k = 0; k < 4; ++k) {
        if (result != scenery_no_value && !first_lookup) break;
        const std::string file = k == 0 && bare ? stem : stem + extensions[k];
        // Names the listing does not hold are not there: no system call for them.
        const auto path = listing->find(file);
        if (!path) continue;
        const std::int16_t v = scan_file(*path, east, north, station);
        if (result == scenery_no_value) result = v;
      }
    }
    // The factor is 1/182, so a raw 1820 becomes 10 degrees.
    if (result != scenery_no_value) result_ = result * 0.005494505494505495;
  }
  // An error already set, by a walk or by the file search, is kept as the more specific one.
  if (result == scenery_no_value && state_.error == 0) state_.error = scenery_error_no_value;
  if (!unreadable_.empty() && show_unreadable) {
    // -1 in last_shown_ marks a file message as the latest one shown. The same file is announced
    // again only after an error number has come between.
    if (last_shown_ != -1 || unreadable_ != last_unreadable_) show_unreadable(unreadable_);
    last_shown_ = -1;
    last_unreadable_ = unreadable_;
  } else if (state_.error != 0 && state_.error != last_shown_) {
    if (show_error) show_error(state_.error);
    last_shown_ = state_.error;
  }
  return result_;
}

}  // namespace zav
