// Checks of the simulator's executable and its string file: a known build, tables inside the
// file, primary airports that match the airport database, centres tied to an airport, and
// foreign-name entries inside "FOREIGN.ZAV".
#include <algorithm>
#include <cstring>

#include "common/le.hpp"
#include "simdata/executable_layout.hpp"
#include "simdata/foreign_names.hpp"
#include "simdata/sim_tables_image.hpp"
#include "tool/check_report.hpp"

namespace zavtool::check {
namespace {

// Size by the DOS executable header: the word at 4 counts 512-byte pages, the word at 2 the bytes
// used in the last one, where 0 means a full page. Three pages with 100 bytes in the last give
// 1536 - 412 = 1124. With no pages nothing is subtracted, as the unsigned result would wrap. The
// caller must have at least 6 bytes.
std::size_t declared_size(std::span<const std::uint8_t> h) {
  const std::size_t last = zav::get_u16(h.data() + 2), pages = zav::get_u16(h.data() + 4);
  return pages * 512 - (last == 0 || pages == 0 ? 0 : 512 - last);
}

// The end of the last table of the layout.
std::size_t tables_end(const zav::ExecutableLayout& L) {
  // Each line is the offset of a table plus its length; the 52 bytes of the runway address table,
  // for instance, are 26 two-byte words. A table added to the layout needs its line here, or a
  // file that ends inside it would get past the size test below.
  const std::size_t ends[] = {L.first_position_table + 260u,
                              L.second_position_table + 260u,
                              L.runway_area + L.runway_area_size(),
                              L.runway_address_table + 52u,
                              L.height_table + 52u,
                              L.frequency_4_table + 52u,
                              L.frequency_5_table + 52u,
                              L.frequency_1_table + 52u,
                              L.frequency_2_table + 52u,
                              L.frequency_3_table + 52u,
                              L.code_table + 78u,
                              L.name_address_table + 52u,
                              L.name_area + L.name_area_size(),
                              L.centre_table + 100u,
                              L.centre_name_table + 20u};
  // The largest end is taken, so the tables may lie in any order in a build.
  return *std::max_element(std::begin(ends), std::end(ends));
}

// The code may fill its three bytes with no zero behind it, so the length is bounded by strnlen.
std::string airport_name(int k, const zav::PrimaryAirport& a) {
  return "primary airport " + std::to_string(k) + " (" + std::string(a.code, strnlen(a.code, 3)) +
         ")";
}

}  // namespace

// The string file is examined first, on its own. The executable is then read through the table
// layout of its build, with the strings at hand for the airports.
void check_simulator_files(CheckContext& ctx, std::vector<FileReport>& out) {
  std::optional<std::vector<std::uint8_t>> exe_bytes, foreign_bytes;
  // Both files are opened before either is checked, because reading the primary airports from the
  // executable also takes the bytes of the string file.
  FileReport exe = open_report(ctx.dir, "", "ZAV.EXE", exe_bytes, ctx.names());
  FileReport foreign = open_report(ctx.dir, "", "FOREIGN.ZAV", foreign_bytes, ctx.names());

  if (foreign_bytes) {
    const auto& f = *foreign_bytes;
    const std::size_t size = f.size();
    std::uint16_t length = 0, table_end = 0;
    // The second word ends at byte 6, so a file shorter than that fails here and nothing else in
    // it is read.
    const bool header = zav::read_u16(f, 0, length) && zav::read_u16(f, 4, table_end);
    if (!header) {
      foreign.problem("header", "shorter than its 6-byte header");
    } else {
      // Entries of 0xFF00 and more are unused slots.
      foreign.records = 0;
      // Bounded by the table's stated end and by the real size, whichever is smaller, so a wrong
      // end word cannot lead the loop outside the file. The + 2 makes sure a whole word is left.
      for (std::size_t at = zav::foreign_table_start;
           at + 2 <= std::min<std::size_t>(table_end, size); at += 2)
        foreign.records += zav::get_u16(f.data() + at) < 0xFF00 ? 1 : 0;
      foreign.unit = "strings";
      if (length != size)
        foreign.problem("header", "length word " + std::to_string(length) +
                                      " differs from the file size " + std::to_string(size) +
                                      "; saving the names refuses the file");
      if (size > zav::foreign_file_max)
        foreign.problem("file", "longer than the 50000 bytes the simulator reads");
      // The airport entries are two bytes each, so the table has to reach at least this far, and
      // no further than the end of the file.
      const std::size_t needed = zav::foreign_airport_entries + 2 * zav::primary_airport_count;
      if (table_end < needed || table_end > size)
        foreign.problem("header", "the string table ends at " + std::to_string(table_end) +
                                      ", which does not hold the airport entries (up to " +
                                      std::to_string(needed) + ") inside the file");
      // Runs even when the table's end was reported above, so the names are checked as far as the
      // file goes.
      for (int k = 0; k < zav::primary_airport_count; ++k) {
        const std::size_t at = zav::foreign_airport_entries + 2 * std::size_t(k);
        std::uint16_t off;
        // The entries follow one another, so once one lies outside the file the later ones do too.
        if (!zav::read_u16(f, at, off)) break;
        const std::string rec = "entry " + std::to_string(at) + " (airport " + std::to_string(k) +
                                " " + ctx.code(k) + ")";
        // In a file of up to 50000 bytes an entry marked unused is caught here as well, since
        // 0xFF00 is 65280. Past this test at least one byte is left for the search for the closing
        // zero.
        if (off >= size)
          foreign.problem(rec, "names offset " + std::to_string(off) +
                                   ", past the end of the file (" + std::to_string(size) +
                                   " bytes)");
        else if (!std::memchr(f.data() + off, 0, size - off))
          foreign.problem(
              rec, "the name at offset " + std::to_string(off) + " runs to the end of the file");
      }
    }
  }

  if (exe_bytes) {
    const auto& img = *exe_bytes;
    // Taking the first bytes of a span needs that many to be there, so a file shorter than the
    // header gets -1 directly and is reported like an unknown build.
    const int build = img.size() >= zav::executable_header_size
                          ? zav::recognise_build(std::span<const std::uint8_t>(img).first(
                                zav::executable_header_size))
                          : -1;
    if (build < 0) {
      exe.problem("header",
                  "unknown executable build: the first 32 bytes match none of the known builds");
    } else {
      exe.notes.push_back("build " + std::to_string(build));
      const zav::ExecutableLayout& L = zav::executable_layout(build);
      // A difference is only a note; whether the tables can be read is decided by the next test.
      if (declared_size(img) != img.size())
        exe.notes.push_back("the header gives " + std::to_string(declared_size(img)) +
                            " bytes, the file has " + std::to_string(img.size()));
      // Guards everything below, which reads at fixed offsets of the layout. If the file ends too
      // early no airports are counted and `records` stays -1.
      if (img.size() < tables_end(L)) {
        exe.problem("file", "ends at " + std::to_string(img.size()) +
                                ", before the end of the tables at " +
                                std::to_string(tables_end(L)));
      } else {
        exe.records = zav::primary_airport_count;
        exe.unit = "primary airports";
        // Filled by the loop and then handed to read_centres_image, so the centres have to come
        // after it.
        zav::PrimaryAirports airports{};
        // Takes the place of a string file that could not be read, so the airports are still read
        // and checked from the executable.
        const std::vector<std::uint8_t> none;
        for (int k = 0; k < zav::primary_airport_count; ++k) {
          zav::PrimaryAirport& a = airports[std::size_t(k)];
          zav::read_primary_airport_image(L, img,
                                          foreign_bytes
                                              ? std::span<const std::uint8_t>(*foreign_bytes)
                                              : std::span<const std::uint8_t>(none),
                                          k, a);
          const std::string rec = airport_name(k, a);
          const std::string code = ctx.code(k);
          // Compared only where the database has this line; otherwise code() returns "?" and each
          // airport would be reported as different.
          if (ctx.airports && k < ctx.airport_lines &&
              std::string(a.code, strnlen(a.code, 3)) != code)
            exe.problem(rec, "code differs from " + code + ", airport " + std::to_string(k) +
                                 " of airport.zav");
          // The end address is the first one outside the area, so a name address equal to it is
          // already wrong.
          if (a.name_address < L.name_area_address || a.name_address >= L.name_area_end)
            exe.problem(rec,
                        "name address " + hex16(a.name_address) + " lies outside the name area");
          std::uint16_t runway_address = 0;
          // The result needs no test: the size check above made sure that the whole address table
          // lies inside the file.
          zav::read_u16(img, L.runway_address_table + 2u * unsigned(k), runway_address);
          if (runway_address < L.runway_area_address || runway_address >= L.runway_area_end) {
            exe.problem(
                rec, "runway address " + hex16(runway_address) + " lies outside the runway area");
          } else {
            // The address must be known to lie in the runway area before it is turned into a file
            // offset. The byte at that offset is the number of runway entries.
            const long pos = L.runway_offset(runway_address);
            const auto entries = std::int8_t(img[std::size_t(pos)]);
            if (entries > zav::max_runway_entries)
              exe.problem(rec, std::to_string(entries) + " runway entries; the table holds 16");
          }
        }
        zav::Centres centres{};
        // Set to -1 beforehand because 0 is a valid airport: a centre that gets no airport stays
        // at -1 and is reported below.
        for (auto& c : centres) c.airport_index = -1;
        if (zav::read_centres_image(L, img, airports, centres) != 0)
          exe.problem("centres", "a centre or its sectors lie past the end of the file");
        for (int j = 0; j < zav::centre_count; ++j) {
          const zav::Centre& c = centres[std::size_t(j)];
          const std::string rec = "centre " + std::to_string(j);
          if (c.airport_index < 0)
            exe.problem(rec, "its airport name address " + hex16(c.airport_name_address) +
                                 " names none of the primary airports");
          // Equal limits are accepted; only a minimum above its maximum is reported.
          if (c.min_east > c.max_east || c.min_north > c.max_north)
            exe.problem(rec, "its area is an empty rectangle");
        }
        exe.notes.push_back("10 centres");
      }
    }
  }
  // Moved out only now that both are complete, with the executable ahead of its string file in the
  // report.
  out.push_back(std::move(exe));
  out.push_back(std::move(foreign));
}

}  // namespace zavtool::check
