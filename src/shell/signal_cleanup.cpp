// The cleanup is prepared in one of two fixed buffers and published by flipping an index, so a
// signal arriving while the next one is prepared still finds a whole one.
#include "shell/signal_cleanup.hpp"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <string>

#include "common/cp437.hpp"
#include "common/dir_lock.hpp"
#include "common/dosfile.hpp"
#include "kit/kit.hpp"
#include "shell/session.hpp"

namespace zav {
namespace {

constexpr int kDroppedMessage = 371;  // "zavutil was ended: the unsaved changes of %s are dropped."
constexpr std::size_t kPathRoom = 4096;
constexpr std::size_t kTextRoom = 2048;

struct Prepared {
  char text[kTextRoom];  // the lines for standard error
  std::size_t text_length;
  std::array<char[kPathRoom], 3> unlink_paths;  // working copies and lock, "" for none
};

Prepared g_prepared[2];
volatile sig_atomic_t g_current = -1;  // the buffer in force, -1 none

void copy_path(char (&to)[kPathRoom], const std::optional<std::filesystem::path>& path) {
  to[0] = 0;
  if (!path) return;
  const std::string s = path->string();
  if (s.size() < kPathRoom) std::memcpy(to, s.c_str(), s.size() + 1);
}

extern "C" void run_cleanup(int) {
  const sig_atomic_t i = g_current;
  if (i < 0) return;
  const Prepared& p = g_prepared[i];
  for (const auto& path : p.unlink_paths)
    if (path[0]) ::unlink(path);
  std::size_t done = 0;
  while (done < p.text_length) {
    const ssize_t n = ::write(STDERR_FILENO, p.text + done, p.text_length - done);
    if (n <= 0) break;
    done += std::size_t(n);
  }
}

std::string dropped_line(const char* name) {
  const char* format = kit::MessageText(kDroppedMessage);
  std::string line =
      format && *format ? format : "zavutil was ended: the unsaved changes of %s are dropped.";
  const std::size_t at = line.find("%s");
  if (at != std::string::npos) line.replace(at, 2, name);
  return cp437_to_utf8(line) + "\n";
}

}  // namespace

void arm_signal_cleanup(const Session& s) {
  std::string text;
  if (s.career_flags) text += dropped_line("CAREER.ZAV");
  if (s.pilot_flags & pilot_changed) text += dropped_line(s.pilot_name.c_str());
  if (s.network_flags & nodes_changed) text += dropped_line("NODES.BIN");
  if (s.network_flags & routes_changed) text += dropped_line("ROUTES.BIN");
  if (s.network_flags & primary_changed) text += dropped_line("Primary Airports");
  const int next = g_current == 0 ? 1 : 0;
  Prepared& p = g_prepared[next];
  p.text_length = std::min(text.size(), kTextRoom);
  std::memcpy(p.text, text.data(), p.text_length);
  copy_path(p.unlink_paths[0], s.career_bak ? find_file_nocase(s.dir, "career.bak") : std::nullopt);
  copy_path(p.unlink_paths[1], s.routes_bak ? find_file_nocase(s.dir, "routes.bak") : std::nullopt);
  copy_path(p.unlink_paths[2], s.lock ? std::optional(s.dir / lock_file_name) : std::nullopt);
  g_current = next;
  kit::KitSetSignalCleanup(&run_cleanup);
}

void disarm_signal_cleanup() {
  g_current = -1;
  kit::KitSetSignalCleanup(nullptr);
}

}  // namespace zav
