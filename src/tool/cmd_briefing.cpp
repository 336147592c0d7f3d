// zavtool briefing, map and profile: the printable briefing page of a flight (HTML, and PDF
// through headless Chromium) and its two pictures alone as SVG, from the same route, plan and
// navigation log as the other commands.
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "briefing/briefing_page.hpp"
#include "briefing/chromium_print.hpp"
#include "briefing/map_svg.hpp"
#include "briefing/profile_svg.hpp"
#include "common/shown_name.hpp"
#include "network/airport_line.hpp"
#include "network/node_file.hpp"
#include "network/route_list.hpp"
#include "network/route_points.hpp"
#include "network/route_report.hpp"
#include "simdata/airport_transfer.hpp"
#include "simdata/atc_frequencies.hpp"
#include "simdata/simulator_tables.hpp"
#include "tool/commands.hpp"
#include "tool/flight_setup.hpp"
#include "tool/output_file.hpp"

namespace zavtool {
namespace {

namespace fs = std::filesystem;

// Registers three subcommands whose callbacks run once the parser has filled their shared options.
// All of them check the output path before any simulator file is loaded. The map needs only the
// airport pair and its route, while the briefing and the profile go through plan_flight, which
// also gives the plan and the log. The briefing collects everything in one BriefingInput, partly
// as pointers to locals, writes the page and only then has the browser print that written file.
// The pictures on the page come from the same drawing functions as the single commands.
std::string map_of(const std::string& command, const LoadedRoute& pair,
                   const std::vector<zav::RoutePoint>& points, const std::string& dir) {
  return zav::route_map_svg(points, *pair.built.nodes, *pair.airports, load_projection(command, dir));
}

const char* source_text(const zav::RouteListResult& r) {
  // The source is tested first, so the reversed flag has no effect on the text of a computed
  // route. The results are string literals and can be kept without copying.
  if (r.source == zav::RouteSource::computed) return "Computed";
  return r.reversed ? "Stored (from the other end)" : "Stored";
}

// --- briefing ---

struct BriefingOptions {
  // An empty pdf means that no PDF was asked for; the later steps test for that, or for the
  // browser that was found because of it.
  FlightOptions flight;
  std::string html, pdf, paper = "A4";
};

void run_briefing(const BriefingOptions& o) {
  const std::string cmd = "briefing";
  // The usage checks come before the flight is planned, so a wrong option costs no work and leaves
  // no file behind.
  check_output(cmd, "--html", o.html, o.flight.dir);
  if (!o.pdf.empty()) {
    check_output(cmd, "--pdf", o.pdf, o.flight.dir);
    // The browser prints from the page on disk, so the page cannot go to standard output when a
    // PDF is wanted, and the PDF itself needs a real file too.
    if (o.pdf == "-" || o.html == "-") usage_error(cmd, "--pdf needs --html FILE and a PDF file");
    // The resolved paths are compared, not the typed ones: two spellings of one file would
    // otherwise let the PDF overwrite the page it is printed from.
    if (resolved_output(o.pdf) == resolved_output(o.html))
      usage_error(cmd, "--html and --pdf name the same file");
  }
  zav::Paper paper = zav::Paper::a4;
  if (o.paper == "letter" || o.paper == "Letter" || o.paper == "LETTER")
    paper = zav::Paper::letter;
  else if (o.paper != "A4" && o.paper != "a4")
    usage_error(cmd, "--paper must be A4 or Letter");
  // Found before anything is written, so that a missing browser costs no half-done work.
  std::optional<fs::path> browser;
  // From here on a set browser stands for "print a PDF". Without --pdf it stays empty and no
  // browser is looked for.
  if (!o.pdf.empty()) {
    std::string error;
    browser = zav::find_chromium(std::getenv(zav::kChromiumVariable), std::getenv("PATH"), error);
    if (!browser) command_failed(cmd, error, 1);
  }

  const PlannedFlight f = plan_flight(cmd, o.flight);
  const zav::RouteLegTable& table = *f.pair.built.table;
  zav::BriefingInput in;
  // An airport without a text line gives an empty string here instead of ending the command.
  in.departure_line =
      std::string(zav::airport_text_line(*f.pair.airports, f.pair.departure).value_or(""));
  in.destination_line =
      std::string(zav::airport_text_line(*f.pair.airports, f.pair.destination).value_or(""));
  // The input holds the addresses of the request, the plan, the route table and the log, so f has
  // to live until briefing_page has returned.
  in.request = &f.request;
  in.plan = &f.plan;
  in.limit300 = o.flight.limit300;
  in.route = &table;
  in.route_source = source_text(f.pair.built.result);
  in.points = zav::route_points(f.flown, load_projection("briefing", o.flight.dir));
  in.speed_level = zav::route_speed_level(f.plan.true_airspeed, f.plan.level);
  in.log = &f.log;
  in.paper = paper;

  // The ATC frequencies, as the route list shows them after the route.
  zav::SimulatorTables simulator(o.flight.dir);
  // Declared outside the branch that fills it because in.atc points to it: inside the else block
  // it would be gone before the page is built.
  zav::AtcReportData atc;
  // Unreadable simulator tables do not stop the briefing. The reason goes into atc_note, in.atc is
  // not set, and the rest of the page is still made.
  if (const int r = simulator.open_simulator_tables(); r != 0) {
    in.atc_note = std::string("Not available: ") + zav::simulator_tables_failure(r) + ".";
  } else {
    zav::AtcFrequencyData data{};
    zav::SceneryLookup& scenery = simulator.scenery;
    // Along the route from airport to airport.
    std::vector<zav::AtcRoutePoint> points;
    for (const zav::RouteLeg& leg : f.flown.rows) points.push_back({leg.north, leg.east});
    if (zav::atc_frequency_fill(data, simulator.airports, simulator.centres, f.pair.departure,
                                f.pair.destination, f.request.departure_text,
                                f.request.destination_text, points,
                                [&](int e, int n) {
                                  // The lookup doubles as a probe: after each call it asks the
                                  // scenery for a file it could not read and keeps the first name
                                  // reported. That name is acted on at the very end of this
                                  // function, after the page is out.
                                  const double v = scenery.lookup_variation(e, n);
                                  if (in.atc_unreadable.empty())
                                    in.atc_unreadable = zav::shown_name(scenery.unreadable());
                                  return v;
                                })) {
      atc = zav::atc_report_data(data);
      in.atc = &atc;
      // The centres are worked out only when the frequencies could be filled, from the same
      // points, so the two lists describe the same path.
      in.centres = zav::atc_centres_crossed(simulator.airports, simulator.centres, points);
    } else {
      in.atc_note = "Not available: the simulator's tables hold the 26 primary airports only.";
    }
  }
  in.map_svg = map_of("briefing", f.pair, in.points, o.flight.dir);
  in.profile_svg = zav::flight_profile_svg(f.flown.legs(), f.plan, f.log);

  // Has to come before the printing step, which reads this file.
  write_output(cmd, o.html, zav::briefing_page(in));
  if (browser) {
    const zav::PdfPrintResult printed = zav::print_page_to_pdf(*browser, o.html, o.pdf);
    // A signal that arrived during printing is passed on to this process. The default action is
    // restored first, so that raise ends the program by that signal and the caller sees the real
    // cause, not an ordinary exit status.
    if (printed.signal) {  // the browser and its files are gone: the program ends as asked
      std::cerr << "zavtool " << cmd << ": " << printed.error << "\n";
      std::signal(printed.signal, SIG_DFL);
      std::raise(printed.signal);
    }
    if (!printed.ok) command_failed(cmd, printed.error, 1);
    say_written(cmd, o.pdf);
  }
  // The page is whole but for the runway headings, and says so; the run still did not succeed.
  if (!in.atc_unreadable.empty())
    command_failed(cmd,
                   "cannot read " + in.atc_unreadable +
                       ": the magnetic variation, and so the runway headings, are unknown",
                   1);
}

// --- map ---

struct MapOptions {
  std::string departure, destination, dir = ".", svg;
};

void run_map(const MapOptions& o) {
  // Checked before the route is loaded, so a bad path is reported first.
  check_output("map", "--svg", o.svg, o.dir);
  const LoadedRoute pair = route_pair("map", o.dir, o.departure, o.destination);
  // The flown route runs from airport to airport, built from the route table and the two airports.
  // No plan or log is needed, which is why the command takes no flight options.
  const zav::FlownRoute flown =
      zav::flown_route(*pair.built.table, *pair.airports, pair.departure, pair.destination);
  write_output("map", o.svg,
               map_of("map", pair, zav::route_points(flown, load_projection("map", o.dir)), o.dir));
}

// --- profile ---

struct ProfileOptions {
  FlightOptions flight;
  std::string svg;
};

void run_profile(const ProfileOptions& o) {
  check_output("profile", "--svg", o.svg, o.flight.dir);
  const PlannedFlight f = plan_flight("profile", o.flight);
  // Same call and same inputs as for the briefing, so equal flight options give the same picture
  // in both places.
  write_output("profile", o.svg, zav::flight_profile_svg(f.flown.legs(), f.plan, f.log));
}

}  // namespace

void register_briefing(CLI::App& app) {
  auto opts = std::make_shared<BriefingOptions>();
  auto* cmd = app.add_subcommand(
      "briefing",
      "Printable briefing page of a flight: route, ATC frequencies, log, fuel, map and profile");
  add_flight_options(cmd, opts->flight);
  cmd->add_option("--html", opts->html, "the page to write (- for standard output)")->required();
  cmd->add_option("--pdf", opts->pdf, "also print the page to this PDF (headless Chromium)");
  cmd->add_option("--paper", opts->paper, "page size for printing: A4 (default) or Letter");
  add_quiet_flag(cmd);
  // The lambda holds its own share of the options. They are filled during parsing, long after this
  // function has returned, so a reference to the local pointer would dangle.
  cmd->callback([opts] { run_briefing(*opts); });
}

void register_map(CLI::App& app) {
  auto opts = std::make_shared<MapOptions>();
  auto* cmd = app.add_subcommand("map", "The route map of a flight as SVG");
  cmd->add_option("DEP", opts->departure, "departure airport: code or index")->required();
  cmd->add_option("DEST", opts->destination, "destination airport: code or index")->required();
  cmd->add_option("--svg", opts->svg, "the SVG file to write (- for standard output)")->required();
  cmd->add_option("--dir", opts->dir, "simulator directory (default: the current one)");
  add_quiet_flag(cmd);
  cmd->callback([opts] { run_map(*opts); });
}

void register_profile(CLI::App& app) {
  auto opts = std::make_shared<ProfileOptions>();
  auto* cmd = app.add_subcommand("profile", "The vertical profile of a flight as SVG");
  add_flight_options(cmd, opts->flight);
  cmd->add_option("--svg", opts->svg, "the SVG file to write (- for standard output)")->required();
  add_quiet_flag(cmd);
  cmd->callback([opts] { run_profile(*opts); });
}

}  // namespace zavtool
