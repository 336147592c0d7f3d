// The bytes of every file of the demo simulator directory, made from the demo world with the
// program's own record types and writers.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "network/node_file.hpp"
#include "simdata/airport_table.hpp"

namespace zavtool::demo {

// Variation in degrees at a biased position, for an aid or an area (the route editor's lookup).
// Spelt out here: the network's and the scenery walker's headers cannot share a file.
using VariationFn =
    std::function<double(int east_shown, int north_shown, const zav::NodeRecord* station)>;

struct DemoFile {
  std::string name;  // relative to the directory, "/" between parts
  std::vector<std::uint8_t> bytes;
};

inline constexpr int kDemoBuild = 2;  // the build of "ZAV.EXE" the demo holds
inline constexpr const char* kPilot = "DEMO";
inline constexpr const char* kSceneryBase = "SCENERY\\DEMO";

// "airport.zav" with CR LF line ends, and the table the program reads from it.
std::string airport_text();
zav::AirportTable airport_table();

// Scenery files in the order the lookup reads them, and the variation they give, asked as the
// route editor asks (the station's own value for an aid).
std::vector<DemoFile> scenery_files();
VariationFn scenery_variation(const std::vector<DemoFile>& files);

// The route file: stored routes whose courses are the checked courses, entry 0 for the pairs to
// compute, 0xFFFF for the pairs without a route. Empty on failure, with the reason.
std::vector<std::uint8_t> routes_image(const zav::NodeTable& nodes, const VariationFn& variation,
                                       std::string& error);

std::vector<std::uint8_t> career_image();
std::vector<std::uint8_t> pilot_log_image();
std::vector<std::uint8_t> pilot_summary_image();

std::vector<std::uint8_t> latlon_image();
std::string scenery_dat();
// "ZAV.EXE" and "FOREIGN.ZAV"; false with the reason when the tables do not fit.
bool simulator_images(std::vector<std::uint8_t>& exe, std::vector<std::uint8_t>& foreign,
                      std::string& error);

// Every file of the directory; empty with the reason on failure.
std::vector<DemoFile> demo_directory_files(std::string& error);

}  // namespace zavtool::demo
