// Time from an Esc byte arriving at the terminal to the screen updated for it, on the ncurses
// backend over a pseudo terminal with the backend's real escape delay: the kit reads the key
// (ncurses waits its delay to tell a lone Esc from a key's sequence), closes a window and sends
// the change; the clock stops when the terminal side has received it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "kit/backend.hpp"
#include "kit/screen.hpp"

using namespace zav::kit;

namespace {

void BM_EscToScreenUpdated(benchmark::State& state) {
  ::unsetenv("ESCDELAY");
  ::setenv("LINES", "25", 1);
  ::setenv("COLUMNS", "80", 1);
  int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
    state.SkipWithError("no pseudo terminal");
    return;
  }
  std::FILE* slave = std::fopen(::ptsname(master), "r+");
  if (!slave) {
    state.SkipWithError("the pseudo terminal cannot be opened");
    return;
  }
  NcursesOptions o;
  o.in = slave;
  o.out = slave;
  o.term = "xterm";
  o.install_signal_handlers = false;
  auto backend = MakeNcursesBackend(o);
  if (!backend) {
    state.SkipWithError("no terminal description");
    return;
  }
  char drain[65536];
  auto received = [&](int wait_ms) {
    long n = 0;
    pollfd p{master, POLLIN, 0};
    while (::poll(&p, 1, wait_ms) > 0) {
      long r = ::read(master, drain, sizeof drain);
      if (r <= 0) break;
      n += r;
      wait_ms = 0;
    }
    return n;
  };
  Screen screen;
  screen.Flush(*backend);
  received(50);
  double worst = 0;
  for (auto _ : state) {
    int w = screen.Open(5, 10, 10, 40, 0);
    screen.FrameBox(w, "Box");
    screen.Flush(*backend);
    received(20);
    auto start = std::chrono::steady_clock::now();
    (void)!::write(master, "\x1b", 1);
    RawInput in = backend->Read();
    if (in.kind != RawInput::Key || in.key != "Esc") {
      state.SkipWithError("the Esc byte was not read as Esc");
      break;
    }
    screen.Close(w);
    screen.Flush(*backend);
    received(100);
    double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(ms / 1000.0);
    if (ms > worst) worst = ms;
  }
  state.counters["worst_ms"] = benchmark::Counter(worst);
  backend.reset();
  std::fclose(slave);
  ::close(master);
}
BENCHMARK(BM_EscToScreenUpdated)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

BENCHMARK_MAIN();
