// A program in a real 80 x 25 terminal (a private tmux server): start it, send keys, capture the
// screen, and check that the terminal is back in its normal mode after the program ended.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace zavtest {

inline std::string shell_output(const std::string& cmd) {
  std::string out;
  if (FILE* p = ::popen((cmd + " 2>/dev/null").c_str(), "r")) {
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    ::pclose(p);
  }
  return out;
}

class TmuxTerminal {
 public:
  static bool available() { return shell_output("tmux -V").find("tmux") != std::string::npos; }

  explicit TmuxTerminal(const std::string& tag) {
    dir_ = std::filesystem::temp_directory_path() / (tag + "-tmux-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    sock_ = tag + std::to_string(::getpid());
    std::ofstream(dir_ / "tmux.conf")
        << "set -g status off\nset -g default-terminal xterm-256color\n";
  }
  ~TmuxTerminal() {
    shell_output(tmux("kill-server"));
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  TmuxTerminal(const TmuxTerminal&) = delete;
  TmuxTerminal& operator=(const TmuxTerminal&) = delete;

  const std::filesystem::path& dir() const { return dir_; }
  std::string tmux(const std::string& args) const {
    return "tmux -L " + sock_ + " -f " + (dir_ / "tmux.conf").string() + " " + args;
  }
  // Runs `command` (a shell command line without double quotes); when it has ended the modes of
  // the terminal are recorded and "PROGRAM-ENDED" is shown.
  void start(const std::string& command, int cols = 80, int rows = 25) {
    const std::string cmd = command + "; echo STATUS=\\$?; stty -a > " + (dir_ / "stty").string() +
                            "; echo PROGRAM-ENDED; sleep 30";
    shell_output(tmux("new-session -d -x " + std::to_string(cols) + " -y " + std::to_string(rows) +
                      " \"" + cmd + "\""));
  }
  // An interactive shell with job control, for commands typed with type().
  void start_shell() {
    shell_output(tmux("new-session -d -x 80 -y 25 \"bash --norc --noprofile -i\""));
  }
  void type(const std::string& line) const {
    shell_output(tmux("send-keys -l '" + line + "'"));
    keys("Enter");
  }
  std::string screen() const { return shell_output(tmux("capture-pane -p")); }
  // The screen with its attributes: runs of the terminal's line-drawing set come between the
  // shift-out and shift-in bytes.
  std::string screen_with_attributes() const { return shell_output(tmux("capture-pane -e -p")); }
  bool wait_for(const std::string& text) const {
    for (int i = 0; i < 100; ++i) {
      if (screen().find(text) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  void keys(const std::string& keys) const {
    shell_output(tmux("send-keys " + keys));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
  }
  std::string query(const std::string& format) const {
    return shell_output(tmux("display -p '" + format + "'"));
  }
  void expect_normal_mode() const {
    ASSERT_TRUE(wait_for("PROGRAM-ENDED")) << screen();
    std::ifstream in(dir_ / "stty");
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string stty = ss.str();
    EXPECT_NE(stty.find(" icanon"), std::string::npos) << stty;
    EXPECT_NE(stty.find(" echo "), std::string::npos) << stty;
    EXPECT_EQ(query("#{alternate_on}"), "0\n");
  }

 private:
  std::filesystem::path dir_;
  std::string sock_;
};

}  // namespace zavtest
