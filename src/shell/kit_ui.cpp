// Messages of the shell: errors in colour set 4, notices in 0, exit notes in 3, all centred.
#include "shell/kit_ui.hpp"

#include <vector>

#include "kit/kit.hpp"

namespace zav {
namespace {
constexpr int kErrorSet = 4, kNoticeSet = 0, kNoteSet = 3;

// A message without an argument is formatted without one, so a "%" in a translation that
// expects none still shows as written.
int box(int set, int wait, int row, int message, const std::string& arg) {
  if (arg.empty()) return kit::MessageBox(-1, wait, row, kit::kCentre, set, message);
  return kit::MessageBox(-1, wait, row, kit::kCentre, set, message, {arg});
}
}  // namespace

void KitShellUi::error(int message, const std::string& arg) {
  if (arg.empty()) kit::MessageError(message, kit::kCentre, kit::kCentre);
  else kit::MessageError(message, kit::kCentre, kit::kCentre, {arg});
}

void KitShellUi::notice(int message, const std::string& arg) {
  box(kNoticeSet, 1, kit::kCentre, message, arg);
}

void KitShellUi::notice_texts(int message, const std::vector<std::string>& args) {
  const std::vector<kit::MsgArg> values(args.begin(), args.end());
  const std::string text = kit::FormatText(kit::MessageText(message), values);
  kit::MessageFormat(kit::kMessageSlot, {}, "%s", {text});
  kit::MessageBox(-1, 1, kit::kCentre, kit::kCentre, kNoticeSet, kit::kMessageSlot);
}

int KitShellUi::ask(int message, const std::string& arg) {
  if (arg.empty()) return kit::MessageAsk(message, kit::kCentre, kit::kCentre, 0, kErrorSet, -1);
  return kit::MessageAsk(message, kit::kCentre, kit::kCentre, 0, kErrorSet, -1, {arg});
}

int KitShellUi::open_note(int message, const std::string& arg, int row) {
  return box(kNoteSet, 0, row, message, arg);
}

void KitShellUi::close_note(int window) {
  if (window > 0) kit::WindowClose(window);
}

int KitShellUi::exit_confirm(bool yes_preselected) { return kit::ExitConfirm(yes_preselected); }

}  // namespace zav
