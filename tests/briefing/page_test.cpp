// The briefing page as text: its sections, its policy against any load, names from the files
// escaped and in UTF-8, and the escaping itself.
#include <gtest/gtest.h>

#include "careers/units.hpp"

#include <string>

#include "briefing/briefing_page.hpp"
#include "briefing/markup.hpp"
#include "navlog/route_fixture.hpp"

namespace {

using zav::test::route_of;

// Each helper returns finished text and is compared whole. An ampersand is escaped even when it
// already starts an entity, so "&amp;" becomes "&amp;amp;" and input is not taken for ready
// markup. Control bytes such as 0x01 and 0x7F are replaced by U+FFFD, three bytes in UTF-8, not
// dropped.
TEST(Markup, EscapesWhatMarkupWouldReadAndTurnsCodePage437IntoUtf8) {
  struct Case {
    std::string in, escaped;
  } cases[] = {
      {"plain", "plain"},
      {"a<b>&\"c'", "a&lt;b&gt;&amp;&quot;c&#39;"},
      {"&amp;", "&amp;amp;"},
      {std::string("x\x01y\x7f", 4), "x\xEF\xBF\xBDy\xEF\xBF\xBD"},
  };
  for (const Case& c : cases) EXPECT_EQ(zav::markup_escape(c.in), c.escaped) << c.in;
  // One call turns the code page byte into UTF-8, escapes the bracket and cuts the trailing
  // blanks.
  EXPECT_EQ(zav::markup_name("M\x81nchen<  "), "M\xC3\xBCnchen&lt;");  // CP437 0x81 is u-umlaut
  // Plain formatting to two places would give "-0.00"; a value that rounds to zero must lose its
  // sign, while -12.345 below keeps it.
  EXPECT_EQ(zav::markup_number(-0.001, 2), "0.00");
  // 0.0 / 0.0 is NaN, which has no digits to print; the page gets zero with the decimals asked
  // for.
  EXPECT_EQ(zav::markup_number(0.0 / 0.0, 1), "0.0");
  EXPECT_EQ(zav::markup_number(-12.345, 1), "-12.3");
}

// A complete input for briefing_page over a route of three points. GoogleTest builds a new fixture
// for each test, so a test may change the request or the input without touching the others.
struct Page : ::testing::Test {
  // The middle name is split into two literals because D is a hex digit: written together, "\x81D"
  // would be read as one escape. The brackets in J<5> are there for the escaping checks.
  std::unique_ptr<zav::RouteLegTable> route = route_of({{"AAA", "J<5>", 90, 500, 0},
                                                        {"M\x81"
                                                         "D",
                                                         "", 90, 500, 11450},
                                                        {"BBB", "", 0, 0}});
  zav::FlightPlanRequest request{};
  zav::FlightPlanResult plan{};
  zav::NavigationLog log;
  zav::BriefingInput in;
  Page() {
    request.aircraft_type = 0;
    request.payload_lb = 30000;
    // The request must be filled before this call, and the log below needs the finished plan, so
    // the order of these steps matters.
    plan = *zav::navigation_plan(*route, request, 330, false);
    log = zav::navigation_log(*route, request, plan, nullptr);
    // The airport name carries brackets and an ampersand, and the destination a CP437 byte, so
    // both lines show whether text from the files is converted on its way to the page.
    in.departure_line = "AAA Alpha <Intl> & Co) 09 27; - 16384 16384 0";
    in.destination_line = "BBB B\x81rg) 09; - 16384 23530 0";
    // The input keeps pointers to the fixture's own members. A later change to the request
    // therefore shows in the next briefing_page call, while the plan and log stay as computed
    // here.
    in.request = &request;
    in.plan = &plan;
    in.route = route.get();
    in.route_source = "Stored";
    in.points = zav::route_points(*route, zav::ProjectionParameters{});
    in.log = &log;
    in.atc_note = "Not available: no tables.";
    in.map_svg = "<svg id=\"route-map\"></svg>\n";
    in.profile_svg = "<svg id=\"flight-profile\"></svg>\n";
  }
};

TEST_F(Page, HoldsEverySectionAndLoadsNothing) {
  const std::string html = zav::briefing_page(in);
  // The needle stops after the id's closing quote, so a section may carry further attributes.
  for (const char* id : {"flight", "route", "atc", "navlog", "fuel", "map", "profile"})
    EXPECT_NE(html.find(std::string("<section id=\"") + id + "\""), std::string::npos) << id;
  // The policy refuses every load and allows only inline styles. Its "default-src 'none'" has a
  // blank after "src", so it does not trip the search for "src=" below.
  EXPECT_NE(html.find("<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
                      "style-src 'unsafe-inline';"),
            std::string::npos);
  // No element that fetches, no reference out of the page.
  for (const char* fetch :
       {"<script", "<link", "<img", "<iframe", "src=", "href=", "url(", "@import"})
    EXPECT_EQ(html.find(fetch), std::string::npos) << fetch;
  // The fixture leaves the paper unset, so this is the default size; letter has to be chosen.
  EXPECT_NE(html.find("@page { size: A4;"), std::string::npos);
  in.paper = zav::Paper::letter;
  EXPECT_NE(zav::briefing_page(in).find("@page { size: letter;"), std::string::npos);
}

// Layers typed in feet are kept in whole metres (3.28 ft each); the page gives back the feet typed.
TEST_F(Page, WindLayersInTheFeetTheyWereGivenIn) {
  struct Case {
    int lower_ft, upper_ft;
    const char* shown;
  };
  // Metres are cut, not rounded: 20,000 / 3.28 = 6,097.6 gives 6,097, and 6,097 x 3.28 is only
  // 19,998 ft, yet 20,000 must be shown. The last case keeps the repair fine enough: 3,051 m is
  // 10,007 ft and must read 10,010, so rounding to hundreds would fail.
  const Case cases[] = {{20000, 40000, "between 20,000 and 40,000 ft (6,097-12,195 m)"},
                        {0, 45000, "between 0 and 45,000 ft (0-13,719 m)"},
                        {10000, 10010, "between 10,000 and 10,010 ft (3,048-3,051 m)"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    // Only the request changes here; the page reads the layer through the input's pointer, without
    // a new plan or log.
    request.route_weather.wind[0] = {zav::degrees_to_heading(270), 40,
                                     zav::feet_to_metres(c.lower_ft), zav::feet_to_metres(c.upper_ft)};
    EXPECT_NE(zav::briefing_page(in).find(std::string("270\xC2\xB0 / 40 kt ") + c.shown),
              std::string::npos)
        << zav::briefing_page(in);
  }
}

TEST_F(Page, NamesFromTheFilesAreEscapedText) {
  const std::string html = zav::briefing_page(in);
  EXPECT_NE(html.find("Alpha &lt;Intl&gt; &amp; Co)"), std::string::npos);
  EXPECT_NE(html.find("B\xC3\xBCrg)"), std::string::npos);
  // The needle spans two neighbouring cells, so it fixes their order as well as the escaping.
  EXPECT_NE(html.find("<td>J&lt;5&gt;</td><td>AAA</td>"), std::string::npos);
  EXPECT_NE(html.find("<td>M\xC3\xBC"
                      "D</td>"),
            std::string::npos);
  // One escaped copy is not enough: the raw form must be absent from the whole page, whichever
  // section prints the name.
  EXPECT_EQ(html.find("<Intl>"), std::string::npos);
  EXPECT_EQ(html.find("J<5>"), std::string::npos);
}

TEST_F(Page, TablesFollowTheRouteLogAndPlan) {
  const std::string html = zav::briefing_page(in);
  // Counts matches by restarting the search one character after the last hit; npos ends the loop
  // before it is incremented.
  auto count = [&](const std::string& s) {
    std::size_t n = 0;
    for (std::size_t at = 0; (at = html.find(s, at)) != std::string::npos; ++at) ++n;
    return n;
  };
  EXPECT_EQ(count("<tr class=\"route-row\">"), 3u);
  EXPECT_EQ(count("<tr class=\"navlog-row\">"), log.rows.size());
  EXPECT_EQ(count("<tr class=\"phase\">"), 7u);
  // Frequencies are whole hundredths of a MHz: 11450 is printed as 114.50, always with two
  // decimals.
  EXPECT_NE(html.find("<td class=\"n\">114.50</td>"), std::string::npos);
  EXPECT_NE(html.find("Not available: no tables."), std::string::npos);
  // The log's block time and fuel, the planner's beside the one that differs, and the log's
  // line that says so.
  EXPECT_NE(html.find("<tr><th>Block fuel</th><td>18,522 lb (reserve 5,000 lb)</td></tr>"),
            std::string::npos)
      << html;
  // The planner's figure is added in brackets only where it differs: 2:32 against 2:31 here, but
  // the same 18,522 lb on both sides leaves the fuel row without one.
  EXPECT_NE(html.find("<tr><th>Block time</th><td>2:32 (fuel planner 2:31)</td></tr>"),
            std::string::npos);
  EXPECT_NE(html.find("<p class=\"planner-note\">Leg by leg 2:32, 18,522 lb; fuel planner (one "
                      "mean course) 2:31, 18,522 lb.</p>"),
            std::string::npos);
  // The route string, with the speed and level after the departure.
  in.speed_level = "N0442F330";
  // The string goes from the airway straight to BBB; the middle point is not in it, though it has
  // its own row in the route table.
  EXPECT_NE(zav::briefing_page(in).find("<p class=\"route-string\">AAA N0442F330 J&lt;5&gt; BBB</p>"),
            std::string::npos);

  // The first of the five departure frequencies is the tower's, 12700, shown as 127.00. The input
  // takes only the address, so this object must outlive the calls below.
  zav::AtcReportData atc;
  atc.departure = {12700, 12110, 12160, 11810, 11905};
  atc.enroute.push_back({"Centre <1>", 13055});
  in.atc = &atc;
  const std::string with_atc = zav::briefing_page(in);
  EXPECT_NE(with_atc.find("<tr><td>Tower</td><td class=\"n\">127.00</td></tr>"), std::string::npos);
  // Without the centres crossed, the ATC list's rows; with them, each centre once with its
  // sectors.
  EXPECT_NE(with_atc.find("<tr class=\"centre-row\"><td>Centre &lt;1&gt;</td><td></td><td "
                          "class=\"n\">130.55</td></tr>"),
            std::string::npos);
  // From here the input holds both sources of centres. A centre's name stands in its first row
  // only, so Rostava's second sector has an empty name cell.
  in.centres = {{"Rostava", {{1, 12285}, {2, 12320}}}, {"Umbrisa", {{4, 12530}}}};
  const std::string crossed = zav::briefing_page(in);
  EXPECT_NE(crossed.find("<tr class=\"centre-row\"><td>Rostava</td><td>1</td><td class=\"n\">"
                         "122.85</td></tr>\n<tr class=\"centre-row\"><td></td><td>2</td><td "
                         "class=\"n\">123.20</td></tr>\n<tr class=\"centre-row\"><td>Umbrisa</td>"
                         "<td>4</td><td class=\"n\">125.30</td></tr>"),
            std::string::npos)
      << crossed;
  // The crossed centres replace the ATC list's rows and are not added to them, even though the ATC
  // data is still set.
  EXPECT_EQ(crossed.find("Centre &lt;1&gt;"), std::string::npos);
}

// A scenery file the ATC lookups could not read: the runway headings are left blank and the
// section names the file; with every file read they are there and nothing is said.
TEST_F(Page, AtcRunwayHeadingsGoWhenTheVariationIsUnknown) {
  zav::AtcReportData atc;
  atc.runways.push_back({"27L", 11830, 268.5f});
  in.atc = &atc;
  // The empty name means that every file was read. The other has brackets, so the notice is
  // checked for escaping too.
  for (const std::string unreadable : {"", "AREA<1>.SCN"}) {
    in.atc_unreadable = unreadable;
    const std::string html = zav::briefing_page(in);
    // The checks look inside this section alone, since the same digits could stand elsewhere on
    // the page. If the section is missing, the second search starts at npos and also fails, so the
    // one assertion covers both.
    const std::size_t atc_at = html.find("<section id=\"atc\""), end = html.find("</section>", atc_at);
    ASSERT_NE(end, std::string::npos);
    const std::string section = html.substr(atc_at, end - atc_at);
    // Comparing two truth values tests both directions: the heading must be there when all was
    // read and gone when it was not.
    EXPECT_EQ(section.find("268.50") != std::string::npos, unreadable.empty()) << section;
    // The runway and its frequency stay in the row; the heading cell is emptied, not removed,
    // which keeps the columns in line.
    EXPECT_EQ(section.find("<td>27L</td><td class=\"n\">118.30</td><td class=\"n\"></td>") !=
                  std::string::npos,
              !unreadable.empty())
        << section;
    EXPECT_EQ(section.find("Runway headings not known: AREA&lt;1&gt;.SCN could not be read") !=
                  std::string::npos,
              !unreadable.empty())
        << section;
  }
}

}  // namespace
