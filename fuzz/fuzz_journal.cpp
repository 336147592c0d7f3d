// zavutil.jnl: the journal of an interrupted save, read and followed at start-up. Whatever it
// holds, only files of the save set are ever replaced, and a journal that is refused leaves
// every file exactly as it was.
#include <algorithm>
#include <map>

#include "common/save_set.hpp"
#include "fuzz_support.hpp"

namespace {

std::map<std::string, std::string> files_of(const std::filesystem::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(e.path(), std::ios::binary);
    files[e.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
  }
  return files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto& dir = zavfuzz::scratch_dir();
  for (const auto& e : std::filesystem::directory_iterator(dir)) zavfuzz::remove_file(e.path().filename().string());
  // Files a journal could name, and files it must never touch.
  zavfuzz::write_file("ZAV.EXE", "old exe");
  zavfuzz::write_file("FOREIGN.ZAV", "old names");
  zavfuzz::write_file(".zav-save-AAAAAA", "new names");
  zavfuzz::write_file(".zav-save-BBBBBB", "new exe");
  zavfuzz::write_file("career.zav", "career");
  zavfuzz::write_file("zavutil.lck", "1 zavutil\n");
  zavfuzz::write_file(zav::save_journal_name, zavfuzz::as_text(data, size));
  const auto before = files_of(dir);
  (void)zav::find_pending_saves(dir);
  ZAV_FUZZ_CHECK(files_of(dir) == before);
  const zav::Recovery r = zav::recover_interrupted_saves(dir);
  const auto after = files_of(dir);
  if (!r.ok) {
    ZAV_FUZZ_CHECK(after == before);
    for (char c : r.error) ZAV_FUZZ_CHECK(static_cast<unsigned char>(c) >= 32 && c != 127);
    return 0;
  }
  ZAV_FUZZ_CHECK(after.at("career.zav") == "career");
  ZAV_FUZZ_CHECK(after.at("zavutil.lck") == "1 zavutil\n");
  ZAV_FUZZ_CHECK(!after.count(zav::save_journal_name));
  for (const auto& [name, bytes] : after) {
    ZAV_FUZZ_CHECK(!zav::is_save_temp_name(name));
    ZAV_FUZZ_CHECK(before.count(name) || zav::is_save_set_name(name));
  }
  for (const std::string& t : r.completed) ZAV_FUZZ_CHECK(zav::is_save_set_name(t));
  return 0;
}
