// Magnetic variation from the installed scenery files: the lookup that other subsystems call
// with a biased grid position (east + 16384, north + 16384).
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "common/dir_listing.hpp"
#include "simdata/scenery_walker.hpp"

namespace zav {

// Shows scenery message `number` (77-81): a screen shows it as an error message, zavtool
// prints it on standard error. Each message is shown once until a different one is shown.
using SceneryErrorSink = std::function<void(int number)>;
// The message a screen shows through show_unreadable (argument: the file's name).
inline constexpr int scenery_message_unreadable = 82;

// The plain form other subsystems take: variation in degrees at a biased position, for a
// station given by its 5-character blank-padded name (empty for an area lookup).
using VariationFunction = std::function<double(int east, int north, std::string_view station)>;

class SceneryLookup {
 public:
  explicit SceneryLookup(std::filesystem::path dir = ".") : dir_(std::move(dir)) {}

  // Variation in degrees at the position, 0.0 when no file gives one.
  const double& lookup_variation(int east, int north) { return lookup(east, north, {}); }
  // The same for a radio station: its own station record wins, area setters are ignored.
  const double& lookup_station_variation(int east, int north, std::string_view station) {
    std::string name(station.substr(0, 5));
    name.resize(5, ' ');
    return lookup(east, north, name);
  }

  SceneryErrorSink show_error;  // unset: errors are only recorded
  // Shows that the file named could not be read, in place of show_error's message for that
  // lookup (a screen names the file; the variation is unknown). Once until something else is
  // shown. Unset: show_error as for any lookup without a value.
  std::function<void(const std::string& file)> show_unreadable;
  int error() const { return state_.error; }
  // The name of a file of the last lookup ("scenery.dat" or a scenery file) that is there but
  // could not be read: the variation is then unknown, not 0. Empty when every file was read.
  const std::string& unreadable() const { return unreadable_; }
  int last_shown() const { return last_shown_; }
  std::uint16_t largest_paragraphs() const { return state_.largest_paragraphs; }
  const std::filesystem::path& dir() const { return dir_; }
  void set_buffer_limit(std::size_t bytes) { state_.buffer_limit = bytes; }

  // This lookup as a VariationFunction (the object must outlive it).
  VariationFunction function() {
    return [this](int e, int n, std::string_view s) {
      return s.empty() ? lookup_variation(e, n) : lookup_station_variation(e, n, s);
    };
  }

 private:
  const double& lookup(int east, int north, std::string_view station);
  // The base path of "scenery.dat", the listing of the scenery directory and the scenery files'
  // bytes are kept between lookups. Each is used again only while its stamp and those of the
  // directories it was found in are unchanged, so a lookup costs one stat per file it reads.
  std::optional<std::string> base_path();
  const DirectoryListing* scenery_listing(const std::string& dir_part);
  const std::vector<std::string>& scenery_files(const std::string& pattern);
  std::int16_t scan_file(const std::filesystem::path& path, int east, int north,
                         std::string_view station);

  std::filesystem::path dir_;
  std::string unreadable_;
  SceneryScanState state_;
  int last_shown_ = 0;
  std::string last_unreadable_;  // shown by show_unreadable, while last_shown_ is -1
  double result_ = 0.0;

  struct Stamped {
    std::optional<FileStamp> stamp;
    bool trusted = false;  // settled when taken
    bool still(const std::optional<FileStamp>& now) const { return trusted && now && stamp == now; }
  };
  Stamped dir_stamp_, dat_stamp_;
  std::optional<std::filesystem::path> dat_path_;
  std::optional<std::string> base_;
  bool base_known_ = false;

  std::string dir_part_;
  Stamped search_stamp_;
  std::optional<DirectoryListing> listing_;  // of the scenery directory; reset with base_
  std::string pattern_;
  std::vector<std::string> found_;  // the files matching pattern_, from listing_
  bool found_known_ = false;

  struct Image {
    Stamped stamp;
    std::vector<std::uint8_t> bytes;
  };
  std::map<std::string, Image> images_;  // by path
  std::size_t image_bytes_ = 0;
};

// The scenery base path from "scenery.dat" in `dir` as the lookup reads it: the first 70
// bytes, cut at the first zero byte, line feed or '.'. nullopt when the file cannot be read.
std::optional<std::string> scenery_lookup_base(const std::filesystem::path& dir);

}  // namespace zav
