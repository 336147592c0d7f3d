// Writes the seed corpora of the harnesses from the demo simulator directory (and the
// resource library): make_corpora RESOURCE-FOLDER OUT-FOLDER. Run by fuzz/make_corpora.sh;
// the result is kept in fuzz/corpus/.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "kit/resources.hpp"
#include "simdata/airport_transfer.hpp"
#include "simdata/executable_layout.hpp"
#include "simdata/geo_text.hpp"
#include "simdata/projection.hpp"
#include "simdata/simulator_tables.hpp"
#include "tool/demo_directory.hpp"

namespace fs = std::filesystem;
using Bytes = std::string;

namespace {

// Builds a demo simulator directory in the temp folder, cuts its files into the input layout each
// harness reads, and stores every input through seed() as out_root/harness/name. main must set
// out_root from its second argument before the first seed() call. The demo directory has to stay
// until the tables, the export file and the projection record have been read from it, and is
// removed at the end. Where an input starts with extra bytes, those are the bytes the harness
// takes off the front to choose a mode, a position or a split, so a change to a harness's decoding
// needs the same change here.
fs::path out_root;

// Creates the harness folder on first use. An existing seed of the same name is overwritten, and
// binary mode keeps NULs and line ends as they are.
void seed(const std::string& harness, const std::string& name, const Bytes& bytes) {
  const fs::path dir = out_root / harness;
  fs::create_directories(dir);
  std::ofstream(dir / name, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

// Joins the words with single NULs and adds none at the end, because argument_words pushes the
// last word itself and a trailing NUL would become an extra empty argument. The first word must
// not be empty, as its separator would be lost.
Bytes words(std::initializer_list<std::string> w) {
  Bytes b;
  for (const auto& s : w) b += (b.empty() ? "" : std::string(1, '\0')) + s;
  return b;
}

// Low byte first: 4096 (0x1000) becomes 00 10. Bits above the sixteenth are dropped.
Bytes u16(unsigned v) { return Bytes{char(v & 0xFF), char(v >> 8)}; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_corpora RESOURCE-FOLDER OUT-FOLDER\n");
    return 2;
  }
  out_root = argv[2];
  const fs::path demo = fs::temp_directory_path() / "zavfuzz-demo";
  // The error returns below leave the directory behind, so a stale one may exist here.
  fs::remove_all(demo);
  const auto written = zavtool::demo::write_demo_directory(demo, true);
  if (!written.ok) {
    std::fprintf(stderr, "make_corpora: %s\n", written.error.c_str());
    return 1;
  }
  std::map<std::string, Bytes> f;
  // The map sorts by name, which keeps the demo-0, demo-1 numbering of the scenery seeds
  // independent of the order in which the files were written. at() throws if a file is absent.
  for (const auto& file : written.files) f[file.name] = Bytes(file.bytes.begin(), file.bytes.end());

  seed("airport_table", "demo-airport.zav", f.at("airport.zav"));
  // The leading byte is the length of scenery.dat, at which the harness splits its input. One byte
  // holds it, so the file must stay below 256 bytes.
  seed("scenery_dat", "demo", Bytes(1, char(f.at("scenery.dat").size())) + f.at("scenery.dat") + f.at("latlon.bin"));
  seed("journal", "pair", ".zav-save-BBBBBB\tZAV.EXE\n.zav-save-AAAAAA\tFOREIGN.ZAV\n");
  seed("journal", "lock", ".zav-save-AAAAAA\tFOREIGN.ZAV\n.zav-save-BBBBBB\tzavutil.lck\n");
  seed("journal", "pilot", ".zav-save-AAAAAA\tDEMO.LOG\n");
  seed("career", "demo-career", f.at("career.zav").substr(2));
  seed("pilot", "demo-car", "\x01" + f.at("DEMO.CAR"));
  // Bytes(1, '\0') is needed for a zero byte, since a "\0" literal would be taken as an empty C
  // string and add nothing.
  seed("pilot", "demo-log", Bytes(1, '\0') + f.at("DEMO.LOG"));
  seed("nodes", "demo-nodes.bin", f.at("nodes.bin"));
  seed("routes", "demo-routes.bin", f.at("routes.bin"));

  int n = 0;
  for (const auto& [name, bytes] : f) {
    if (name.rfind("SCENERY/", 0) != 0) continue;
    // Position 0/0 (the bias is added by the harness) and the file; with and without a station.
    seed("scenery", "demo-" + std::to_string(n), Bytes(4, '\0') + Bytes(1, char(n & 1)) + bytes);
    // The bytes in harness order: the file name index (taken modulo five, so 6 picks WORLD.SP1),
    // four zero bytes for the position, the pattern "*" with the NUL that ends it, then the file's
    // content.
    seed("scenery_scan", "demo-" + std::to_string(n), Bytes(1, char(n)) + Bytes(4, '\0') + "*" + Bytes(1, '\0') + bytes);
    ++n;
  }

  zav::SimulatorTables tables(demo);
  if (tables.open_simulator_tables() != 0) {
    std::fprintf(stderr, "make_corpora: the demo ZAV.EXE does not read\n");
    return 1;
  }
  // The export goes into the demo directory, so the final remove_all takes it away too.
  zav::export_tables_to(demo / "export.dat", tables.airports, tables.centres);
  std::ifstream in(demo / "export.dat", std::ios::binary);
  seed("export_file", "demo-export", Bytes(std::istreambuf_iterator<char>(in), {}));
  const zav::ExecutableLayout& L = zav::executable_layout(tables.build());
  const Bytes& exe = f.at("ZAV.EXE");
  // substr gives fewer than 4096 bytes when the table lies near the end of the file, so the seed
  // below stores the real size of the region.
  const Bytes region = exe.substr(L.second_position_table, 4096);
  seed("simtables", "demo", Bytes(1, char(tables.build())) + u16(unsigned(region.size())) + u16(0) + region + f.at("FOREIGN.ZAV"));

  zav::ProjectionParameters p{};
  zav::load_projection_parameters(p, demo);
  for (int k = 0; k < 4; ++k) {
    const zav::PrimaryAirport& a = tables.airports[k];
    zav::GeoAngle lat, lon;
    // The returned letter h is used for the longitude text; the latitude is written with a fixed
    // N.
    const char h = zav::grid_to_geographic(p, lat, lon, {a.first_position.north, a.first_position.east});
    seed("geo_text", "lat-" + std::to_string(k), Bytes(1, '\0') + zav::format_geo_text(lat, 'N'));
    seed("geo_text", "lon-" + std::to_string(k), "\x01" + zav::format_geo_text(lon, h));
  }
  // The literal is split because "\x0187" would be read as one hex escape.
  seed("geo_text", "colons", "\x01" "87:49:3.5W");

  for (const auto& entry : fs::directory_iterator(argv[1])) {
    std::ifstream toml(entry.path(), std::ios::binary);
    const Bytes text(std::istreambuf_iterator<char>(toml), {});
    seed("resources", entry.path().filename().string(), text);
    zav::kit::ResourceLibrary lib;
    // A text the library refuses has already been kept as a resources seed; just its messages are
    // skipped.
    if (!zav::kit::LoadLibraryText(lib, text, entry.path().string(), nullptr)) continue;
    // Messages without a percent sign are passed over. The leading byte keeps the low eight bits
    // of the number, so message 300 starts with 44.
    for (const auto& [number, message] : lib.messages)
      if (message.find('%') != std::string::npos)
        seed("message_format", "message-" + std::to_string(number), Bytes(1, char(number)) + message);
  }

  seed("key_script", "menu", "Down Down Enter \"anna\" Tab F10 Esc # leave\nkey:12 mouse:1:3:10 \"y\"\n");
  seed("field_value", "i16", Bytes{3, 6, 3, 10} + "-123");
  seed("field_value", "f32", Bytes{6, 8, 0, 0} + "29,92");
  seed("field_value", "date", Bytes{10, 10, 0, 0} + "2026-02-29");
  seed("field_value", "time", Bytes{11, 8, 0, 0} + "13:45:10");
  seed("zavutil_args", "destination", words({"report.txt", "/nff"}));
  // The leading "--" matters: the harness accepts a destination that begins with "--" only after
  // such a word.
  seed("zavutil_args", "options", words({"--", "--report", "-h", "--version"}));
  seed("zavtool_args", "plan", words({"plan", "--type", "B737", "--distance", "1000", "--payload", "30000",
                                      "--wind", "270/50/20000-40000", "--json"}));
  seed("zavtool_args", "convert", words({"convert", "--north", "16484", "--east", "16584"}));
  seed("zavtool_args", "variation", words({"variation", "16384", "16384", "--station", "VOR"}));
  seed("zavtool_args", "route", words({"route", "CRV", "MRS", "--json"}));
  fs::remove_all(demo);
  return 0;
}
