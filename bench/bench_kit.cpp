// The kit's timings: one keystroke in a 500-row table field (event to updated screen), and the
// bytes the ncurses backend writes for the first paint, a one-line scroll and a page of that table.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kit/kit.hpp"

using namespace zav::kit;

namespace {

// Row holds the same four values in this column order, so a change to one has to be made in both.
// The table shows 20 of its 500 rows, which leaves room to scroll.
const char* kForm = R"(
[form.bench]
row = 0
col = 0
rows = 24
cols = 80
title = "Bench"
[[form.bench.field]]
type = "table"
row = 1
col = 1
rows = 20
max_rows = 500
[[form.bench.field.column]]
type = "string"
col = 1
width = 9
[[form.bench.field.column]]
type = "i16"
col = 11
width = 6
[[form.bench.field.column]]
type = "f32"
col = 18
width = 10
[[form.bench.field.column]]
type = "u16"
col = 29
width = 6
)";

#pragma pack(push, 1)
// Packed, a row is 9 + 2 + 4 + 2 = 17 bytes with b at offset 11; with natural alignment b would
// move to 12 and the row would grow to 20.
struct Row {
  char name[9];
  std::int16_t a;
  float b;
  std::uint16_t c;
};
#pragma pack(pop)

// Gives null both when the kit does not start and when the form text is refused; the text in err
// is dropped. The kit works through b until KitEnd, so the caller keeps it alive that long.
ResourceLibrary* Start(Backend* b) {
  KitOptions o;
  o.backend = b;
  ResourceLibrary* lib = KitStart(o);
  if (!lib) return nullptr;
  std::string err;
  if (!LoadLibraryText(*lib, kForm, "bench.toml", &err)) return nullptr;
  return lib;
}

Form* Fill(ResourceLibrary* lib) {
  Form* f = FormLoad(lib, "bench");
  std::vector<std::uint8_t> buf(std::size_t(FormDataSize(f)));
  std::uint16_t rows = 500;
  // The row count takes the first two bytes, so row i is copied to 2 + 17 * i: row 250 to byte
  // 4252.
  std::memcpy(buf.data(), &rows, 2);
  for (int i = 0; i < 500; ++i) {
    Row r{};
    std::snprintf(r.name, sizeof r.name, "ROW%03d", i);
    r.a = std::int16_t(i);
    r.b = float(i) / 4;
    r.c = std::uint16_t(i * 3);
    std::memcpy(buf.data() + 2 + i * sizeof(Row), &r, sizeof r);
  }
  FormPut(f, buf.data(), buf.size());
  return f;
}

// Feeds the running form one key per benchmark iteration, then Esc.
class Driver : public Backend {
 public:
  explicit Driver(benchmark::State& s, const char* a, const char* b) : state(s), k1(a), k2(b) {}
  void Draw(int, int, const Cell*, int count) override { cells += count; }
  // Each call is one turn of the benchmark loop, so the time between two calls covers handling the
  // key and redrawing. Even n gives k1 and odd n gives k2, which keeps the cursor near its start.
  // When KeepRunning ends, Esc lets FormRun return.
  RawInput Read() override {
    RawInput in;
    in.kind = RawInput::Key;
    in.key = state.KeepRunning() ? ((n++ & 1) ? k2 : k1) : "Esc";
    return in;
  }
  benchmark::State& state;
  const char *k1, *k2;
  long n = 0, cells = 0;
};

void Keystroke(benchmark::State& state, const char* a, const char* b) {
  Driver d(state, a, b);
  ResourceLibrary* lib = Start(&d);
  if (!lib) {
    state.SkipWithError("resource library not found");
    return;
  }
  Form* f = Fill(lib);
  // Halfway down the 500 rows, neither key of a pair runs into an end of the table.
  ListFieldState(FormField(f, 0))->current = 250;
  FormRun(f);
  // Esc is not counted in n, though anything drawn for it is in cells.
  state.counters["cells_per_key"] = benchmark::Counter(double(d.cells) / double(std::max(1L, d.n)));
  FormFree(f);
  KitEnd();
}

void BM_TableKeyDownUp(benchmark::State& state) {
  Keystroke(state, "Down", "Up");
}
void BM_TableKeyPageDownUp(benchmark::State& state) {
  Keystroke(state, "PgDn", "PgUp");
}
BENCHMARK(BM_TableKeyDownUp);
BENCHMARK(BM_TableKeyPageDownUp);

// Without the flush, bytes still in the stdio buffer would be missed. The size is a running total,
// so callers subtract an earlier reading.
long Written(std::FILE* f) {
  std::fflush(f);
  struct stat st;
  return ::fstat(::fileno(f), &st) == 0 ? long(st.st_size) : 0;
}

// Bytes the ncurses backend sends for the table form: the first paint of the whole screen, then
// per iteration one step of `rows` rows (1: a one-line scroll, 20: a page).
void NcursesBytes(benchmark::State& state, int rows) {
  // Not a terminal: the size comes from the environment.
  ::setenv("LINES", "25", 1);
  ::setenv("COLUMNS", "80", 1);
  std::FILE* out = std::tmpfile();
  std::FILE* in = std::fopen("/dev/null", "r");
  NcursesOptions o;
  o.out = out;
  o.in = in;
  o.term = "xterm";
  o.install_signal_handlers = false;
  auto backend = MakeNcursesBackend(o);
  if (!backend) {
    state.SkipWithError("no terminal description");
    return;
  }
  ResourceLibrary* lib = Start(backend.get());
  if (!lib) {
    state.SkipWithError("resource library not found");
    return;
  }
  // Read before the form is shown, so the backend's start-up output stays out of the full paint.
  const long opened = Written(out);
  Form* f = Fill(lib);
  FormDisplay(f);
  FormSetCurrent(f);
  TableState* t = ListFieldState(FormField(f, 0));
  FormRedraw();
  const long full_paint = Written(out) - opened;
  long total = 0, steps = 0;
  for (auto _ : state) {
    long before = Written(out);
    // The modulo keeps top below 400, so a full page of rows always follows it. By pages top runs
    // 0, 20 and on to 380, then jumps back to 0, and that jump counts as a step too.
    t->top = (t->top + rows) % 400;
    t->current = t->top;
    FormRedraw();
    total += Written(out) - before;
    ++steps;
  }
  const double per_step = double(total) / double(std::max(1L, steps));
  state.counters["bytes_per_step"] = benchmark::Counter(per_step);
  state.counters["full_paint_bytes"] = benchmark::Counter(double(full_paint));
  state.counters["percent_of_full_paint"] = benchmark::Counter(100.0 * per_step / double(full_paint));
  FormFree(f);
  KitEnd();
  // The kit ends before its backend goes, and the backend goes before the streams it was given are
  // closed.
  backend.reset();
  std::fclose(in);
  std::fclose(out);
}

void BM_NcursesBytesForOneLineScroll(benchmark::State& state) { NcursesBytes(state, 1); }
void BM_NcursesBytesForPageDown(benchmark::State& state) { NcursesBytes(state, 20); }
BENCHMARK(BM_NcursesBytesForOneLineScroll);
BENCHMARK(BM_NcursesBytesForPageDown);

}  // namespace

BENCHMARK_MAIN();
