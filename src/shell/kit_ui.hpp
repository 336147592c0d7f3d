// The shell's messages and questions drawn by the screen kit.
#pragma once
#include "shell/ui.hpp"

namespace zav {

class KitShellUi : public ShellUi {
 public:
  void error(int message, const std::string& arg) override;
  void notice(int message, const std::string& arg) override;
  void notice_texts(int message, const std::vector<std::string>& args) override;
  int ask(int message, const std::string& arg) override;
  int open_note(int message, const std::string& arg, int row) override;
  void close_note(int window) override;
  int exit_confirm(bool yes_preselected) override;
};

}  // namespace zav
